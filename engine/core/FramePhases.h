#pragma once
// Who runs in which phase of the frame, and in what order.
//
// A hook is a callback in one phase with an order: hooks with a negative order run before the
// world's own work of that phase, the others after it, each group by ascending order and then in
// the order they were added (PhaseOrder names the places taken). Add() returns a PhaseHook that
// leaves the phase when it is reset or destroyed, so a subsystem that owns its hooks leaves the
// frame when it goes away — at once: a hook removed during a frame is not called again, even later
// in the same phase. A hook added during a frame first runs in the next frame, so what a phase
// calls never changes under it.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Phase.h"
#include "engine/core/PhaseOrder.h"

namespace fl {

class FramePhases;

class PhaseHook {
 public:
  PhaseHook() = default;
  PhaseHook(PhaseHook&& other) noexcept;
  PhaseHook& operator=(PhaseHook&& other) noexcept;
  PhaseHook(const PhaseHook&) = delete;
  PhaseHook& operator=(const PhaseHook&) = delete;
  ~PhaseHook() { Reset(); }

  // Leaves the phase (a no-op when already out, or when the world has gone).
  void Reset();
  bool active() const;

 private:
  friend class FramePhases;
  struct Table;
  PhaseHook(std::weak_ptr<Table> table, uint64_t id) : table_(std::move(table)), id_(id) {}
  std::weak_ptr<Table> table_;
  uint64_t id_ = 0;
};

class FramePhases {
 public:
  FramePhases();
  ~FramePhases();
  FramePhases(const FramePhases&) = delete;
  FramePhases& operator=(const FramePhases&) = delete;

  [[nodiscard]] PhaseHook Add(Phase phase, int order, std::function<void()> fn);

  // Takes in the hooks added since the last frame (the world calls this as a frame begins).
  void BeginFrame();
  // Runs `phase`: hooks of negative order, then `own` (the world's work, may be empty), then the
  // rest.
  void Run(Phase phase, const std::function<void()>& own = {});
  // Hooks taking part in `phase` now (not counting ones added this frame).
  size_t Count(Phase phase) const;

 private:
  std::shared_ptr<PhaseHook::Table> table_;
};

}  // namespace fl
