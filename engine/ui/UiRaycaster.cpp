#include "engine/ui/UiRaycaster.h"

#include "engine/core/World.h"
#include "engine/ui/Selectable.h"

namespace fl {

const UiElement* UiRaycaster::TopmostAt(const CanvasLayout& layout, Vector2 point) {
  const auto& elements = layout.elements();
  const auto& canvases = layout.canvases();
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
    if (c->worldSpace || c->label) continue;  // panels and labels are only to be looked at
    for (uint32_t i = c->first + c->count; i-- > c->first;) {
      const UiElement& e = elements[i];
      if (e.raycastTarget && (e.image || e.text) && e.Contains(point)) return &e;
    }
  }
  return nullptr;
}

Selectable* UiRaycaster::HandlerAt(const CanvasLayout& layout, Vector2 point) {
  const UiElement* hit = TopmostAt(layout, point);
  if (!hit) return nullptr;
  for (const Transform* t = &hit->object->transform(); t; t = t->parent())
    for (const auto& c : t->gameObject().components())
      if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->enabled()) return s;
  return nullptr;
}

bool UiRaycaster::PressAt(const World& world, Vector2 point, float screenWidth,
                          float screenHeight) {
  layout_.Build(world, screenWidth, screenHeight);
  Selectable* s = HandlerAt(layout_, point);
  if (!s || !s->IsPressable()) return false;
  s->Press();
  return true;
}

}  // namespace fl
