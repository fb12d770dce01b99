#include "engine/anim/AnimatorController.h"

#include "engine/core/Json.h"

#include <algorithm>

#include "engine/content/JsonCursor.h"

namespace fl {

namespace {
// Errors in an event's arguments, at the event's place in its file.
class EventArgsContext final : public LoadContext {
 public:
  EventArgsContext(const std::string& file, const std::string& pointer)
      : file_(file), cursor_(pointer + "/args") {}
  [[noreturn]] void Fail(const std::string& expected) override { cursor_.Fail(file_, expected); }
  void Push(std::string_view key) override { cursor_.Push(key); }
  void Push(size_t index) override { cursor_.Push(index); }
  void Pop() override { cursor_.Pop(); }
  void Resolve(const Json&, std::function<bool(Object*)>, std::string) override {
    Fail("plain values: event arguments cannot be references");
  }

 private:
  const std::string& file_;
  JsonCursor cursor_;
};

template <class List>
int IndexOf(const List& list, std::string_view name) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == name) return int(i);
  return -1;
}
}  // namespace

int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return int(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
  return IndexOf(parameters, name);
}

int AnimatorController::FindTrigger(std::string_view name) const {
  return IndexOf(triggers, name);
}

BoundCall BindEvent(const AnimatorController& controller, const AnimatorEvent& event,
                    const OperationInfo& operation) {
  EventArgsContext ctx(controller.file, event.pointer);
  static const Json kNoArguments = Json::array();
  return operation.bind(event.args ? *event.args : kNoArguments, ctx);
}

void AnimatorController::Finish() {
  nodes_.clear();
  eventCount_ = 0;
  for (AnimatorState& s : states) {
    s.firstEvent = eventCount_;
    eventCount_ += int(s.events.size());
    if (!s.clip) continue;
    for (const ClipTrack& track : s.clip->tracks) {
      auto it = std::find_if(nodes_.begin(), nodes_.end(),
                             [&](const AnimatedNode& n) { return n.path == track.path; });
      if (it == nodes_.end()) it = nodes_.insert(nodes_.end(), AnimatedNode{track.path, {}});
      for (int p = 0; p < kClipPropertyCount; ++p)
        it->moved[p] = it->moved[p] || track.Animates(ClipProperty(p));
    }
  }
  for (AnimatorState& s : states) {
    s.trackOfNode.assign(nodes_.size(), -1);
    if (!s.clip) continue;
    for (size_t n = 0; n < nodes_.size(); ++n)
      for (size_t t = 0; t < s.clip->tracks.size(); ++t)
        if (s.clip->tracks[t].path == nodes_[n].path) s.trackOfNode[n] = int(t);
  }
  outgoing_.assign(states.size(), {});
  for (size_t s = 0; s < states.size(); ++s) {
    for (size_t t = 0; t < transitions.size(); ++t)
      if (transitions[t].from == AnimatorTransition::kAnyState) outgoing_[s].push_back(int(t));
    for (size_t t = 0; t < transitions.size(); ++t)
      if (transitions[t].from == int(s)) outgoing_[s].push_back(int(t));
  }
}

}  // namespace fl
