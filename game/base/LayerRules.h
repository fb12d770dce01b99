#pragma once
// What a behaviour does when it touches something, by the collision layer of what it touched:
// one entry per layer, so a contact costs one lookup and a new kind of thing is one more line.
// Tables are built from GameLayers and rebuilt when the layers' names change.
#include <array>
#include <functional>

#include "game/base/GameLayers.h"

template <class Owner, class... Args>
class LayerRules {
 public:
  using Rule = void (Owner::*)(Args...);
  using Builder = std::function<void(LayerRules&, const GameLayers&)>;

  explicit LayerRules(Builder build) : build_(std::move(build)) {}

  LayerRules& On(int layer, Rule rule) {
    if (layer >= 0 && layer < int(rules_.size())) rules_[size_t(layer)] = rule;
    return *this;
  }
  // Runs the rule for `layer`, if there is one; true when there was.
  bool Apply(Owner& owner, int layer, Args... args) {
    const GameLayers& layers = GameLayers::Get();
    if (layers.revision != builtFrom_) {
      rules_.fill(nullptr);
      build_(*this, layers);
      builtFrom_ = layers.revision;
    }
    if (layer < 0 || layer >= int(rules_.size())) return false;
    const Rule rule = rules_[size_t(layer)];
    if (!rule) return false;
    (owner.*rule)(args...);
    return true;
  }

 private:
  std::array<Rule, 32> rules_{};
  Builder build_;
  uint64_t builtFrom_ = 0;
};
