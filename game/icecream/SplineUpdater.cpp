#include "game/icecream/SplineUpdater.h"

#include <algorithm>

#include "engine/core/CurrentWorld.h"
#include "engine/time/Time.h"
#include "game/base/Column.h"
#include "game/icecream/IceCreamController.h"

FL_DEFINE_TYPE(SplineUpdater)

namespace {
constexpr float kThread = 0.01f;        // the size of a strand's ends: it tapers to a thread
constexpr float kSamplesPerPiece = 60;  // spline samples drawn by one segment of the mesh
constexpr float kPieceLinger = 0.1f;    // a frozen piece keeps its spline parts this long

IceCreamController* UnitOn(fl::Transform* node) {
  return node ? node->root()->gameObject().GetComponent<IceCreamController>() : nullptr;
}

bool Lists(const std::vector<fl::Ref<fl::GameObject>>& list, const fl::GameObject* o) {
  return std::any_of(list.begin(), list.end(), [o](const auto& r) { return r.get() == o; });
}
}  // namespace

// --- every frame -----------------------------------------------------------------------------

void SplineUpdater::Setup() {
  fl::Transform& t = transform();
  t.Translate(t.forward() * fl::Time::deltaTime * Column::movementSpeed);
  if (!SC) SC = GetComponent<fl::SplineComputer>();
  if (!SM) SM = GetComponent<fl::SplineMesh>();
  DropVanishedCones();

  points.resize(transforms.size());  // the storage stays once the strand has been this long
  for (size_t j = 0; j < transforms.size(); ++j)
    points[j] = {transforms[j]->TransformPoint(localPos[j]), 1};
  if (!points.empty()) {
    points.front().size = kThread;
    points.back().size = kThread;
  }
  if (SC) {
    SC->SetPoints(points, fl::SplineSpace::World);
    if (SM)
      SM->GetChannel(0).count = fl::math::CeilToInt(float(SC->sampleCount()) / kSamplesPerPiece);
  }
  if (transforms.empty()) fl::Destroy(&gameObject());
}

void SplineUpdater::DropVanishedCones() {
  // A cone removed without letting go of the strand leaves nothing for its points to follow.
  size_t kept = 0;
  for (size_t j = 0; j < transforms.size(); ++j) {
    if (!transforms[j]) continue;
    transforms[kept] = transforms[j];
    localPos[kept] = localPos[j];
    ++kept;
  }
  transforms.resize(kept);
  localPos.resize(kept);
}

void SplineUpdater::Reverse() {
  if (reversed) return;
  reversed = true;
  std::reverse(localPos.begin(), localPos.end());
  std::reverse(transforms.begin(), transforms.end());
}

// --- cuts ------------------------------------------------------------------------------------

SplineUpdater* SplineUpdater::MakeTail(const fl::Vector3& position,
                                       const fl::Quaternion& rotation) const {
  if (!prefab) return nullptr;
  fl::GameObject* copy = fl::Instantiate(*prefab, position, rotation);
  auto* tail = copy->GetComponent<SplineUpdater>();
  if (!tail) tail = copy->AddComponent<SplineUpdater>();
  tail->localPos = localPos;
  tail->transforms = transforms;
  tail->reversed = reversed;
  tail->prefab = prefab;
  return tail;
}

void SplineUpdater::EraseAt(size_t j) {
  localPos.erase(localPos.begin() + long(j));
  transforms.erase(transforms.begin() + long(j));
}

int SplineUpdater::TrimTo(const fl::Transform* obj) {
  while (!transforms.empty() && transforms.back().get() != obj)
    EraseAt(transforms.size() - 1);
  return int(transforms.size()) - 1;
}

bool SplineUpdater::HasPointsOn(const fl::Transform* obj) const {
  return std::any_of(transforms.begin(), transforms.end(),
                     [obj](const auto& r) { return r.get() == obj; });
}

void SplineUpdater::GiveBeyond(int k, SplineUpdater& tail) const {
  fl::GameObject* self = &gameObject();
  fl::GameObject* next = &tail.gameObject();
  for (int j = int(tail.transforms.size()) - 1; j >= 0; --j) {
    if (j <= k) {
      tail.EraseAt(size_t(j));
      continue;
    }
    fl::Transform* node = tail.transforms[size_t(j)].get();
    IceCreamController* unit = UnitOn(node);
    if (!unit) continue;
    auto it = std::find_if(unit->splines.begin(), unit->splines.end(),
                           [self](const auto& r) { return r.get() == self; });
    if (it == unit->splines.end()) continue;
    // A cone with points on both sides of the cut stays under both strands, so that its own
    // cut later reaches every point it carries.
    if (!HasPointsOn(node))
      *it = next;
    else if (!Lists(unit->splines, next))
      unit->splines.push_back(next);
  }
}

void SplineUpdater::RemoveObj(fl::Transform* obj) {
  if (transforms.empty() || !obj) return;
  if (transforms.back().get() == obj) {
    for (size_t j = transforms.size(); j-- > 0;)
      if (transforms[j].get() == obj) EraseAt(j);
    return;
  }
  SplineUpdater* tail = MakeTail(transform().position(), transform().rotation());
  const int k = TrimTo(obj);
  RemoveObj(obj);
  if (tail) GiveBeyond(k, *tail);
}

void SplineUpdater::SeparateObj(fl::Transform* obj) {
  if (transforms.empty() || !obj) return;
  if (transforms.back().get() != obj) {
    SplineUpdater* tail = MakeTail(transform().position(), transform().rotation());
    const int k = TrimTo(obj);
    SeparateObj(obj);
    if (tail) GiveBeyond(k, *tail);
    return;
  }
  SplineUpdater* piece = MakeTail(obj->position(), obj->rotation());
  RemoveObj(obj);
  if (!piece) return;
  fl::GameObject* self = &gameObject();
  for (size_t j = piece->transforms.size(); j-- > 0;) {
    if (piece->transforms[j].get() != obj) {
      piece->EraseAt(j);
      continue;
    }
    if (IceCreamController* unit = UnitOn(obj))
      for (auto& strand : unit->splines)
        if (strand.get() == self) strand = &piece->gameObject();
  }
  piece->transform().SetParent(obj, true);
  piece->Setup();
  // The piece is left as the mesh it has now, riding on its cone.
  fl::Destroy(piece);
  fl::Destroy(piece->SC.get(), kPieceLinger);
  fl::Destroy(piece->SM.get(), kPieceLinger);
}
