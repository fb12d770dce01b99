#include "engine/ui/CanvasLayout.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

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

// Only the turn about z counts in the interface; it is all a dial's pointer has.
float TurnAboutZ(const Quaternion& q) {
  if (q == Quaternion(1, 0, 0, 0)) return 0;
  return math::EulerAngles(q).z;
}

// A canvas inside another one is just an element of the outer one.
bool InsideACanvas(const GameObject& o) {
  for (const Transform* t = o.transform().parent(); t; t = t->parent())
    if (Enabled<Canvas>(t->gameObject())) return true;
  return false;
}

glm::mat4 PlaneToWorld(const Canvas& c, const Transform* camera) {
  const Transform& t = c.transform();
  if (!c.faceCamera || !camera) return t.localToWorldMatrix();
  // Upright on the screen and parallel to it, so a label reads the same anywhere in the view.
  return glm::translate(glm::mat4(1), t.position()) * glm::mat4_cast(camera->rotation()) *
         glm::scale(glm::mat4(1), t.lossyScale());
}

// A world canvas's own rectangle: its size around its pivot at the origin of its plane. Without
// a RectTransform it is a point, and only elements with a size of their own show around it.
Rect OwnRect(const GameObject& o) {
  const RectTransform* rt = Enabled<RectTransform>(o);
  if (!rt) return {};
  const Vector2 min = -rt->pivot * rt->sizeDelta;
  return {min.x, min.y, rt->sizeDelta.x, rt->sizeDelta.y};
}

}  // namespace

bool UiElement::Contains(Vector2 planePoint) const {
  if (toPlane.Determinant() == 0) return false;
  return local.Contains(fromPlane.Apply(planePoint));
}

void CanvasLayout::Build(const World& world, float screenWidth, float screenHeight,
                         const Transform* camera) {
  elements_.clear();
  Gather(world, camera);
  const Rect screen{0, 0, screenWidth, screenHeight};
  for (uint32_t i = 0; i < canvases_.size(); ++i) {
    UiCanvas& c = canvases_[i];
    GameObject& root = c.canvas->gameObject();
    Rect plane = screen;
    if (c.worldSpace) {
      c.scale = 1;
      c.planeToWorld = PlaneToWorld(*c.canvas, camera);
      plane = OwnRect(root);
    } else {
      c.scale = c.canvas->ScaleFor(screenWidth, screenHeight);
      c.planeToWorld = glm::mat4(1);
    }
    c.first = uint32_t(elements_.size());
    for (Transform* child : root.transform().children())
      Visit(child->gameObject(), plane, Affine2{}, c.scale, 1, true, i);
    c.count = uint32_t(elements_.size()) - c.first;
  }
}

void CanvasLayout::Gather(const World& world, const Transform* camera) {
  canvases_.clear();
  worldScratch_.clear();
  for (const auto& o : world.objects()) {
    if (!o || !o->activeInHierarchy()) continue;
    const Canvas* c = Enabled<Canvas>(*o);
    if (!c) continue;
    UiCanvas u;
    u.canvas = c;
    if (c->renderMode == CanvasRenderMode::Screen) {
      if (!o->transform().parent()) canvases_.push_back(u);
      continue;
    }
    if (InsideACanvas(*o)) continue;
    u.worldSpace = true;
    if (camera)
      u.depth = glm::dot(o->transform().position() - camera->position(), camera->forward());
    u.first = uint32_t(worldScratch_.size());  // scene order, to break ties below
    worldScratch_.push_back(u);
  }
  // Insertion sort: stable without taking memory, and there are only ever a few screen canvases.
  for (size_t i = 1; i < canvases_.size(); ++i)
    for (size_t j = i;
         j > 0 && canvases_[j].canvas->sortingOrder < canvases_[j - 1].canvas->sortingOrder; --j)
      std::swap(canvases_[j], canvases_[j - 1]);
  // World canvases far to near, so nearer panels blend over farther ones.
  std::sort(worldScratch_.begin(), worldScratch_.end(), [](const UiCanvas& a, const UiCanvas& b) {
    return a.depth != b.depth ? a.depth > b.depth : a.first < b.first;
  });
  canvases_.insert(canvases_.end(), worldScratch_.begin(), worldScratch_.end());
}

void CanvasLayout::Visit(GameObject& o, const Rect& parentLocal, const Affine2& parentToPlane,
                         float canvasScale, float alpha, bool raycast, uint32_t canvas) {
  if (!o.activeInHierarchy()) return;
  const RectTransform* rt = Enabled<RectTransform>(o);
  const Rect local = rt ? rt->Place(parentLocal, canvasScale) : parentLocal;

  // The object's own turn and scale move it (and everything inside it) about its pivot.
  const Vector2 pivotFraction = rt ? rt->pivot : Vector2(0.5f);
  const Vector2 pivot = local.min() + pivotFraction * Vector2(local.width, local.height);
  const Transform& t = o.transform();
  const Affine2 toPlane = parentToPlane * Affine2::About(pivot, TurnAboutZ(t.localRotation),
                                                         {t.localScale.x, t.localScale.y});

  if (const CanvasGroup* g = Enabled<CanvasGroup>(o)) {
    alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
    raycast = g->ignoreParentGroups ? g->blocksRaycasts : raycast && g->blocksRaycasts;
  }

  UiElement e;
  e.object = &o;
  e.local = local;
  e.toPlane = toPlane;
  e.fromPlane = toPlane.Inverse();
  e.rect = toPlane.Bounds(local);
  e.alpha = std::clamp(alpha, 0.0f, 1.0f);
  e.scale = canvasScale * glm::length(toPlane.y);
  e.raycastTarget = raycast;
  e.canvas = canvas;
  e.image = Enabled<Image>(o);
  e.text = Enabled<Text>(o);
  elements_.push_back(e);

  for (Transform* child : o.transform().children())
    Visit(child->gameObject(), local, toPlane, canvasScale, alpha, raycast, canvas);
}

const UiElement* CanvasLayout::Find(const GameObject& object) const {
  for (const UiElement& e : elements_)
    if (e.object == &object) return &e;
  return nullptr;
}

Vector3 CanvasLayout::WorldPoint(const UiElement& element, Vector2 localPoint) const {
  const Vector2 p = element.toPlane.Apply(localPoint);
  return Vector3(canvases_[element.canvas].planeToWorld * glm::vec4(p, 0, 1));
}

}  // namespace fl
