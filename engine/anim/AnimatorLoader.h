#pragma once
// Reads animators and clips from content, reporting bad content with the file and the JSON
// pointer inside it (ContentError).
//
// An animator is content/animators/NAME.json; an Animator names it as
// "controller": "animators/NAME".
//
//   {
//     "parameters": ["offset", {"name": "rage", "value": 0}],   float parameters (default 0)
//     "triggers": ["Idle", "Run", "Attack"],
//     "start": "Idle",                                          default: the first state
//     "states": [
//       {"name": "Idle", "clip": "animators/clips/idle", "loop": true},
//       {"name": "Run", "clip": "animators/clips/run", "loop": true, "offset": "offset"},
//       {"name": "Attack", "clip": {a clip, as below}, "length": 0.6, "speed": 1.5,
//        "events": [{"time": 0.5, "call": "Attack"}, {"time": 1, "call": "FinishedAttack"}]}
//     ],
//     "transitions": [
//       {"from": "*", "to": "Run", "trigger": "Run"},
//       {"from": "Attack", "to": "Idle", "exitTime": 1},
//       {"from": "Idle", "to": "Run", "condition": {"parameter": "rage", "greater": 0.5}}
//     ]
//   }
//
// A state:
//   "clip"    a clip file's path without ".json", or a clip written in place; without one the
//             state holds the rest pose.
//   "length"  seconds of one pass at speed 1 (default: the clip's length, else 1); the clip is
//             stretched over it.
//   "loop"    false (default): the play head stops at the end of the pass and stays there.
//   "speed"   multiplies the animator's playback speed in this state (default 1, not negative).
//   "offset"  where the play head starts when the state is entered: a normalised time, or the
//             name of a float parameter read at that moment (a random "offset" keeps a crowd's
//             run cycles apart). Only its fraction counts.
//   "events"  {"time": normalised time in [0, 1], "call": operation, "args": [...]}: the
//             operation is called on every component of the animator's own object whose type
//             has an operation of that name (Animator.h), each time the play head passes `time`.
// A transition:
//   "from"     a state, or "*" for any state: such a transition needs a trigger, and does not
//              re-enter the state it leads to unless "toSelf" is true (its trigger is spent all
//              the same).
//   "to"       the state it enters, from that state's offset.
//   "trigger"  it waits for this trigger, and clears it when taken.
//   "exitTime" it waits until the state's normalised time since it was entered reaches this
//              (2 is the end of the second pass; at most 1 for a state that does not loop).
//   "condition" {"parameter": name, "greater": x} or {"parameter": name, "less": x}.
//   A transition from a state needs at least one of trigger, exitTime and condition.
//
// A clip, in place in a state or in a file of its own (content/animators/clips/NAME.json):
//
//   {"length": 0.8,
//    "tracks": {
//      "Body": {"position": {"y": [[0, 0.95], [0.2, 1.02], [0.4, 0.95]]}},
//      "Body/LegL": {"rotation": {"x": [[0, 30], [0.4, -30], [0.8, 30]]}},
//      "Body/Chest/ArmR": {"rotation": [[0, [-20, 0, 0]], [0.4, [40, 0, 5]]]}}}
//
// A track is named by the path of the node it moves, from the animator's object ("" is the
// object itself). Its "position", "rotation" (Euler degrees) and "scale" are each either curves
// per axis, {"x", "y", "z"} in the notation of AnimationCurve.h (an axis left out keeps the
// node's rest value), or keys of whole vectors, [time, [x, y, z]], flat at every key. Key times
// are seconds; "length" defaults to the time of the last key.
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorLibrary.h"
#include "engine/content/JsonCursor.h"
#include "engine/core/LoadContext.h"

namespace fl {

class AnimatorLoader final : public LoadContext {
 public:
  // `file` is the content file read ("animators/soldier.json"); clip files it names come from
  // `library`.
  AnimatorLoader(std::string file, AnimatorLibrary& library, AnimatorLibrary::ContentFiles files);

  std::shared_ptr<const AnimatorController> Controller(const Json& j);
  std::shared_ptr<const AnimationClip> Clip(const Json& j);

  [[noreturn]] void Fail(const std::string& expected) override;
  void Push(std::string_view key) override { cursor_.Push(key); }
  void Push(size_t index) override { cursor_.Push(index); }
  void Pop() override { cursor_.Pop(); }
  void Resolve(const Json&, std::function<bool(Object*)>, std::string) override;
  const Json* ContentFile(const std::string& file) override { return files_(file); }

 private:
  void Keys(const Json& j, std::initializer_list<const char*> allowed);
  std::string Name(const Json& j, const char* what);
  float Number(const Json& j);
  std::shared_ptr<AnimationClip> ReadClip(const Json& j);
  void ReadProperty(std::array<AnimationCurve, 3>& axes, const Json& j);
  void ReadParameters(AnimatorController& c, const Json& j);
  void ReadTriggers(AnimatorController& c, const Json& j);
  void ReadState(AnimatorController& c, AnimatorState& s, const Json& j);
  void ReadEvent(AnimatorEvent& e, const Json& j);
  void ReadTransition(const AnimatorController& c, AnimatorTransition& t, const Json& j);
  int StateNamed(const AnimatorController& c, const Json& j);

  std::string file_;
  AnimatorLibrary& library_;
  AnimatorLibrary::ContentFiles files_;
  JsonCursor cursor_;
};

}  // namespace fl
