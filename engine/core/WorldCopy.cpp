#include "engine/core/WorldCopy.h"

#include "engine/core/RemapTable.h"
#include "engine/core/World.h"

namespace fl {

namespace {
// Every field of `type`, its bases' first, as TypeInfo::ForEachField walks them, without a
// std::function call per field: a copy walks every field of every component it copies.
template <class Fn>
void EachField(const TypeInfo& type, Fn&& fn) {
  if (type.base) EachField(*type.base, fn);
  for (const FieldInfo& f : type.fields)
    fn(f);
}

// Objects and components in `o`'s hierarchy: the entries a copy of it adds to its remap table.
size_t CopiedCount(const GameObject& o) {
  size_t n = 1 + o.components().size();
  for (const Transform* child : o.transform().children())
    n += CopiedCount(child->gameObject());
  return n;
}

void RemapTree(GameObject& o, const RemapTable& map) {
  for (const auto& c : o.components())
    EachField(c->Type(), [&](const FieldInfo& f) {
      if (f.remap) f.remap(*c, map);
    });
  for (Transform* child : o.transform().children())
    RemapTree(child->gameObject(), map);
}
}  // namespace

GameObject* WorldCopy::Instance(World& world, const GameObject& original, Transform* parent,
                                const Pose* pose) {
  GameObject* copy = nullptr;
  world.Build([&] {
    RemapTable map;
    copy = Hierarchy(world, original, parent, false, map);
    RemapTree(*copy, map);
    // Placed before its handlers wake, so Awake already sees where it stands.
    if (pose) copy->transform().SetPositionAndRotation(pose->position, pose->rotation);
  });
  return copy;
}

GameObject* WorldCopy::Hierarchy(World& world, const GameObject& original, Transform* parent,
                                 bool asAsset, RemapTable& map) {
  map.Reserve(map.size() + CopiedCount(original));
  return Tree(world, original, parent, asAsset, map);
}

GameObject* WorldCopy::Tree(World& world, const GameObject& src, Transform* parent, bool asAsset,
                            RemapTable& map) {
  // The lists get their length at once rather than growing through every size to it.
  GameObject& dst = *world.Create(src.name, parent, asAsset, src.components().size());
  dst.transform().children_.reserve(src.transform().children().size());
  dst.layer = src.layer;
  map[src.id()] = dst.id();
  for (const auto& c : src.components()) {
    Component* nc =
        &c->Type() == &Transform::StaticType() ? &dst.transform() : dst.AddComponent(c->Type());
    if (!nc) continue;
    EachField(c->Type(), [&](const FieldInfo& f) { f.copy(*c, *nc); });
    map[c->id()] = nc->id();
  }
  // Where no handler can see it (a build holds them back; assets run none), an inactive copy is
  // made inactive before its children, which are then made inactive as they come rather than
  // walked again afterwards. Otherwise the children are awake before it goes inactive, as they
  // would be if it were built by hand.
  const bool unseen = asAsset || world.building_ > 0;
  if (unseen) dst.SetActive(src.activeSelf());
  for (Transform* child : src.transform().children())
    Tree(world, child->gameObject(), &dst.transform(), asAsset, map);
  if (!unseen) dst.SetActive(src.activeSelf());
  return &dst;
}

}  // namespace fl
