#pragma once
// Where a reader is inside a content file: the JSON pointer of the value it reads, kept as a
// stack of tokens the reader pushes on the way in and pops on the way out. Keys are escaped as
// they are pushed ("~" becomes "~0", "/" becomes "~1"), so a key that holds either still names
// one value and the pointer in an error leads back to it.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fl {

class JsonCursor {
 public:
  JsonCursor() = default;
  // Pointers start at `base`, a pointer already escaped ("/states/0/events/2/args").
  explicit JsonCursor(std::string base) : base_(std::move(base)) {}

  void Push(std::string_view key) { tokens_.push_back(Escape(key)); }
  void Push(std::size_t index) { tokens_.push_back(std::to_string(index)); }
  void Pop() { tokens_.pop_back(); }
  // Back at the base.
  void Clear() { tokens_.clear(); }

  // The base, then "/" and each token.
  std::string Pointer() const;
  // Bad content where the cursor is: a ContentError naming `file`, the pointer and `expected`.
  [[noreturn]] void Fail(const std::string& file, const std::string& expected) const;

  // A key as one token of a pointer.
  static std::string Escape(std::string_view key);

 private:
  std::string base_;
  std::vector<std::string> tokens_;
};

}  // namespace fl
