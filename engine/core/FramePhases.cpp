#include "engine/core/FramePhases.h"

#include <algorithm>
#include <utility>

namespace fl {

struct PhaseHook::Table {
  struct Entry {
    uint64_t id;
    int order;
    std::function<void()> fn;
    bool live = true;  // false once removed; the function goes at the next BeginFrame, since
                       // a hook may remove itself while it runs
  };
  struct Pending {
    Phase phase;
    Entry entry;
  };
  std::vector<Entry> phases[kPhaseCount];
  std::vector<Pending> pending;
  uint64_t nextId = 1;
  bool dirty = false;

  void Remove(uint64_t id) {
    for (auto& p : pending)
      if (p.entry.id == id) p.entry.live = false;
    for (auto& list : phases)
      for (auto& e : list)
        if (e.id == id) {
          e.live = false;
          dirty = true;
        }
  }
  bool Has(uint64_t id) const {
    for (const auto& p : pending)
      if (p.entry.id == id && p.entry.live) return true;
    for (const auto& list : phases)
      for (const auto& e : list)
        if (e.id == id && e.live) return true;
    return false;
  }
};

std::string_view PhaseName(Phase phase) {
  static constexpr std::string_view names[kPhaseCount] = {
      "input",       "start",   "physics",  "contacts", "update",       "routines", "animate",
      "late update", "effects", "pre-draw", "draw",     "end of frame", "destroys", "scene load"};
  return names[int(phase)];
}

PhaseHook::PhaseHook(PhaseHook&& other) noexcept
    : table_(std::move(other.table_)), id_(std::exchange(other.id_, 0)) {}

PhaseHook& PhaseHook::operator=(PhaseHook&& other) noexcept {
  if (this != &other) {
    Reset();
    table_ = std::move(other.table_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void PhaseHook::Reset() {
  if (auto table = table_.lock(); table && id_) table->Remove(id_);
  table_.reset();
  id_ = 0;
}

bool PhaseHook::active() const {
  auto table = table_.lock();
  return table && id_ && table->Has(id_);
}

FramePhases::FramePhases() : table_(std::make_shared<PhaseHook::Table>()) {}
FramePhases::~FramePhases() = default;

PhaseHook FramePhases::Add(Phase phase, int order, std::function<void()> fn) {
  const uint64_t id = table_->nextId++;
  table_->pending.push_back({phase, {id, order, std::move(fn)}});
  return PhaseHook(table_, id);
}

void FramePhases::BeginFrame() {
  auto& t = *table_;
  if (t.dirty) {
    for (auto& list : t.phases)
      std::erase_if(list, [](const auto& e) { return !e.live; });
    t.dirty = false;
  }
  if (t.pending.empty()) return;
  for (auto& p : t.pending) {
    if (!p.entry.live) continue;
    auto& list = t.phases[int(p.phase)];
    // Stable: equal orders keep the order they were added in.
    auto at = std::upper_bound(list.begin(), list.end(), p.entry.order,
                               [](int order, const auto& e) { return order < e.order; });
    list.insert(at, std::move(p.entry));
  }
  t.pending.clear();
}

void FramePhases::Run(Phase phase, const std::function<void()>& own) {
  auto& list = table_->phases[int(phase)];
  // Entries are only inserted in BeginFrame and only marked dead while running, so indices hold.
  const size_t n = list.size();
  size_t i = 0;
  for (; i < n && list[i].order < 0; ++i)
    if (list[i].live) list[i].fn();
  if (own) own();
  for (; i < n; ++i)
    if (list[i].live) list[i].fn();
}

size_t FramePhases::Count(Phase phase) const {
  const auto& list = table_->phases[int(phase)];
  return size_t(std::count_if(list.begin(), list.end(), [](const auto& e) { return e.live; }));
}

}  // namespace fl
