#pragma once
// The first bytes of a PNG picture of width x height: the signature and the header chunk, all
// a reader needs to know its size. The pixels never follow, so a test can name a picture of any
// size without a large file: nothing may decode it.
#include <cstdint>
#include <string>

namespace fltest {

inline std::string PngHeader(uint32_t width, uint32_t height) {
  std::string png = "\x89PNG\r\n\x1a\n";
  auto word = [&png](uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
      png += char((v >> shift) & 0xff);
  };
  word(13);
  png += "IHDR";
  word(width);
  word(height);
  png += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits of red, green, blue and alpha
  word(0);                                        // the chunk's checksum, not needed for the size
  return png;
}

}  // namespace fltest
