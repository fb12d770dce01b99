#pragma once
// Builds small interfaces in code: a canvas at the reference resolution with elements placed
// by anchors, as content would place them.
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace fl::testing {

// Counts presses of the buttons it is bound to.
class PressCounter : public Behaviour {
  FL_TYPE(PressCounter, Behaviour)
 public:
  int presses = 0;
  void Pressed() { ++presses; }
  static void Reflect(TypeBuilder<PressCounter>& t) {
    t.Operation("Pressed", &PressCounter::Pressed);
  }
};

class UiFixture {
 public:
  UiFixture() {
    canvasObject = world.CreateObject("Canvas");
    canvasObject->AddComponent<Canvas>();
    counter = world.CreateObject("Counter")->AddComponent<PressCounter>();
  }

  // An element at a fixed size: anchored at `anchor`, centred there plus `offset`.
  GameObject* Element(const char* name, Transform* parent, Vector2 anchor, Vector2 size,
                      Vector2 offset = {0, 0}) {
    GameObject* o = world.CreateObject(name, parent ? parent : &canvasObject->transform());
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->sizeDelta = size;
    rt->anchoredPosition = offset;
    return o;
  }
  Button* MakeButton(GameObject* o) {
    o->AddComponent<Image>();
    auto* b = o->AddComponent<Button>();
    PersistentCall c;
    c.target = counter;
    c.method = "Pressed";
    c.call = [](Object& target) { static_cast<PressCounter&>(target).Pressed(); };
    b->onClick.push_back(c);
    return b;
  }

  World world;
  GameObject* canvasObject;
  PressCounter* counter;
};

}  // namespace fl::testing
