#pragma once
// The state machine an Animator plays, as read from content (AnimatorLoader.h has the format):
// states with a clip, transitions between them, float parameters and triggers. It is shared and
// never changes once built; every Animator keeps its own playing state.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/FieldTraits.h"

namespace fl {

// An operation of the animated object called when the play head passes `time` (normalised).
struct AnimatorEvent {
  float time = 0;
  std::string call;
  std::shared_ptr<const Json> args;  // the arguments as written; none: no arguments
  std::string pointer;               // where it is written in the animator file, for messages
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // none: the state holds the rest pose
  float length = 1;                           // seconds of one pass at speed 1
  bool loop = false;
  float speed = 1;
  float offset = 0;                   // where a pass starts when the state is entered...
  int offsetParameter = -1;           // ...or the float parameter that says so, read at that moment
  std::vector<AnimatorEvent> events;  // by time
  int firstEvent = 0;                 // index of events[0] among all the controller's events
  std::vector<int> trackOfNode;       // per animated node: its track in the clip, or -1
};

struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;
  int to = 0;
  int trigger = -1;     // -1: none
  float exitTime = -1;  // normalised time since the state was entered; negative: none
  int parameter = -1;   // the condition's float parameter; -1: no condition
  bool greater = true;  // parameter > threshold, else parameter < threshold
  float threshold = 0;
  bool toSelf = false;  // an any-state transition may re-enter the state it leads to
  std::string pointer;

  bool Holds(const std::vector<float>& parameters) const {
    if (parameter < 0) return true;
    const float v = parameters[size_t(parameter)];
    return greater ? v > threshold : v < threshold;
  }
};

// A node some clip of the controller moves, and which of its properties any clip moves.
struct AnimatedNode {
  std::string path;
  std::array<bool, kClipPropertyCount> moved{};
};

class AnimatorController {
 public:
  static constexpr int kMaxTriggers = 64;  // an Animator keeps its triggers in one 64-bit mask

  std::string file;  // "animators/soldier.json"
  std::vector<std::string> parameters;
  std::vector<float> defaults;  // per parameter
  std::vector<std::string> triggers;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  int start = 0;

  int FindState(std::string_view name) const;
  int FindParameter(std::string_view name) const;
  int FindTrigger(std::string_view name) const;
  int eventCount() const { return eventCount_; }
  const std::vector<AnimatedNode>& nodes() const { return nodes_; }
  // Transitions that may leave `state`, in the order they are tried: any-state ones first, then
  // the state's own, each in file order.
  const std::vector<int>& TransitionsFrom(int state) const { return outgoing_[size_t(state)]; }

  // Builds what the lookups above need, once everything else is filled in.
  void Finish();

 private:
  std::vector<AnimatedNode> nodes_;
  std::vector<std::vector<int>> outgoing_;
  int eventCount_ = 0;
};

// Binds an event's arguments for one operation that has its name. Arguments that do not fit
// throw a ContentError naming the animator file and the event.
BoundCall BindEvent(const AnimatorController& controller, const AnimatorEvent& event,
                    const OperationInfo& operation);

// An Animator names its controller by path: "controller": "animators/soldier". Read once per
// world and shared by every Animator that names it (AnimatorLibrary).
template <>
struct FieldTraits<std::shared_ptr<const AnimatorController>> {
  static void Load(std::shared_ptr<const AnimatorController>& out, const Json& v, LoadContext& ctx);
  static void Dump(const std::shared_ptr<const AnimatorController>& c, Json& out);
};

}  // namespace fl
