#include "engine/content/JsonFile.h"

#include <cstdint>
#include <fstream>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/JsonCursor.h"

namespace fl {

namespace {

using Json = nlohmann::json;

// A pass over the text that builds nothing: it checks the syntax and the nesting depth and,
// when either is wrong, knows the JSON pointer of the value being read.
class Checker final : public nlohmann::json_sax<Json> {
 public:
  std::string pointer;
  std::string expected;

  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool string(string_t&) override { return Value(); }
  bool binary(binary_t&) override { return Value(); }
  bool start_object(std::size_t) override { return Open(false); }
  bool key(string_t& k) override {
    frames_.back().key = k;
    frames_.back().hasKey = true;
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(true); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    pointer = Pointer();
    expected = "well-formed JSON (" + std::string(e.what()) + ")";
    return false;
  }

 private:
  struct Frame {
    bool isArray;
    std::size_t index;
    std::string key;
    bool hasKey;
  };
  std::string Pointer() const {
    std::string p;
    for (const Frame& f : frames_) {
      if (f.isArray)
        p += "/" + std::to_string(f.index);
      else if (f.hasKey)
        p += "/" + JsonCursor::Escape(f.key);
    }
    return p;
  }
  bool Open(bool isArray) {
    if (frames_.size() >= JsonFile::kMaxDepth) {
      pointer = Pointer();
      expected = "arrays and objects nested at most " + std::to_string(JsonFile::kMaxDepth) +
                 " levels deep";
      return false;
    }
    frames_.push_back({isArray, 0, {}, false});
    return true;
  }
  bool Value() {
    if (!frames_.empty() && frames_.back().isArray) ++frames_.back().index;
    return true;
  }
  bool Close() {
    frames_.pop_back();
    return Value();
  }
  std::vector<Frame> frames_;
};

[[noreturn]] void TooLarge(const std::string& file, std::uintmax_t size) {
  throw ContentError(file, "",
                     "a file of at most " + std::to_string(JsonFile::kMaxBytes >> 20) +
                         " MiB (it has " + std::to_string(size) + " bytes)");
}

}  // namespace

Json JsonFile::Parse(std::string_view text, const std::string& file) {
  if (text.size() > kMaxBytes) TooLarge(file, text.size());
  // One pass builds the value and stops at the first level too deep; only a file that fails
  // is read a second time, by the checker, to say where.
  struct TooDeep {};
  Json parsed;
  bool tooDeep = false;
  try {
    parsed = Json::parse(
        text,
        [](int depth, Json::parse_event_t event, Json&) {
          const bool opens = event == Json::parse_event_t::object_start ||
                             event == Json::parse_event_t::array_start;
          if (opens && depth >= int(kMaxDepth)) throw TooDeep{};
          return true;
        },
        false);
  } catch (const TooDeep&) {
    tooDeep = true;
  }
  if (!tooDeep && !parsed.is_discarded()) return parsed;
  Checker checker;
  if (Json::sax_parse(text, &checker)) throw ContentError(file, "", "well-formed JSON");
  throw ContentError(file, checker.pointer, checker.expected);
}

Json JsonFile::Read(const std::filesystem::path& path, const std::string& file,
                    const std::string& unreadable) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) throw ContentError(file, "", unreadable);
  if (const auto size = std::filesystem::file_size(path, ec); !ec && size > kMaxBytes)
    TooLarge(file, size);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentError(file, "", unreadable);
  // Never more than one byte past the limit, whatever the size said: the file may be growing.
  std::string text;
  char chunk[1 << 16];
  while (text.size() <= kMaxBytes && in.read(chunk, sizeof chunk).gcount() > 0)
    text.append(chunk, std::size_t(in.gcount()));
  return Parse(text, file);
}

}  // namespace fl
