#pragma once
// Plays an animator (AnimatorLoader.h has the content format) on its object and the nodes below
// it: {"type": "Animator", "controller": "animators/soldier", "speed": 1}.
//
// Every frame, in the animate phase (AnimatorSystem), an enabled Animator on an active object
// takes the transitions that are due and moves its play head by the frame's scaled time times
// `speed` times the state's own speed. On its way the play head calls the events it passes,
// once per pass over each event's normalised time: a frame that steps over several passes of a
// looping state calls them once per pass, in order, and a frame that does not move the play
// head (speed 0, time scale 0) calls none. When a frame's time carries the play head over an
// exit time, the transition is taken there and the rest of the frame's time goes on in the next
// state. Then the clip of the current state is written into the nodes it moves; channels that
// some clip of the animator moves but this one does not get their rest value, the value the
// node had when the animator first ran.
//
// Events call every component of the animator's own object whose type has an operation of the
// event's name (Animator's own SetTrigger etc. included), in component order, enabled or not:
// an event is a message to the object. An event that names an operation no component has, or a
// node path that is not there, is reported in the log once and skipped; `frostline check` finds
// both in content before anything runs (AnimatorCheck.h).
//
// Triggers stay set until a transition takes them or ResetTrigger clears them; an any-state
// transition spends its trigger without effect when it leads to the state already playing
// (unless it may re-enter it), so a trigger sent every frame to hold a state does no harm.
// Names the animator does not have are ignored by SetTrigger, ResetTrigger, SetFloat and Play.
// The start state is entered on the first frame the animator runs (or by Play), so offsets
// set by start-up handlers apply to it.
//
// Guards: at most kMaxTransitionsPerFrame transitions a frame (a ring of states whose
// conditions all hold would otherwise never end) and at most kMaxPassesPerFrame passes of a
// state; a frame that asks for more leaves the play head where those limits stop it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/EulerCache.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace fl {

class Animator final : public Component {
  FL_TYPE(Animator, Component)
 public:
  static constexpr int kMaxTransitionsPerFrame = 8;
  static constexpr int kMaxPassesPerFrame = 64;

  std::shared_ptr<const AnimatorController> controller;
  float speed = 1;  // playback speed; below 0 counts as 0

  ~Animator() override;

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name);
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name);
  // Enters the state at once, from its offset, whatever the transitions say.
  void Play(const std::string& state);

  // "" without a controller.
  const std::string& currentStateName();
  // Passes of the current state since it was entered, from its start offset: 2.25 is a quarter
  // into the third pass. A state that does not loop stops at 1.
  double normalizedTime();

  // One frame of `seconds` scaled time (the animator system calls this).
  void Advance(float seconds);

  static void Reflect(TypeBuilder<Animator>& t) {
    t.Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed)
        .Operation("SetTrigger", &Animator::SetTrigger)
        .Operation("ResetTrigger", &Animator::ResetTrigger)
        .Operation("SetFloat", &Animator::SetFloat)
        .Operation("Play", &Animator::Play);
  }

 protected:
  // In the world's AnimatorSystem exactly while live.
  void LiveChanged(bool live) override;

 private:
  struct NodeBinding {
    Ref<Transform> node;
    Vector3 position, euler, scale;  // the rest pose
    Quaternion rotation;
    EulerCache posed;  // the clip's rotations, most of whose axes hold still from frame to frame
    std::array<std::array<CurveCursor, 3>, kClipPropertyCount> cursors;  // into the track's curves
  };
  struct EventCall {
    Ref<Component> target;
    BoundCall call;
  };

  void Leave();
  // Takes up a new controller: parameters at their defaults, the start state waiting.
  void Sync();
  void BindNodes();
  void BindEvents();
  void Enter(int state);
  double EntryTime(int state) const;
  bool TakeTransition();
  double NextExitTime() const;
  // Moves the play head of the current state to `to`, calling the events it passes; false when
  // an event switched the state (or stopped the animator) on the way.
  bool MovePlayhead(double to);
  void Fire(int event);
  void ApplyPose();

  const AnimatorController* bound_ = nullptr;  // what the state below belongs to
  std::shared_ptr<const AnimatorController> keep_;
  std::vector<float> parameters_;
  uint64_t triggers_ = 0;
  int state_ = 0;
  bool entered_ = false;
  bool fresh_ = false;   // the play head has not moved since the state was entered
  double time_ = 0;      // normalised, since the state was entered, offset included
  uint32_t serial_ = 0;  // counts state entries, so an event can tell it switched the state

  bool nodesBound_ = false;
  std::vector<NodeBinding> nodes_;
  size_t eventsBoundFor_ = SIZE_MAX;  // component count the event calls were bound for
  std::vector<EventCall> calls_;
  std::vector<uint32_t> firstCall_;  // per controller event, into calls_; one extra at the end
  int systemSlot_ = -1;

  friend class AnimatorSystem;
};

}  // namespace fl
