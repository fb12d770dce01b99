#include "app/InputScript.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/content/ContentError.h"
#include "engine/content/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"

namespace {

bool FitsFloat(const nlohmann::json& v) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  return d >= -double(std::numeric_limits<float>::max()) &&
         d <= double(std::numeric_limits<float>::max());
}

fl::Vector2 Point(const nlohmann::json& v, const std::string& file, const std::string& at) {
  if (!v.is_array() || v.size() != 2 || !FitsFloat(v[0]) || !FitsFloat(v[1]))
    throw fl::ContentError(file, at, "a screen position [x, y] in pixels");
  return {v[0].get<float>(), v[1].get<float>()};
}

// Frames count from 1 and are ints: checked before narrowing, so 4294967306 is not frame 10.
int Frame(const nlohmann::json& e, const std::string& file, const std::string& at) {
  const nlohmann::json* f = e.is_object() && e.contains("frame") ? &e["frame"] : nullptr;
  const bool valid = f && (f->is_number_unsigned()  ? std::in_range<int>(f->get<uint64_t>())
                           : f->is_number_integer() ? std::in_range<int>(f->get<int64_t>())
                                                    : false);
  if (!valid || f->get<int64_t>() < 1)
    throw fl::ContentError(
        file, at + "/frame",
        "a frame number from 1 to " + std::to_string(std::numeric_limits<int>::max()));
  return int(f->get<int64_t>());
}

}  // namespace

InputScript InputScript::Load(const std::filesystem::path& path) {
  const std::string file = path.string();
  return FromJson(fl::JsonFile::Read(path, file, "a readable input file"), file);
}

InputScript InputScript::Parse(std::string_view text, const std::string& file) {
  return FromJson(fl::JsonFile::Parse(text, file), file);
}

InputScript InputScript::FromJson(const nlohmann::json& j, const std::string& file) {
  if (!j.is_object() || !j.contains("events") || !j["events"].is_array())
    throw fl::ContentError(file, "", "{\"events\": [...]}");
  InputScript script;
  for (size_t i = 0; i < j["events"].size(); ++i) {
    const nlohmann::json& e = j["events"][i];
    const std::string at = "/events/" + std::to_string(i);
    Event ev;
    ev.frame = Frame(e, file, at);
    if (e.contains("click") && e["click"].is_string()) {
      ev.kind = Event::Kind::Click;
      ev.control = e["click"].get<std::string>();
    } else if (e.contains("press")) {
      ev.kind = Event::Kind::Press;
      ev.position = Point(e["press"], file, at + "/press");
    } else if (e.contains("move")) {
      ev.kind = Event::Kind::Move;
      ev.position = Point(e["move"], file, at + "/move");
    } else if (e.contains("release")) {
      ev.kind = Event::Kind::Release;
    } else {
      throw fl::ContentError(file, at, "one of \"click\", \"press\", \"move\", \"release\"");
    }
    script.events_.push_back(std::move(ev));
  }
  std::stable_sort(script.events_.begin(), script.events_.end(),
                   [](const Event& a, const Event& b) { return a.frame < b.frame; });
  return script;
}

void InputScript::Apply(int frame) {
  while (next_ < events_.size() && events_[next_].frame <= frame) {
    const Event& e = events_[next_++];
    switch (e.kind) {
      case Event::Kind::Click:
        if (!fl::ui::Click(e.control))
          fl::Log::Warning("Input: \"" + e.control + "\" is not a control that can be pressed now");
        break;
      case Event::Kind::Press:
        fl::Input::Press(e.position);
        break;
      case Event::Kind::Move:
        fl::Input::Move(e.position);
        break;
      case Event::Kind::Release:
        fl::Input::Release();
        break;
    }
  }
}
