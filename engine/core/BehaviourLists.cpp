#include "engine/core/BehaviourLists.h"

#include <algorithm>

#include "engine/core/World.h"

namespace fl {

void BehaviourLists::Add(Behaviour& b) {
  b.worldSlot_ = all_.size();
  all_.push_back(&b);
  const uint8_t handlers = b.Type().frameHandlers;
  if (handlers & Behaviour::kUpdate) {
    b.updateSlot_ = updates_.size();
    updates_.push_back(&b);
  }
  if (handlers & Behaviour::kLateUpdate) {
    b.lateUpdateSlot_ = lateUpdates_.size();
    lateUpdates_.push_back(&b);
  }
  pendingStart_.push_back(&b);
}

void BehaviourLists::Forget(Behaviour& b) {
  // An asset's behaviours never joined; its slots mean nothing.
  if (b.gameObject().isAsset()) return;
  all_[b.worldSlot_] = nullptr;
  const uint8_t handlers = b.Type().frameHandlers;
  if (handlers & Behaviour::kUpdate) updates_[b.updateSlot_] = nullptr;
  if (handlers & Behaviour::kLateUpdate) lateUpdates_[b.lateUpdateSlot_] = nullptr;
  if (!b.started_)
    std::replace(pendingStart_.begin(), pendingStart_.end(), &b, (Behaviour*)nullptr);
  dirty_ = true;
}

void BehaviourLists::Compact() {
  if (!dirty_) return;
  CompactList(all_, &Behaviour::worldSlot_);
  CompactList(updates_, &Behaviour::updateSlot_);
  CompactList(lateUpdates_, &Behaviour::lateUpdateSlot_);
  std::erase(pendingStart_, nullptr);
  dirty_ = false;
}

void BehaviourLists::CompactList(std::vector<Behaviour*>& list, size_t Behaviour::*slot) {
  std::erase(list, nullptr);
  for (size_t i = 0; i < list.size(); ++i)
    list[i]->*slot = i;
}

void BehaviourLists::Clear() {
  all_.clear();
  updates_.clear();
  lateUpdates_.clear();
  pendingStart_.clear();
}

void BehaviourLists::RunStarts(World& world) {
  const size_t n = pendingStart_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = pendingStart_[i];
    if (!b || !b->isActiveAndEnabled()) continue;
    pendingStart_[i] = nullptr;
    b->started_ = true;
    world.Call(*b, &Behaviour::Start, "Start");
    dirty_ = true;
  }
}

void BehaviourLists::RunUpdates(World& world) {
  Run(world, updates_, &Behaviour::Update, "Update");
}

void BehaviourLists::RunLateUpdates(World& world) {
  Run(world, lateUpdates_, &Behaviour::LateUpdate, "LateUpdate");
}

void BehaviourLists::Run(World& world, const std::vector<Behaviour*>& list,
                         void (Behaviour::*handler)(), const char* name) {
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = list[i];
    if (b && b->started_ && b->isActiveAndEnabled()) world.Call(*b, handler, name);
  }
}

void BehaviourLists::SendApplicationPause(World& world, bool paused) {
  const size_t n = all_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = all_[i];
    if (b && b->isActiveAndEnabled())
      world.Call(*b, &Behaviour::OnApplicationPause, "OnApplicationPause", paused);
  }
}

}  // namespace fl
