#include "engine/ui/Ui.h"

#include "engine/audio/Sound.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace fl {

FL_DEFINE_TYPE(CanvasGroup)
FL_DEFINE_TYPE(Text)
FL_DEFINE_TYPE(Image)
FL_DEFINE_TYPE(Selectable)
FL_DEFINE_TYPE(Button)
FL_DEFINE_TYPE(Toggle)
FL_DEFINE_TYPE(ToggleGroup)
FL_DEFINE_TYPE(SafeArea)

bool Selectable::IsPressable() const {
  if (!enabled() || !interactable || !gameObject().activeInHierarchy()) return false;
  for (const Transform* t = &transform(); t; t = t->parent()) {
    std::vector<CanvasGroup*> groups;
    t->gameObject().GetComponents(groups);
    for (const CanvasGroup* g : groups) {
      if (!g->enabled()) continue;
      if (!g->interactable || !g->blocksRaycasts) return false;
      if (g->ignoreParentGroups) return true;
    }
  }
  return true;
}

const std::string* Selectable::PressClip() const {
  if (!pressClip.empty()) return &pressClip;
  for (const Transform* t = &transform(); t; t = t->parent())
    if (const Canvas* c = t->gameObject().GetComponent<Canvas>(); c && !c->pressClip.empty())
      return &c->pressClip;
  return nullptr;
}

void Selectable::Press() {
  if (!IsPressable()) return;
  if (const std::string* clip = PressClip()) Sound::Play(*clip);
  OnPress();
}

void Toggle::OnPress() {
  ToggleGroup* g = group.get();
  if (isOn_ && g && !g->allowSwitchOff) return;  // the one that is on stays on
  SetIsOn(!isOn_);
}

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  if (on) {
    if (ToggleGroup* g = group.get())
      for (Toggle* other : g->Members())
        if (other != this && other->isOn_) other->SetIsOn(false);
  }
  InvokeAll(onValueChanged);
}

std::vector<Toggle*> ToggleGroup::Members() const {
  std::vector<Toggle*> out;
  for (Toggle* t : World::Current().FindObjectsOfType<Toggle>())
    if (t->group.get() == this) out.push_back(t);
  return out;
}

namespace ui {

Selectable* FindPressable(std::string_view objectName) {
  GameObject* o = World::Current().Find(objectName);
  return o ? o->GetComponent<Selectable>() : nullptr;
}

bool Click(std::string_view objectName) {
  Selectable* s = FindPressable(objectName);
  if (!s || !s->IsPressable()) return false;
  s->Press();
  return true;
}

}  // namespace ui
}  // namespace fl
