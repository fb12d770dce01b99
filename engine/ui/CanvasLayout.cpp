#include "engine/ui/CanvasLayout.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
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

constexpr float kNearestLabel = 0.05f;  // world units ahead of the eye a label must stand
constexpr float kCoverAlpha = 0.1f;     // what the interface draws fainter than this hides nothing

// Where a point of the scene lands on the screen, in pixels from the bottom-left corner.
bool OnScreen(const glm::mat4& viewProjection, const Rect& screen, const Vector3& p, Vector2& out) {
  const glm::vec4 clip = viewProjection * glm::vec4(p, 1);
  if (clip.w <= 1e-4f) return false;
  out = (Vector2(clip.x, clip.y) / clip.w * 0.5f + 0.5f) * Vector2(screen.width, screen.height);
  return true;
}

// Whether the interface draws something there that a label must not show through.
bool Covers(const UiElement& e) {
  float a = 0;
  if (e.image) a = e.image->color.a;
  if (e.text && !e.text->text.empty()) a = std::max(a, e.text->color.a);
  return a * e.alpha >= kCoverAlpha;
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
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
                         const Transform* camera, const glm::mat4* viewProjection) {
  elements_.clear();
  const Rect screen{0, 0, screenWidth, screenHeight};
  screen_ = screen;
  Gather(world, camera);
  for (uint32_t i = 0; i < canvases_.size(); ++i) {
    UiCanvas& c = canvases_[i];
    GameObject& root = c.canvas->gameObject();
    Rect plane = screen;
    if (c.worldSpace) {
      c.scale = 1;
      c.planeToWorld = PlaneToWorld(*c.canvas, camera);
      plane = OwnRect(root);
    } else if (c.label) {
      c.planeToWorld = glm::mat4(1);
      c.hidden = !PlaceLabel(c, camera, viewProjection);
      c.first = uint32_t(elements_.size());
      c.count = 0;
      if (c.hidden) continue;
      plane = c.placed;
    } else {
      c.scale = c.canvas->ScaleFor(screenWidth, screenHeight);
      c.planeToWorld = glm::mat4(1);
    }
    c.first = uint32_t(elements_.size());
    for (Transform* child : root.transform().children())
      Visit(child->gameObject(), plane, Affine2{}, c.scale, 1, true, i);
    c.count = uint32_t(elements_.size()) - c.first;
  }
  HideCoveredLabels();
}

bool CanvasLayout::PlaceLabel(UiCanvas& label, const Transform* camera,
                              const glm::mat4* viewProjection) const {
  if (!camera || !viewProjection) return false;
  const Canvas& canvas = *label.canvas;
  if (label.depth <= kNearestLabel) return false;
  if (canvas.labelFarDistance > 0 && label.depth > canvas.labelFarDistance) return false;
  const RectTransform* rt = Enabled<RectTransform>(canvas.gameObject());
  if (!rt || rt->sizeDelta.x <= 0 || rt->sizeDelta.y <= 0) return false;
  // How tall it would look standing there as a panel: its foot and head, a canvas height apart.
  const Transform& t = canvas.transform();
  const Vector3 foot = t.position();
  const Vector3 head = foot + camera->up() * (rt->sizeDelta.y * std::abs(t.lossyScale().y));
  Vector2 at, top;
  if (!OnScreen(*viewProjection, screen_, foot, at) ||
      !OnScreen(*viewProjection, screen_, head, top))
    return false;
  const float shortSide = std::min(screen_.width, screen_.height);
  const float lowest = canvas.labelMinHeight * shortSide;
  const float highest = std::max(lowest, canvas.labelMaxHeight * shortSide);
  const float tall = std::clamp(glm::length(top - at), lowest, highest);
  label.scale = tall / rt->sizeDelta.y;
  const Vector2 extent = rt->sizeDelta * label.scale;
  Vector2 min = at - rt->pivot * extent;
  // What it names has left the view by more than the label's own size (something the camera has
  // passed): so does its name. Nearer the edge than that, it is only moved in.
  const Rect near{-extent.x, -extent.y, screen_.width + 2 * extent.x,
                  screen_.height + 2 * extent.y};
  if (!near.Contains(at)) return false;
  // Pushed back inside the screen: a label cut off at the edge reads as another word.
  min.x = std::clamp(min.x, 0.0f, std::max(0.0f, screen_.width - extent.x));
  min.y = std::clamp(min.y, 0.0f, std::max(0.0f, screen_.height - extent.y));
  label.placed = {min.x, min.y, extent.x, extent.y};
  return true;
}

void CanvasLayout::HideCoveredLabels() {
  for (UiCanvas& label : canvases_) {
    if (!label.label || label.hidden) continue;
    for (const UiCanvas& c : canvases_) {
      if (c.worldSpace || c.label) continue;
      for (uint32_t i = c.first; i < c.first + c.count && !label.hidden; ++i)
        if (Covers(elements_[i]) && Overlap(elements_[i].rect, label.placed)) label.hidden = true;
    }
  }
}

void CanvasLayout::Gather(const World& world, const Transform* camera) {
  canvases_.clear();
  worldScratch_.clear();
  labelScratch_.clear();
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
    if (camera)
      u.depth = glm::dot(o->transform().position() - camera->position(), camera->forward());
    u.label = c->renderMode == CanvasRenderMode::Label;
    u.worldSpace = !u.label;
    std::vector<UiCanvas>& list = u.label ? labelScratch_ : worldScratch_;
    u.first = uint32_t(list.size());  // scene order, to break ties below
    list.push_back(u);
  }
  // Insertion sort: stable without taking memory, and there are only ever a few screen canvases.
  for (size_t i = 1; i < canvases_.size(); ++i)
    for (size_t j = i;
         j > 0 && canvases_[j].canvas->sortingOrder < canvases_[j - 1].canvas->sortingOrder; --j)
      std::swap(canvases_[j], canvases_[j - 1]);
  // World canvases and labels far to near, so nearer ones blend over farther ones.
  const auto farFirst = [](const UiCanvas& a, const UiCanvas& b) {
    return a.depth != b.depth ? a.depth > b.depth : a.first < b.first;
  };
  std::sort(worldScratch_.begin(), worldScratch_.end(), farFirst);
  std::sort(labelScratch_.begin(), labelScratch_.end(), farFirst);
  canvases_.insert(canvases_.end(), worldScratch_.begin(), worldScratch_.end());
  canvases_.insert(canvases_.end(), labelScratch_.begin(), labelScratch_.end());
}

void CanvasLayout::Visit(GameObject& o, const Rect& parentLocal, const Affine2& parentToPlane,
                         float canvasScale, float alpha, bool raycast, uint32_t canvas) {
  if (!o.activeInHierarchy()) return;
  const RectTransform* rt = Enabled<RectTransform>(o);
  Rect local = rt ? rt->Place(parentLocal, canvasScale) : parentLocal;
  if (!canvases_[canvas].worldSpace && Enabled<SafeArea>(o)) local = SafeArea::Inside(screen_);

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
