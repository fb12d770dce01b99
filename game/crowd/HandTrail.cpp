#include "game/crowd/HandTrail.h"

#include <algorithm>

#include "engine/graphics/MeshRenderer.h"
#include "engine/time/Time.h"

FL_DEFINE_TYPE(HandTrail)

using fl::Vector3;

void HandTrail::Reflect(fl::TypeBuilder<HandTrail>& t) {
  t.Field("hand", &HandTrail::hand)
      .Field("offset", &HandTrail::offset)
      .Field("seconds", &HandTrail::seconds)
      .Field("width", &HandTrail::width)
      .Field("spacing", &HandTrail::spacing);
}

void HandTrail::Start() {
  if (auto* r = GetComponent<fl::MeshRenderer>()) r->SetMesh(mesh_);
  // Room for the longest trail once, so no frame allocates.
  mesh_->vertices.reserve(2 * (kMaxPoints + 1));
  mesh_->indices.reserve(6 * kMaxPoints);
}

Vector3 HandTrail::Point(size_t i) const {
  if (live_) {
    if (i == 0) return head_;
    --i;
  }
  return Stored(i).at;
}

void HandTrail::Lay(const Vector3& at) {
  newest_ = (newest_ + 1) % kMaxPoints;
  laid_[newest_] = {at, 0};
  count_ = std::min(count_ + 1, kMaxPoints);
}

void HandTrail::LateUpdate() {
  // On the game's clock, as the hand runs: a pause holds the trail where it is.
  const float dt = fl::Time::deltaTime;
  for (size_t i = 0; i < count_; ++i)
    laid_[(newest_ + kMaxPoints - i) % kMaxPoints].age += dt;
  while (count_ > 0 && Stored(count_ - 1).age >= seconds)
    --count_;
  const fl::GameObject* h = hand.get();
  live_ = h && h->activeInHierarchy();
  if (live_) {
    head_ = h->transform().position() + offset;
    const float step = std::max(spacing, 1e-3f);
    if (count_ == 0 || glm::distance(head_, Stored(0).at) >= step) Lay(head_);
    // The point just laid is where the hand is: the trail leads from there.
    if (Stored(0).at == head_) live_ = false;
  }
  Rebuild();
}

void HandTrail::Rebuild() {
  fl::Mesh& m = *mesh_;
  const size_t n = pointCount();
  if (n < 2) {
    if (!m.vertices.empty()) m.Clear();
    return;
  }
  // The object stands at the hand's end of the trail, so it is sorted among what is near it.
  const Vector3 origin = Point(0);
  transform().SetPosition(origin);
  m.vertices.clear();
  m.indices.clear();
  const Vector3 up(0, 1, 0);
  for (size_t i = 0; i < n; ++i) {
    const float age = live_ ? (i == 0 ? 0 : Stored(i - 1).age) : Stored(i).age;
    // Across the way the trail runs here, level with the track.
    Vector3 along = Point(i == 0 ? 0 : i - 1) - Point(std::min(i + 1, n - 1));
    along.y = 0;
    const float length = glm::length(along);
    const Vector3 side = length > 1e-5f ? glm::cross(up, along / length) : Vector3(1, 0, 0);
    const float half = 0.5f * width * std::max(0.0f, 1 - age / std::max(seconds, 1e-3f));
    const Vector3 p = Point(i) - origin;
    const float v = float(i) / float(n - 1);
    m.AddVertex(p - side * half, up, {0, v});
    m.AddVertex(p + side * half, up, {1, v});
    if (i > 0) {
      const auto a = uint32_t(2 * (i - 1));
      m.AddQuad(a, a + 1, a + 3, a + 2);
    }
  }
  m.MarkChanged();
}
