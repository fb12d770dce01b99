#include "app/InputScript.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>
#include <utility>

#include "app/InputRecorder.h"
#include "engine/content/ContentError.h"
#include "engine/content/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace {

using nlohmann::json;

bool FitsFloat(const json& v) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  return d >= -double(std::numeric_limits<float>::max()) &&
         d <= double(std::numeric_limits<float>::max());
}

fl::Vector2 Point(const json& v, const std::string& file, const std::string& at) {
  if (!v.is_array() || v.size() != 2 || !FitsFloat(v[0]) || !FitsFloat(v[1]))
    throw fl::ContentError(file, at, "a screen position [x, y] in pixels");
  return {v[0].get<float>(), v[1].get<float>()};
}

// Frames count from 1 and are ints: checked before narrowing, so 4294967306 is not frame 10.
int Frame(const json& e, const std::string& file, const std::string& at) {
  const json* f = e.is_object() && e.contains("frame") ? &e["frame"] : nullptr;
  const bool valid = f && (f->is_number_unsigned()  ? std::in_range<int>(f->get<uint64_t>())
                           : f->is_number_integer() ? std::in_range<int>(f->get<int64_t>())
                                                    : false);
  if (!valid || f->get<int64_t>() < 1)
    throw fl::ContentError(
        file, at + "/frame",
        "a frame number from 1 to " + std::to_string(std::numeric_limits<int>::max()));
  return int(f->get<int64_t>());
}

InputScript::ScreenSize Size(const json& v, const std::string& file, const std::string& at) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number_unsigned() || !v[1].is_number_unsigned() ||
      v[0].get<uint64_t>() < 1 || v[1].get<uint64_t>() < 1 || v[0].get<uint64_t>() > 100000 ||
      v[1].get<uint64_t>() > 100000)
    throw fl::ContentError(file, at, "a screen size [width, height] in pixels");
  return {v[0].get<int>(), v[1].get<int>()};
}

// Nine significant digits give back the same float when read again; whole pixels stay whole.
std::string Number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", double(v));
  return text;
}

std::string Pair(fl::Vector2 v) {
  return "[" + Number(v.x) + ", " + Number(v.y) + "]";
}

std::string ToJson(const InputScript::Event& e) {
  using Kind = InputScript::Event::Kind;
  std::string line = "{\"frame\": " + std::to_string(e.frame) + ", ";
  switch (e.kind) {
    case Kind::Click:
      line += "\"click\": " + json(e.control).dump();
      break;
    case Kind::Press:
      line += "\"press\": " + Pair(e.position);
      break;
    case Kind::Move:
      line += "\"move\": " + Pair(e.position);
      break;
    case Kind::Release:
      line += "\"release\": true";
      break;
    case Kind::Screen:
      line += "\"screen\": " + Pair(e.position);
      break;
    case Kind::Pause:
      line += std::string("\"pause\": ") + (e.paused ? "true" : "false");
      break;
  }
  return line + "}";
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
  if (j.contains("frames")) {
    if (!j["frames"].is_number_unsigned() || j["frames"].get<uint64_t>() < 1 ||
        j["frames"].get<uint64_t>() > uint64_t(INT32_MAX))
      throw fl::ContentError(file, "/frames", "the number of frames the track lasts, from 1");
    script.frames_ = j["frames"].get<int>();
  }
  if (j.contains("seed")) {
    if (!j["seed"].is_number_unsigned() || j["seed"].get<uint64_t>() > UINT32_MAX)
      throw fl::ContentError(file, "/seed", "a seed from 0 to 4294967295");
    script.seed_ = j["seed"].get<uint32_t>();
  }
  if (j.contains("screen")) script.screen_ = Size(j["screen"], file, "/screen");
  for (size_t i = 0; i < j["events"].size(); ++i) {
    const json& e = j["events"][i];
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
    } else if (e.contains("screen")) {
      ev.kind = Event::Kind::Screen;
      const ScreenSize size = Size(e["screen"], file, at + "/screen");
      ev.position = {float(size.width), float(size.height)};
    } else if (e.contains("pause") && e["pause"].is_boolean()) {
      ev.kind = Event::Kind::Pause;
      ev.paused = e["pause"].get<bool>();
    } else {
      throw fl::ContentError(
          file, at, "one of \"click\", \"press\", \"move\", \"release\", \"screen\", \"pause\"");
    }
    script.events_.push_back(std::move(ev));
  }
  std::stable_sort(script.events_.begin(), script.events_.end(),
                   [](const Event& a, const Event& b) { return a.frame < b.frame; });
  return script;
}

bool InputScript::Save(const std::filesystem::path& file) const {
  // One event a line, so a track reads (and diffs) well.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out << "{";
  if (frames_ > 0) out << "\"frames\": " << frames_ << ", ";
  if (seed_) out << "\"seed\": " << *seed_ << ", ";
  if (screen_) out << "\"screen\": [" << screen_->width << ", " << screen_->height << "], ";
  out << "\"events\": [";
  for (size_t i = 0; i < events_.size(); ++i)
    out << (i ? ",\n  " : "\n  ") << ToJson(events_[i]);
  out << (events_.empty() ? "]}\n" : "\n]}\n");
  out.flush();
  return bool(out);
}

void InputScript::Apply(fl::World& world, int frame) {
  while (next_ < events_.size() && events_[next_].frame <= frame) {
    const Event& e = events_[next_++];
    switch (e.kind) {
      case Event::Kind::Click:
        if (!InputRecorder::Click(world, e.control))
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
      case Event::Kind::Screen:
        fl::Screen::width = int(e.position.x);
        fl::Screen::height = int(e.position.y);
        break;
      case Event::Kind::Pause:
        InputRecorder::Pause(world, e.paused);
        break;
    }
  }
}

bool InputScript::Finished(int frame) const {
  if (frames_ > 0) return frame >= frames_;
  return events_.empty() || frame > events_.back().frame;
}
