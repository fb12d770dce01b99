#include "engine/anim/AnimatorLoader.h"

#include "engine/core/Json.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fl {

namespace {
// "" or names joined by single slashes.
bool IsNodePath(const std::string& path) {
  if (path.empty()) return true;
  if (path.front() == '/' || path.back() == '/') return false;
  return path.find("//") == std::string::npos;
}

float LastKeyTime(const ClipTrack& t) {
  float last = 0;
  for (const auto& axes : t.curves)
    for (const AnimationCurve& c : axes)
      if (c.length() > 0) last = std::max(last, c.keys().back().time);
  return last;
}
}  // namespace

AnimatorLoader::AnimatorLoader(std::string file, AnimatorLibrary& library,
                               AnimatorLibrary::ContentFiles files)
    : file_(std::move(file)), library_(library), files_(std::move(files)) {}

void AnimatorLoader::Fail(const std::string& expected) {
  cursor_.Fail(file_, expected);
}
void AnimatorLoader::Resolve(const Json&, std::function<bool(Object*)>, std::string) {
  Fail("no references: an animator file names states, parameters and clips only");
}

void AnimatorLoader::Keys(const Json& j, std::initializer_list<const char*> allowed) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return it.key() == a; }))
      continue;
    Scope s(*this, it.key());
    std::string list;
    for (const char* a : allowed)
      list += (list.empty() ? "" : ", ") + std::string(a);
    Fail("one of the keys " + list);
  }
}

std::string AnimatorLoader::Name(const Json& j, const char* what) {
  if (!j.is_string() || j.get<std::string>().empty()) Fail(what);
  return j.get<std::string>();
}

float AnimatorLoader::Number(const Json& j) {
  // Within a float's range: a larger double would not become infinity but undefined behaviour.
  if (!j.is_number() || !(std::abs(j.get<double>()) <= double(std::numeric_limits<float>::max())))
    Fail("a number");
  return j.get<float>();
}

// --- clips ----------------------------------------------------------------------------------

std::shared_ptr<const AnimationClip> AnimatorLoader::Clip(const Json& j) {
  cursor_.Clear();
  return ReadClip(j);
}

std::shared_ptr<AnimationClip> AnimatorLoader::ReadClip(const Json& j) {
  if (!j.is_object()) Fail("a clip: {\"length\": seconds, \"tracks\": {path: track}}");
  Keys(j, {"length", "tracks"});
  auto clip = std::make_shared<AnimationClip>();
  clip->file = file_;
  clip->pointer = cursor_.Pointer();
  if (j.contains("tracks")) {
    Scope s(*this, "tracks");
    const Json& tracks = j["tracks"];
    if (!tracks.is_object()) Fail("an object of tracks by node path: {\"Body/ArmR\": track}");
    for (auto it = tracks.begin(); it != tracks.end(); ++it) {
      Scope st(*this, it.key());
      if (!IsNodePath(it.key())) Fail("a node path: names joined by single slashes");
      if (!it.value().is_object()) Fail("a track: {\"position\", \"rotation\", \"scale\"}");
      Keys(it.value(), {"position", "rotation", "scale"});
      ClipTrack& track = clip->tracks.emplace_back();
      track.path = it.key();
      const char* names[] = {"position", "rotation", "scale"};
      for (int p = 0; p < kClipPropertyCount; ++p) {
        if (!it.value().contains(names[p])) continue;
        Scope sp(*this, names[p]);
        ReadProperty(track.curves[p], it.value()[names[p]]);
      }
    }
  }
  float last = 0;
  for (const ClipTrack& t : clip->tracks)
    last = std::max(last, LastKeyTime(t));
  if (j.contains("length")) {
    Scope s(*this, "length");
    clip->length = Number(j["length"]);
    if (!(clip->length > 0)) Fail("a length in seconds above 0");
  } else {
    if (!(last > 0)) Fail("a \"length\": the clip has no key after time 0");
    clip->length = last;
  }
  return clip;
}

void AnimatorLoader::ReadProperty(std::array<AnimationCurve, 3>& axes, const Json& j) {
  if (j.is_object()) {
    Keys(j, {"x", "y", "z"});
    const char* names[] = {"x", "y", "z"};
    for (int a = 0; a < 3; ++a) {
      if (!j.contains(names[a])) continue;
      Scope s(*this, names[a]);
      FieldTraits<AnimationCurve>::Load(axes[a], j[names[a]], *this);
    }
    return;
  }
  if (!j.is_array()) Fail("curves per axis {\"x\", \"y\", \"z\"} or keys [[time, [x, y, z]], ...]");
  std::array<std::vector<Keyframe>, 3> keys;
  for (size_t i = 0; i < j.size(); ++i) {
    Scope s(*this, i);
    const Json& k = j[i];
    if (!k.is_array() || k.size() != 2) Fail("a key [time, [x, y, z]]");
    float time;
    {
      Scope st(*this, size_t(0));
      time = Number(k[0]);
    }
    if (i > 0 && time < keys[0].back().time) Fail("keys in increasing time");
    Vector3 v;
    {
      Scope sv(*this, size_t(1));
      FieldTraits<Vector3>::Load(v, k[1], *this);
    }
    for (int a = 0; a < 3; ++a)
      keys[a].push_back({time, v[a], 0, 0});
  }
  for (int a = 0; a < 3; ++a)
    axes[a] = AnimationCurve(std::move(keys[a]));
}

// --- animators ------------------------------------------------------------------------------

std::shared_ptr<const AnimatorController> AnimatorLoader::Controller(const Json& j) {
  cursor_.Clear();
  if (!j.is_object()) Fail("an animator: {\"parameters\", \"triggers\", \"states\", ...}");
  Keys(j, {"parameters", "triggers", "start", "states", "transitions"});
  auto c = std::make_shared<AnimatorController>();
  c->file = file_;
  if (j.contains("parameters")) {
    Scope s(*this, "parameters");
    ReadParameters(*c, j["parameters"]);
  }
  if (j.contains("triggers")) {
    Scope s(*this, "triggers");
    ReadTriggers(*c, j["triggers"]);
  }
  {
    if (!j.contains("states")) Fail("\"states\": an animator needs at least one state");
    Scope s(*this, "states");
    const Json& states = j["states"];
    if (!states.is_array() || states.empty()) Fail("an array of at least one state");
    c->states.resize(states.size());
    // Names first: a state's events and the transitions may name any of them.
    for (size_t i = 0; i < states.size(); ++i) {
      Scope si(*this, i);
      if (!states[i].is_object() || !states[i].contains("name")) Fail("a state with a \"name\"");
      Scope sn(*this, "name");
      const std::string name = Name(states[i]["name"], "a state name");
      if (c->FindState(name) >= 0) Fail("a state name not used before in this file");
      c->states[i].name = name;
    }
    for (size_t i = 0; i < states.size(); ++i) {
      Scope si(*this, i);
      ReadState(*c, c->states[i], states[i]);
    }
  }
  if (j.contains("start")) {
    Scope s(*this, "start");
    c->start = StateNamed(*c, j["start"]);
  }
  if (j.contains("transitions")) {
    Scope s(*this, "transitions");
    const Json& list = j["transitions"];
    if (!list.is_array()) Fail("an array of transitions");
    c->transitions.resize(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
      Scope si(*this, i);
      ReadTransition(*c, c->transitions[i], list[i]);
    }
  }
  c->Finish();
  return c;
}

void AnimatorLoader::ReadParameters(AnimatorController& c, const Json& j) {
  if (!j.is_array()) Fail("an array of float parameters: \"name\" or {\"name\", \"value\"}");
  for (size_t i = 0; i < j.size(); ++i) {
    Scope s(*this, i);
    std::string name;
    float value = 0;
    if (j[i].is_object()) {
      Keys(j[i], {"name", "value"});
      {
        Scope sn(*this, "name");
        if (!j[i].contains("name")) Fail("a parameter with a \"name\"");
        name = Name(j[i]["name"], "a parameter name");
      }
      if (j[i].contains("value")) {
        Scope sv(*this, "value");
        value = Number(j[i]["value"]);
      }
    } else {
      name = Name(j[i], "a parameter: \"name\" or {\"name\", \"value\"}");
    }
    if (c.FindParameter(name) >= 0) Fail("a parameter name not used before in this file");
    c.parameters.push_back(name);
    c.defaults.push_back(value);
  }
}

void AnimatorLoader::ReadTriggers(AnimatorController& c, const Json& j) {
  if (!j.is_array()) Fail("an array of trigger names");
  if (j.size() > size_t(AnimatorController::kMaxTriggers))
    Fail("at most " + std::to_string(AnimatorController::kMaxTriggers) + " triggers");
  for (size_t i = 0; i < j.size(); ++i) {
    Scope s(*this, i);
    const std::string name = Name(j[i], "a trigger name");
    if (c.FindTrigger(name) >= 0 || c.FindParameter(name) >= 0)
      Fail("a trigger name not used before in this file");
    c.triggers.push_back(name);
  }
}

void AnimatorLoader::ReadState(AnimatorController& c, AnimatorState& s, const Json& j) {
  Keys(j, {"name", "clip", "length", "loop", "speed", "offset", "events"});
  if (j.contains("clip")) {
    Scope sc(*this, "clip");
    const Json& clip = j["clip"];
    if (clip.is_string()) {
      const std::string path = clip.get<std::string>();
      s.clip = library_.Clip(path, files_);
      if (!s.clip) Fail("a clip file under content/ (" + path + ".json)");
    } else {
      s.clip = ReadClip(clip);
    }
  }
  s.length = s.clip ? s.clip->length : 1;
  if (j.contains("length")) {
    Scope sl(*this, "length");
    s.length = Number(j["length"]);
    if (!(s.length > 0)) Fail("a length in seconds above 0");
  }
  if (j.contains("loop")) {
    Scope sl(*this, "loop");
    if (!j["loop"].is_boolean()) Fail("true or false");
    s.loop = j["loop"].get<bool>();
  }
  if (j.contains("speed")) {
    Scope ss(*this, "speed");
    s.speed = Number(j["speed"]);
    if (s.speed < 0) Fail("a speed of 0 or more");
  }
  if (j.contains("offset")) {
    Scope so(*this, "offset");
    if (j["offset"].is_string()) {
      s.offsetParameter = c.FindParameter(j["offset"].get<std::string>());
      if (s.offsetParameter < 0) Fail("a normalised time or a float parameter of this animator");
    } else {
      s.offset = Number(j["offset"]);
    }
  }
  if (j.contains("events")) {
    Scope se(*this, "events");
    const Json& list = j["events"];
    if (!list.is_array()) Fail("an array of events");
    s.events.resize(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
      Scope si(*this, i);
      ReadEvent(s.events[i], list[i]);
    }
    std::stable_sort(
        s.events.begin(), s.events.end(),
        [](const AnimatorEvent& a, const AnimatorEvent& b) { return a.time < b.time; });
  }
}

void AnimatorLoader::ReadEvent(AnimatorEvent& e, const Json& j) {
  if (!j.is_object() || !j.contains("time") || !j.contains("call"))
    Fail("an event: {\"time\": normalised time, \"call\": operation, \"args\": [...]}");
  Keys(j, {"time", "call", "args"});
  e.pointer = cursor_.Pointer();
  {
    Scope s(*this, "time");
    e.time = Number(j["time"]);
    if (e.time < 0 || e.time > 1) Fail("a normalised time from 0 to 1");
  }
  {
    Scope s(*this, "call");
    e.call = Name(j["call"], "an operation name");
  }
  if (j.contains("args")) {
    Scope s(*this, "args");
    if (!j["args"].is_array()) Fail("an array of arguments");
    e.args = std::make_shared<const Json>(j["args"]);
  }
}

int AnimatorLoader::StateNamed(const AnimatorController& c, const Json& j) {
  const int state = j.is_string() ? c.FindState(j.get<std::string>()) : -1;
  if (state < 0) Fail("the name of a state of this animator");
  return state;
}

void AnimatorLoader::ReadTransition(const AnimatorController& c, AnimatorTransition& t,
                                    const Json& j) {
  if (!j.is_object() || !j.contains("from") || !j.contains("to"))
    Fail("a transition: {\"from\": state or \"*\", \"to\": state, ...}");
  Keys(j, {"from", "to", "trigger", "exitTime", "condition", "toSelf"});
  t.pointer = cursor_.Pointer();
  {
    Scope s(*this, "from");
    t.from = j["from"] == "*" ? AnimatorTransition::kAnyState : StateNamed(c, j["from"]);
  }
  {
    Scope s(*this, "to");
    t.to = StateNamed(c, j["to"]);
  }
  const bool any = t.from == AnimatorTransition::kAnyState;
  if (j.contains("trigger")) {
    Scope s(*this, "trigger");
    t.trigger = j["trigger"].is_string() ? c.FindTrigger(j["trigger"].get<std::string>()) : -1;
    if (t.trigger < 0) Fail("a trigger listed in \"triggers\"");
  }
  if (j.contains("exitTime")) {
    Scope s(*this, "exitTime");
    if (any) Fail("no exit time: a transition from any state has no state to time");
    t.exitTime = Number(j["exitTime"]);
    if (t.exitTime < 0) Fail("an exit time of 0 or more");
    if (!c.states[size_t(t.from)].loop && t.exitTime > 1)
      Fail("an exit time from 0 to 1: \"" + c.states[size_t(t.from)].name + "\" does not loop");
  }
  if (j.contains("condition")) {
    Scope s(*this, "condition");
    const Json& cond = j["condition"];
    const bool greater = cond.is_object() && cond.contains("greater");
    const bool less = cond.is_object() && cond.contains("less");
    if (!cond.is_object() || !cond.contains("parameter") || greater == less)
      Fail(
          "a condition: {\"parameter\": name, \"greater\": x} or {\"parameter\": name, \"less\": "
          "x}");
    Keys(cond, {"parameter", "greater", "less"});
    {
      Scope sp(*this, "parameter");
      t.parameter = cond["parameter"].is_string()
                        ? c.FindParameter(cond["parameter"].get<std::string>())
                        : -1;
      if (t.parameter < 0) Fail("a float parameter of this animator");
    }
    t.greater = greater;
    Scope sv(*this, greater ? "greater" : "less");
    t.threshold = Number(cond[greater ? "greater" : "less"]);
  }
  if (j.contains("toSelf")) {
    Scope s(*this, "toSelf");
    if (!any) Fail("no \"toSelf\": it is for transitions from any state");
    if (!j["toSelf"].is_boolean()) Fail("true or false");
    t.toSelf = j["toSelf"].get<bool>();
  }
  if (any && t.trigger < 0) Fail("a \"trigger\": a transition from any state needs one");
  if (!any && t.trigger < 0 && t.exitTime < 0 && t.parameter < 0)
    Fail("a \"trigger\", an \"exitTime\" or a \"condition\"");
}

}  // namespace fl
