#include "engine/content/JsonFile.h"

#include <cstdint>
#include <fstream>
#include <utility>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/FileSizeLimit.h"
#include "engine/content/JsonCursor.h"

namespace fl {

namespace {

using Json = nlohmann::json;

// Builds the value as the parser reads it, each value put in its place once, and stops at the
// first container too deep. It keeps the containers it is inside, so on an error it knows the
// JSON pointer of the value being read.
class Builder {
 public:
  explicit Builder(Json& root) : root_(root) {}

  std::optional<JsonFile::Problem> problem;

  bool null() { return Put(nullptr); }
  bool boolean(bool b) { return Put(b); }
  bool number_integer(Json::number_integer_t n) { return Put(n); }
  bool number_unsigned(Json::number_unsigned_t n) { return Put(n); }
  bool number_float(Json::number_float_t x, const Json::string_t&) { return Put(x); }
  bool string(Json::string_t& s) { return Put(std::move(s)); }
  bool binary(Json::binary_t& b) { return Put(Json::binary(std::move(b))); }
  bool start_object(std::size_t) { return Open(Json::object()); }
  bool start_array(std::size_t) { return Open(Json::array()); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool key(Json::string_t& k) {
    Container& o = open_.back();
    // A key given twice keeps its first place and takes the later value.
    auto slot = o.value->get_ref<Json::object_t&>().try_emplace(std::move(k)).first;
    o.key = &slot->first;
    o.next = &slot->second;
    return true;
  }
  bool parse_error(std::size_t byte, const std::string&, const Json::exception& e) {
    const bool range = dynamic_cast<const Json::out_of_range*>(&e) != nullptr;
    problem = {range ? JsonFile::Problem::Kind::kNumberRange : JsonFile::Problem::Kind::kSyntax,
               byte, Pointer(), "well-formed JSON (" + std::string(e.what()) + ")"};
    return false;
  }

 private:
  // A container being read, and for an object the key read last and the place of its value.
  struct Container {
    Json* value;
    const std::string* key = nullptr;
    Json* next = nullptr;
  };

  // Where the value being read goes. Nothing is added to a container while one inside it is
  // open, so the places kept in `open_` stay where they are.
  Json& Slot() {
    if (open_.empty()) return root_;
    Container& o = open_.back();
    if (o.value->is_array()) return o.value->get_ref<Json::array_t&>().emplace_back();
    return *o.next;
  }
  template <class V>
  bool Put(V&& v) {
    Slot() = Json(std::forward<V>(v));
    return true;
  }
  bool Open(Json&& container) {
    if (open_.size() >= JsonFile::kMaxDepth) {
      problem = {JsonFile::Problem::Kind::kTooDeep, 0, Pointer(),
                 "arrays and objects nested at most " + std::to_string(JsonFile::kMaxDepth) +
                     " levels deep"};
      return false;
    }
    Json& slot = Slot();
    slot = std::move(container);
    open_.push_back({&slot});
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }
  // An array's index is the count of its values read whole: the last one is still being read
  // in every array but the innermost.
  std::string Pointer() const {
    JsonCursor cursor;
    for (std::size_t i = 0; i < open_.size(); ++i) {
      const Container& o = open_[i];
      if (o.value->is_array())
        cursor.Push(o.value->size() - (i + 1 < open_.size() ? 1 : 0));
      else if (o.key)
        cursor.Push(*o.key);
    }
    return cursor.Pointer();
  }

  Json& root_;
  std::vector<Container> open_;
};

}  // namespace

std::optional<JsonFile::Problem> JsonFile::TryParse(std::string_view text, Json& out) {
  Json parsed;
  Builder builder(parsed);
  if (!Json::sax_parse(text, &builder)) return std::move(builder.problem);
  out = std::move(parsed);
  return std::nullopt;
}

Json JsonFile::Parse(std::string_view text, const std::string& file) {
  if (text.size() > FileSizeLimit::kMaxBytes) FileSizeLimit::Exceeded(file, text.size());
  Json parsed;
  if (auto problem = TryParse(text, parsed))
    throw ContentError(file, std::move(problem->pointer), std::move(problem->expected));
  return parsed;
}

std::string JsonFile::ReadText(const std::filesystem::path& path, const std::string& file,
                               const std::string& unreadable) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) throw ContentError(file, "", unreadable);
  if (const auto size = std::filesystem::file_size(path, ec);
      !ec && size > FileSizeLimit::kMaxBytes)
    FileSizeLimit::Exceeded(file, size);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentError(file, "", unreadable);
  // Never more than one chunk past the limit, whatever the size said: the file may be growing.
  std::string text;
  char chunk[1 << 16];
  while (text.size() <= FileSizeLimit::kMaxBytes && in.read(chunk, sizeof chunk).gcount() > 0)
    text.append(chunk, std::size_t(in.gcount()));
  if (text.size() > FileSizeLimit::kMaxBytes) FileSizeLimit::Exceeded(file, text.size());
  return text;
}

Json JsonFile::Read(const std::filesystem::path& path, const std::string& file,
                    const std::string& unreadable) {
  return Parse(ReadText(path, file, unreadable), file);
}

}  // namespace fl
