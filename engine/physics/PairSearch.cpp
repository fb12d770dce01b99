#include "engine/physics/PairSearch.h"

#include <algorithm>

#include "engine/physics/BodyProxy.h"
#include "engine/physics/ColliderProxy.h"
#include "engine/physics/ShapeBounds.h"

namespace fl {

void PairSearch::Add(btCollisionObject& object) {
  const PhysicsProxy* proxy = PhysicsProxy::Of(&object);
  Entry e{};
  e.object = &object;
  e.proxy = proxy;
  e.serial = proxy->serial;
  Bounds(e);
  // In its place by lo.z, so that the next run finds the list still in order.
  auto at = std::upper_bound(entries_.begin(), entries_.end(), e.lo.z(),
                             [](btScalar z, const Entry& x) { return z < x.lo.z(); });
  entries_.insert(at, e);
}

void PairSearch::Remove(btCollisionObject& object) {
  std::erase_if(entries_, [&object](const Entry& e) { return e.object == &object; });
}

void PairSearch::Bounds(Entry& e) {
  const btBroadphaseProxy& handle = *e.object->getBroadphaseHandle();
  e.lo = handle.m_aabbMin;
  e.hi = handle.m_aabbMax;
  e.moves = e.proxy->filter.body != nullptr;
  if (!e.proxy->filter.dynamic || e.proxy->kind != PhysicsProxy::Kind::Collider) return;
  // A trigger riding on a dynamic body: where the body is headed in this step, Bullet has put
  // in its interpolation pose (as it has for the body's own bounds).
  const auto& c = static_cast<const ColliderProxy&>(*e.proxy);
  const btRigidBody& body = *c.body->body;
  const btTransform& from = body.getWorldTransform();
  const btTransform& to = body.getInterpolationWorldTransform();
  if (to == from) return;
  const btTransform ahead = to * from.inverseTimes(e.object->getWorldTransform());
  btVector3 lo, hi;
  bullet::ShapeBounds(c.key.kind, *c.shape, ahead, lo, hi);
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                            gContactBreakingThreshold);
  e.lo.setMin(lo - threshold);
  e.hi.setMax(hi + threshold);
}

void PairSearch::Run(PairList& pairs, btDispatcher* dispatcher) {
  for (Entry& e : entries_)
    Bounds(e);
  // Insertion sort: after a step's worth of motion the list is nearly in order already.
  for (size_t i = 1; i < entries_.size(); ++i) {
    if (!(entries_[i].lo.z() < entries_[i - 1].lo.z())) continue;
    Entry e = entries_[i];
    size_t j = i;
    for (; j > 0 && e.lo.z() < entries_[j - 1].lo.z(); --j)
      entries_[j] = entries_[j - 1];
    entries_[j] = e;
  }
  found_.clear();
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    const Entry& a = entries_[i];
    const btScalar end = a.hi.z();
    for (size_t j = i + 1; j < n && entries_[j].lo.z() <= end; ++j) {
      const Entry& b = entries_[j];
      if (!(a.moves || b.moves)) continue;
      if (a.lo.x() > b.hi.x() || a.hi.x() < b.lo.x() || a.lo.y() > b.hi.y() || a.hi.y() < b.lo.y())
        continue;
      if (!a.proxy->filter.PairsWith(b.proxy->filter)) continue;
      btBroadphaseProxy* ha = a.object->getBroadphaseHandle();
      btBroadphaseProxy* hb = b.object->getBroadphaseHandle();
      if (a.serial < b.serial)
        found_.push_back({a.serial, b.serial, ha, hb});
      else
        found_.push_back({b.serial, a.serial, hb, ha});
    }
  }
  std::sort(found_.begin(), found_.end());
  pairs.Replace(found_, dispatcher);
}

}  // namespace fl
