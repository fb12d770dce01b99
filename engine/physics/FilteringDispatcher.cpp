/*
 * Runs Bullet's collision pass with two filters around it. For each overlapping pair Bullet calls
 * NearCallback, which lets only pairs of responding objects reach contact generation. Once the
 * base pass has filled the manifolds, Refine goes through their points and resolves each side to
 * its own collider, then drops the point or sets its friction and restitution. The layer matrix is
 * held by reference, so it must outlive the dispatcher.
 */
#include "engine/physics/FilteringDispatcher.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderProxy.h"
#include "engine/physics/LayerMatrix.h"

namespace fl {

namespace {
const PhysicMaterial* MaterialOf(const ColliderProxy& c) {
  // Points into the collider's own optional material, so the result is good only while that
  // material stays set. Null makes PhysicMaterial use its defaults.
  return c.owner->material ? &*c.owner->material : nullptr;
}
}  // namespace

FilteringDispatcher::FilteringDispatcher(btCollisionConfiguration* config,
                                         const LayerMatrix& layers)
    : btCollisionDispatcher(config), layers_(layers) {
  setNearCallback(&FilteringDispatcher::NearCallback);
}

void FilteringDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                       const btDispatcherInfo& info) {
  // Only the step's own contact pass comes through here; exact pair tests do not, and must not
  // lose their triggers.
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (!a->hasContactResponse() || !b->hasContactResponse()) return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

void FilteringDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairs,
                                                    const btDispatcherInfo& info,
                                                    btDispatcher* dispatcher) {
  btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
  for (int i = 0; i < getNumManifolds(); ++i)
    Refine(*getManifoldByIndexInternal(i));
}

void FilteringDispatcher::Refine(btPersistentManifold& manifold) {
  // Counts down because Bullet fills a removed slot with the last point. Going down, that point
  // has already been checked; going up, it would be skipped.
  for (int i = manifold.getNumContacts() - 1; i >= 0; --i) {
    btManifoldPoint& p = manifold.getContactPoint(i);
    const ColliderProxy* a = ColliderAt(manifold.getBody0(), p.m_index0);
    const ColliderProxy* b = ColliderAt(manifold.getBody1(), p.m_index1);
    // A side that resolves to no collider costs the point too, since it has neither layer nor
    // material.
    if (!a || !b || !layers_.Collides(a->layer, b->layer)) {
      manifold.removeContactPoint(i);
      continue;
    }
    p.m_combinedFriction = PhysicMaterial::Friction(MaterialOf(*a), MaterialOf(*b));
    p.m_combinedRestitution = PhysicMaterial::Bounciness(MaterialOf(*a), MaterialOf(*b));
  }
}

}  // namespace fl
