#pragma once
// An archer's arrow. It flies a scripted arc from where it was spawned to a point half a unit
// above its target (the content's height curve added to a straight path), facing where it goes;
// when the arc ends or the target is gone it is handed to physics and flies on with its last
// speed until it hits something or expires. Hitting an enemy or the boss deals the shooter's
// damage; a kill of its target makes the shooter pick a new one. Hitting the ground leaves it
// stuck there. Its tip points along its local -up.
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/physics/Rigidbody.h"

class SoldierController;

class Arrow : public fl::Behaviour {
  FL_TYPE(Arrow, fl::Behaviour)
 public:
  int damage = 5;
  fl::Ref<fl::GameObject> target;
  fl::AnimationCurve AC;  // extra height over the flight, at progress 0..1
  fl::Ref<SoldierController> SC;

  static constexpr float kLifeAfterRelease = 3;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(fl::Collider& other) override;

  // Read-only views for tests.
  bool released() const { return isFree; }
  float progress() const { return timer; }
  fl::Vector3 endOffset() const { return rnd; }

  static void Reflect(fl::TypeBuilder<Arrow>& t) {
    t.Field("damage", &Arrow::damage)
        .Field("target", &Arrow::target)
        .Field("AC", &Arrow::AC)
        .Field("SC", &Arrow::SC);
  }

 private:
  void Release();
  void PointAlong(const fl::Vector3& travel);
  // Takes `damage` off an enemy or the boss; true when that killed it.
  bool Hurt(fl::GameObject& o);
  fl::Rigidbody* body() const;

  fl::Vector3 startPos{0, 0, 0};
  float timer = 0;
  fl::Vector3 prevPos{0, 0, 0};
  fl::Vector3 rnd{0, 0, 0};
  fl::Vector3 velocityFrame{0, 0, 0};
  bool isFree = false;
  bool spent = false;  // it has hit an opponent and goes at the end of the frame
};
