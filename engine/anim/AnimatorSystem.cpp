#include "engine/anim/AnimatorSystem.h"

#include "engine/core/Json.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"

namespace fl {

AnimatorSystem::AnimatorSystem(World& world)
    : hook_(world.phases().Add(Phase::Animate, PhaseOrder::kSystem, [this] { Animate(); })) {}

void AnimatorSystem::Add(Animator& a) {
  if (a.systemSlot_ >= 0 && size_t(a.systemSlot_) < animators_.size() &&
      animators_[size_t(a.systemSlot_)] == &a)
    return;
  a.systemSlot_ = int(animators_.size());
  animators_.push_back(&a);
  ++live_;
}

void AnimatorSystem::Remove(Animator& a) {
  const size_t slot = size_t(a.systemSlot_);
  if (a.systemSlot_ < 0 || slot >= animators_.size() || animators_[slot] != &a) return;
  animators_[slot] = nullptr;
  a.systemSlot_ = -1;
  --live_;
  holes_ = true;
}

void AnimatorSystem::Animate() {
  Compact();
  const float dt = Time::deltaTime;
  running_ = true;
  const size_t n = animators_.size();  // ones joining now wait for the next frame
  for (size_t i = 0; i < n; ++i)
    if (Animator* a = animators_[i]) a->Advance(dt);
  running_ = false;
  Compact();
}

void AnimatorSystem::Compact() {
  if (!holes_ || running_) return;
  size_t out = 0;
  for (Animator* a : animators_) {
    if (!a) continue;
    a->systemSlot_ = int(out);
    animators_[out++] = a;
  }
  animators_.resize(out);
  holes_ = false;
}

}  // namespace fl
