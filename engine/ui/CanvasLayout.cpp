#include "engine/ui/CanvasLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace fl {

namespace {
template <class T>
const T* Enabled(const GameObject& o) {
  const T* c = o.GetComponent<T>();
  return c && c->enabled() ? c : nullptr;
}
}  // namespace

void CanvasLayout::Build(const World& world, float screenWidth, float screenHeight) {
  elements_.clear();
  canvases_.clear();
  for (const auto& o : world.objects())
    if (o && !o->transform().parent() && o->activeInHierarchy())
      if (const Canvas* c = Enabled<Canvas>(*o)) canvases_.push_back(c);
  // Insertion sort: stable without taking memory, and there are only ever a few canvases.
  for (size_t i = 1; i < canvases_.size(); ++i)
    for (size_t j = i; j > 0 && canvases_[j]->sortingOrder < canvases_[j - 1]->sortingOrder; --j)
      std::swap(canvases_[j], canvases_[j - 1]);
  const Rect screen{0, 0, screenWidth, screenHeight};
  for (const Canvas* c : canvases_) {
    GameObject& root = c->gameObject();
    const float scale = c->ScaleFor(screenWidth, screenHeight);
    for (Transform* child : root.transform().children())
      Visit(child->gameObject(), screen, Mapping{}, scale, 1, true);
  }
}

void CanvasLayout::Visit(GameObject& o, const Rect& parentLayout, const Mapping& parentMapping,
                         float canvasScale, float alpha, bool raycast) {
  if (!o.activeInHierarchy()) return;
  const RectTransform* rt = Enabled<RectTransform>(o);
  const Rect layout = rt ? rt->Place(parentLayout, canvasScale) : parentLayout;

  // The object's own scale shrinks or grows it (and everything inside) about its pivot.
  const Vector2 pivotFraction = rt ? rt->pivot : Vector2(0.5f);
  const Vector2 pivot = layout.min() + pivotFraction * Vector2(layout.width, layout.height);
  const Vector2 s(o.transform().localScale.x, o.transform().localScale.y);
  Mapping mapping;
  mapping.scale = parentMapping.scale * s;
  mapping.offset = parentMapping.Apply(pivot - pivot * s);

  if (const CanvasGroup* g = Enabled<CanvasGroup>(o)) {
    alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
    raycast = g->ignoreParentGroups ? g->blocksRaycasts : raycast && g->blocksRaycasts;
  }

  const Vector2 a = mapping.Apply(layout.min());
  const Vector2 b = mapping.Apply(layout.max());
  UiElement e;
  e.object = &o;
  e.rect = {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
  e.alpha = std::clamp(alpha, 0.0f, 1.0f);
  e.scale = canvasScale * std::abs(mapping.scale.y);
  e.raycastTarget = raycast;
  e.image = Enabled<Image>(o);
  e.text = Enabled<Text>(o);
  elements_.push_back(e);

  for (Transform* child : o.transform().children())
    Visit(child->gameObject(), layout, mapping, canvasScale, alpha, raycast);
}

const UiElement* CanvasLayout::Find(const GameObject& object) const {
  for (const UiElement& e : elements_)
    if (e.object == &object) return &e;
  return nullptr;
}

}  // namespace fl
