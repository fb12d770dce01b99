#include "engine/content/JsonCursor.h"

#include "engine/content/ContentError.h"

namespace fl {

std::string JsonCursor::Pointer() const {
  std::string p = base_;
  for (const std::string& t : tokens_) {
    p += '/';
    p += t;
  }
  return p;
}

void JsonCursor::Fail(const std::string& file, const std::string& expected) const {
  throw ContentError(file, Pointer(), expected);
}

std::string JsonCursor::Escape(std::string_view key) {
  std::string out;
  out.reserve(key.size());
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

}  // namespace fl
