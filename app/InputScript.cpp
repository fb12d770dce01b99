#include "app/InputScript.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"

namespace {

fl::Vector2 Point(const nlohmann::json& v, const std::string& file, const std::string& at) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
    throw fl::ContentError(file, at, "a screen position [x, y] in pixels");
  return {v[0].get<float>(), v[1].get<float>()};
}

}  // namespace

InputScript InputScript::Load(const std::filesystem::path& path) {
  const std::string file = path.string();
  std::ifstream in(path);
  if (!in) throw fl::ContentError(file, "", "a readable input file");
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded()) throw fl::ContentError(file, "", "well-formed JSON");
  if (!j.is_object() || !j.contains("events") || !j["events"].is_array())
    throw fl::ContentError(file, "", "{\"events\": [...]}");
  InputScript script;
  for (size_t i = 0; i < j["events"].size(); ++i) {
    const nlohmann::json& e = j["events"][i];
    const std::string at = "/events/" + std::to_string(i);
    if (!e.is_object() || !e.contains("frame") || !e["frame"].is_number_integer())
      throw fl::ContentError(file, at + "/frame", "a frame number");
    Event ev;
    ev.frame = e["frame"].get<int>();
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
