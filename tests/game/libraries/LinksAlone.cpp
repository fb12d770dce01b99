// A program of one game library and what it builds on, and nothing else: it links only while
// the library needs nothing from a library above it.
int main() {
  return 0;
}
