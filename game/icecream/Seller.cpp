#include "game/icecream/Seller.h"

#include "engine/core/CurrentWorld.h"
#include "engine/core/Material.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"

FL_DEFINE_TYPE(Seller)

namespace {
constexpr float kBeltSpeed = 6;
constexpr float kSpacing = 0.5f;
constexpr float kRemoveAfter = 0.85f;
}  // namespace

void Seller::Start() {
  lastObj = holder;
}

void Seller::Update() {
  if (MR && MR->material) MR->material->textureOffset = {0, kBeltSpeed * fl::Time::time};
  if (holder) holder->Translate(holder->right() * kBeltSpeed * fl::Time::deltaTime);
}

void Seller::Add(fl::GameObject* s) {
  if (!s || !holder) return;
  fl::Transform& t = s->transform();
  t.SetParent(holder.get(), true);
  const fl::Vector3 p = t.position();
  float x = p.x;
  const bool mirrored = transform().lossyScale().x < 0;
  if (lastObj) {
    const float last = lastObj->position().x;
    if (!mirrored && last - x <= kSpacing) x = last - kSpacing;
    if (mirrored && last - x >= -kSpacing) x = last + kSpacing;
  }
  t.SetPosition({x, p.y + 0.1f, transform().position().z});
  std::vector<fl::Collider*> colliders;
  s->GetComponentsInChildren(colliders, true);
  for (fl::Collider* c : colliders)
    fl::Destroy(c);
  lastObj = &t;
  fl::Destroy(s, kRemoveAfter);
}
