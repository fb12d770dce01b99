#pragma once
// An on/off control, optionally one of a ToggleGroup in which at most one is on.
#include <vector>

#include "engine/core/PersistentCall.h"
#include "engine/ui/Selectable.h"

namespace fl {

class ToggleGroup;

class Toggle final : public Selectable {
  FL_TYPE(Toggle, Selectable)
 public:
  Ref<ToggleGroup> group;
  // Calls bound here run whenever the value changes (their own arguments; read isOn()).
  std::vector<PersistentCall> onValueChanged;

  bool isOn() const { return isOn_; }
  // Switching a grouped toggle on sets it on first, then switches the others off (each firing
  // its own change), then fires this one's change.
  void SetIsOn(bool on);
  // Changes the value without running any bound call.
  void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
  void SetGroup(ToggleGroup* g) { group = g; }

  static void Reflect(TypeBuilder<Toggle>& t) {
    t.Field("isOn", &Toggle::isOn_)
        .Field("group", &Toggle::group)
        .Field("onValueChanged", &Toggle::onValueChanged);
  }

 protected:
  void OnPress() override;

 private:
  bool isOn_ = false;
};

}  // namespace fl
