#pragma once
// A sales stand beside the track: units that touch its intake leave the column (the unit pays
// its price into the level's reward) and ride away on the stand's belt until they are removed.
#include "engine/core/Behaviour.h"
#include "engine/graphics/MeshRenderer.h"

class Seller : public fl::Behaviour {
  FL_TYPE(Seller, fl::Behaviour)
 public:
  fl::Ref<fl::MeshRenderer> MR;   // the belt surface whose texture scrolls
  fl::Ref<fl::Transform> holder;  // carries the units; moves along its own x axis

  void Start() override;
  void Update() override;
  // Lays a sold unit on the belt, spaced from the one before it, and removes it 0.85 s later.
  void Add(fl::GameObject* s);

  static void Reflect(fl::TypeBuilder<Seller>& t) {
    t.Field("MR", &Seller::MR).Field("holder", &Seller::holder);
  }

 private:
  fl::Ref<fl::Transform> lastObj;
};
