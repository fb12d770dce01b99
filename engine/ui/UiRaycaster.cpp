#include "engine/ui/UiRaycaster.h"

#include "engine/core/World.h"
#include "engine/ui/Selectable.h"

namespace fl {

const UiElement* UiRaycaster::TopmostAt(const CanvasLayout& layout, Vector2 point) {
  const auto& elements = layout.elements();
  for (auto it = elements.rbegin(); it != elements.rend(); ++it)
    if (it->raycastTarget && (it->image || it->text) && it->rect.Contains(point)) return &*it;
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
