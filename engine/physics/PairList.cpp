#include "engine/physics/PairList.h"

#include <utility>

#include "engine/physics/PhysicsProxy.h"

namespace fl {

namespace {
btBroadphasePair MakePair(btBroadphaseProxy* a, btBroadphaseProxy* b) {
  btBroadphasePair pair;
  pair.m_pProxy0 = a;
  pair.m_pProxy1 = b;
  pair.m_algorithm = nullptr;
  pair.m_internalInfo1 = nullptr;
  return pair;
}
}  // namespace

uint64_t PairList::SerialOf(const btBroadphaseProxy& proxy) {
  return PhysicsProxy::Of(static_cast<const btCollisionObject*>(proxy.m_clientObject))->serial;
}

void PairList::Replace(const std::vector<Found>& found, btDispatcher* dispatcher) {
  // Both lists are in order: one merge keeps what stays, frees what went and adds what came.
  next_.resize(0);
  if (next_.capacity() < int(found.size())) next_.reserve(int(found.size()));
  int old = 0;
  for (const Found& f : found) {
    while (old < pairs_.size()) {
      btBroadphasePair& p = pairs_[old];
      const uint64_t a = SerialOf(*p.m_pProxy0), b = SerialOf(*p.m_pProxy1);
      if (a > f.serialA || (a == f.serialA && b >= f.serialB)) break;
      cleanOverlappingPair(p, dispatcher);
      ++old;
    }
    if (old < pairs_.size() && pairs_[old].m_pProxy0 == f.a && pairs_[old].m_pProxy1 == f.b) {
      next_.push_back(pairs_[old]);
      ++old;
    } else {
      next_.push_back(MakePair(f.a, f.b));
    }
  }
  for (; old < pairs_.size(); ++old)
    cleanOverlappingPair(pairs_[old], dispatcher);
  pairs_.copyFromArray(next_);
}

void PairList::cleanOverlappingPair(btBroadphasePair& pair, btDispatcher* dispatcher) {
  if (!pair.m_algorithm || !dispatcher) return;
  pair.m_algorithm->~btCollisionAlgorithm();
  dispatcher->freeCollisionAlgorithm(pair.m_algorithm);
  pair.m_algorithm = nullptr;
}

void PairList::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  for (int i = 0; i < pairs_.size(); ++i)
    if (pairs_[i].m_pProxy0 == proxy || pairs_[i].m_pProxy1 == proxy)
      cleanOverlappingPair(pairs_[i], dispatcher);
}

int PairList::LowerBound(uint64_t serialA, uint64_t serialB) const {
  int lo = 0, hi = pairs_.size();
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    const btBroadphasePair& p = pairs_[mid];
    const uint64_t a = SerialOf(*p.m_pProxy0), b = SerialOf(*p.m_pProxy1);
    if (a < serialA || (a == serialA && b < serialB))
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

btBroadphasePair* PairList::findPair(btBroadphaseProxy* a, btBroadphaseProxy* b) {
  uint64_t sa = SerialOf(*a), sb = SerialOf(*b);
  if (sb < sa) {
    std::swap(a, b);
    std::swap(sa, sb);
  }
  const int at = LowerBound(sa, sb);
  if (at < pairs_.size() && pairs_[at].m_pProxy0 == a && pairs_[at].m_pProxy1 == b)
    return &pairs_[at];
  return nullptr;
}

btBroadphasePair* PairList::addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) {
  if (btBroadphasePair* known = findPair(a, b)) return known;
  if (SerialOf(*b) < SerialOf(*a)) std::swap(a, b);
  const int at = LowerBound(SerialOf(*a), SerialOf(*b));
  pairs_.push_back(MakePair(a, b));
  for (int i = pairs_.size() - 1; i > at; --i)
    pairs_[i] = pairs_[i - 1];
  pairs_[at] = MakePair(a, b);
  return &pairs_[at];
}

template <class Pick>
void PairList::RemoveWhere(Pick&& remove, btDispatcher* dispatcher) {
  int kept = 0;
  for (int i = 0; i < pairs_.size(); ++i) {
    if (remove(pairs_[i])) {
      cleanOverlappingPair(pairs_[i], dispatcher);
      continue;
    }
    if (kept != i) pairs_[kept] = pairs_[i];
    ++kept;
  }
  pairs_.resize(kept);
}

void* PairList::removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b,
                                      btDispatcher* dispatcher) {
  RemoveWhere(
      [a, b](const btBroadphasePair& p) {
        return (p.m_pProxy0 == a && p.m_pProxy1 == b) || (p.m_pProxy0 == b && p.m_pProxy1 == a);
      },
      dispatcher);
  return nullptr;
}

void PairList::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                                     btDispatcher* dispatcher) {
  RemoveWhere(
      [proxy](const btBroadphasePair& p) { return p.m_pProxy0 == proxy || p.m_pProxy1 == proxy; },
      dispatcher);
}

void PairList::processAllOverlappingPairs(btOverlapCallback* callback, btDispatcher* dispatcher) {
  // A callback that answers true wants its pair gone.
  RemoveWhere([callback](btBroadphasePair& p) { return callback->processOverlap(p); }, dispatcher);
}

}  // namespace fl
