#include "engine/anim/Animator.h"

#include "engine/core/Json.h"

#include <cmath>
#include <limits>

#include "engine/anim/AnimatorSystem.h"
#include "engine/content/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fl {

FL_DEFINE_TYPE(Animator)

Animator::~Animator() {
  Leave();
}

// --- taking part in the frame --------------------------------------------------------------

void Animator::LiveChanged(bool live) {
  if (live)
    gameObject().world().AddSystem<AnimatorSystem>().Add(*this);
  else
    Leave();
}

void Animator::Leave() {
  if (systemSlot_ < 0) return;
  if (auto* system = gameObject().world().GetSystem<AnimatorSystem>()) system->Remove(*this);
  systemSlot_ = -1;
}

// --- the controller and its bindings ---------------------------------------------------------

void Animator::Sync() {
  if (controller.get() == bound_) return;
  keep_ = controller;  // bound_ stays valid, and its address unique, while we hold it
  bound_ = controller.get();
  parameters_ = bound_ ? bound_->defaults : std::vector<float>{};
  triggers_ = 0;
  state_ = bound_ ? bound_->start : 0;
  entered_ = fresh_ = false;
  time_ = 0;
  nodesBound_ = false;
  nodes_.clear();
  eventsBoundFor_ = SIZE_MAX;
  calls_.clear();
  firstCall_.clear();
}

void Animator::BindNodes() {
  nodesBound_ = true;
  const auto& nodes = bound_->nodes();
  nodes_.resize(nodes.size());
  for (size_t i = 0; i < nodes.size(); ++i) {
    Transform* t = nodes[i].path.empty() ? &transform() : transform().Find(nodes[i].path);
    if (!t) {
      Log::Warning("Animator on \"" + gameObject().name + "\": " + bound_->file +
                   " moves the node \"" + nodes[i].path + "\", which is not below it");
      nodes_[i] = {};
      continue;
    }
    nodes_[i] = {t,
                 t->localPosition,
                 math::EulerAngles(t->localRotation),
                 t->localScale,
                 t->localRotation,
                 EulerCache{},
                 {}};
  }
}

void Animator::BindEvents() {
  const auto& components = gameObject().components();
  // Names are reported when the animator first binds them; a component taken away later (a
  // dead character's behaviour, while its body plays on) leaves its events quietly unanswered.
  const bool first = eventsBoundFor_ == SIZE_MAX;
  eventsBoundFor_ = components.size();
  calls_.clear();
  firstCall_.assign(size_t(bound_->eventCount()) + 1, 0);
  for (const AnimatorState& s : bound_->states) {
    for (size_t i = 0; i < s.events.size(); ++i) {
      const AnimatorEvent& e = s.events[i];
      firstCall_[size_t(s.firstEvent) + i] = uint32_t(calls_.size());
      bool found = false;
      for (const auto& c : components) {
        const OperationInfo* op = c->Type().FindOperation(e.call);
        if (!op) continue;
        found = true;
        try {
          calls_.push_back({c.get(), BindEvent(*bound_, e, *op)});
        } catch (const ContentError& error) {
          Log::Warning("Animator on \"" + gameObject().name + "\": " + error.what());
        }
      }
      if (!found && first)
        Log::Warning("Animator on \"" + gameObject().name +
                     "\": no component has the operation \"" + e.call + "\" that " + bound_->file +
                     " calls at " + e.pointer);
    }
  }
  firstCall_.back() = uint32_t(calls_.size());
}

// --- content-facing operations -------------------------------------------------------------

void Animator::SetTrigger(const std::string& name) {
  Sync();
  const int i = bound_ ? bound_->FindTrigger(name) : -1;
  if (i >= 0) triggers_ |= uint64_t(1) << i;
}

void Animator::ResetTrigger(const std::string& name) {
  Sync();
  const int i = bound_ ? bound_->FindTrigger(name) : -1;
  if (i >= 0) triggers_ &= ~(uint64_t(1) << i);
}

bool Animator::IsTriggerSet(const std::string& name) {
  Sync();
  const int i = bound_ ? bound_->FindTrigger(name) : -1;
  return i >= 0 && (triggers_ >> i & 1);
}

void Animator::SetFloat(const std::string& name, float value) {
  Sync();
  const int i = bound_ ? bound_->FindParameter(name) : -1;
  if (i >= 0) parameters_[size_t(i)] = value;
}

float Animator::GetFloat(const std::string& name) {
  Sync();
  const int i = bound_ ? bound_->FindParameter(name) : -1;
  return i >= 0 ? parameters_[size_t(i)] : 0.0f;
}

void Animator::Play(const std::string& state) {
  Sync();
  const int i = bound_ ? bound_->FindState(state) : -1;
  if (i >= 0) Enter(i);
}

const std::string& Animator::currentStateName() {
  static const std::string none;
  Sync();
  return bound_ ? bound_->states[size_t(state_)].name : none;
}

double Animator::normalizedTime() {
  Sync();
  if (!bound_) return 0;
  return entered_ ? time_ : EntryTime(state_);
}

// --- playing -------------------------------------------------------------------------------

void Animator::Enter(int state) {
  state_ = state;
  entered_ = true;
  fresh_ = true;
  time_ = EntryTime(state);
  ++serial_;
}

double Animator::EntryTime(int state) const {
  const AnimatorState& s = bound_->states[size_t(state)];
  double offset = s.offsetParameter >= 0 ? parameters_[size_t(s.offsetParameter)] : s.offset;
  if (!std::isfinite(offset)) offset = 0;
  return offset - std::floor(offset);
}

bool Animator::TakeTransition() {
  for (int index : bound_->TransitionsFrom(state_)) {
    const AnimatorTransition& t = bound_->transitions[size_t(index)];
    const uint64_t bit = t.trigger >= 0 ? uint64_t(1) << t.trigger : 0;
    if (bit && !(triggers_ & bit)) continue;
    if (t.exitTime >= 0 && time_ < t.exitTime) continue;
    if (!t.Holds(parameters_)) continue;
    triggers_ &= ~bit;
    // Already where the trigger leads: it is spent, so a stale one cannot fire later.
    if (t.from == AnimatorTransition::kAnyState && t.to == state_ && !t.toSelf) continue;
    Enter(t.to);
    return true;
  }
  return false;
}

double Animator::NextExitTime() const {
  double next = std::numeric_limits<double>::infinity();
  for (int index : bound_->TransitionsFrom(state_)) {
    const AnimatorTransition& t = bound_->transitions[size_t(index)];
    if (t.exitTime < 0 || t.exitTime <= time_) continue;
    if (t.trigger >= 0 && !(triggers_ >> t.trigger & 1)) continue;
    if (!t.Holds(parameters_)) continue;
    next = std::min(next, double(t.exitTime));
  }
  return next;
}

void Animator::Advance(float seconds) {
  Sync();
  if (!bound_) return;
  if (!nodesBound_) BindNodes();
  if (eventsBoundFor_ != gameObject().components().size()) BindEvents();
  if (!entered_) Enter(bound_->start);
  double remaining = double(seconds) * speed;
  if (!(remaining > 0)) remaining = 0;  // negative and NaN too
  int transitions = 0;
  while (true) {
    if (transitions < kMaxTransitionsPerFrame && TakeTransition()) {
      ++transitions;
      continue;
    }
    if (!(remaining > 0)) break;
    const AnimatorState& s = bound_->states[size_t(state_)];
    const double rate = double(s.speed) / s.length;  // passes per second
    if (!(rate > 0)) break;
    double to = time_ + std::min(remaining * rate, double(kMaxPassesPerFrame));
    if (!s.loop) to = std::min(to, 1.0);
    const double exit = NextExitTime();
    const bool atExit = to >= exit;
    if (atExit) to = exit;
    const double moved = to - time_;
    if (!(moved > 0)) break;  // a state that does not loop, at its end
    if (!MovePlayhead(to)) break;
    if (!atExit) break;
    remaining -= moved / rate;
  }
  if (bound_ == controller.get()) ApplyPose();
}

bool Animator::MovePlayhead(double to) {
  const AnimatorState& s = bound_->states[size_t(state_)];
  const double from = time_;
  const bool fromIncluded = fresh_;  // an event at the very start of a state fires too
  fresh_ = false;
  if (!s.events.empty()) {
    const uint32_t serial = serial_;
    const double lastPass = s.loop ? std::floor(to) : 0;
    for (double pass = s.loop ? std::floor(from) : 0; pass <= lastPass; ++pass) {
      for (size_t i = 0; i < s.events.size(); ++i) {
        const double at = pass + s.events[i].time;
        if (at > to) break;  // sorted by time: the rest of this pass is ahead too
        if (at < from || (at == from && !fromIncluded)) continue;
        time_ = at;  // an event that asks sees its own time
        Fire(s.firstEvent + int(i));
        if (serial_ != serial || bound_ != controller.get() || !enabled() ||
            !gameObject().activeInHierarchy())
          return false;
      }
    }
  }
  time_ = to;
  return true;
}

void Animator::Fire(int event) {
  for (uint32_t i = firstCall_[size_t(event)]; i < firstCall_[size_t(event) + 1]; ++i) {
    Component* target = calls_[i].target.get();
    if (!target) continue;
    try {
      calls_[i].call(*target);
    } catch (const std::exception& e) {
      gameObject().world().ReportException("animation event", e);
    }
  }
}

void Animator::ApplyPose() {
  const AnimatorState& s = bound_->states[size_t(state_)];
  const AnimationClip* clip = s.clip.get();
  const double pass = s.loop ? time_ - std::floor(time_) : std::min(time_, 1.0);
  const float at = clip ? float(pass * clip->length) : 0;
  const auto& nodes = bound_->nodes();
  for (size_t n = 0; n < nodes_.size(); ++n) {
    Transform* t = nodes_[n].node.get();
    if (!t) continue;
    NodeBinding& rest = nodes_[n];
    const int index = s.trackOfNode[n];
    const ClipTrack* track = clip && index >= 0 ? &clip->tracks[size_t(index)] : nullptr;
    const auto& moved = nodes[n].moved;
    auto& cursors = rest.cursors;
    if (moved[int(ClipProperty::Position)])
      t->localPosition = track ? track->Sample(ClipProperty::Position, at, rest.position,
                                               cursors[int(ClipProperty::Position)])
                               : rest.position;
    if (moved[int(ClipProperty::Rotation)]) {
      if (track && track->Animates(ClipProperty::Rotation))
        rest.posed.Rotation(track->Sample(ClipProperty::Rotation, at, rest.euler,
                                          cursors[int(ClipProperty::Rotation)]),
                            t->localRotation);
      else
        t->localRotation = rest.rotation;
    }
    if (moved[int(ClipProperty::Scale)])
      t->localScale = track ? track->Sample(ClipProperty::Scale, at, rest.scale,
                                            cursors[int(ClipProperty::Scale)])
                            : rest.scale;
  }
}

}  // namespace fl
