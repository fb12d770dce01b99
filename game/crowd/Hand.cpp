#include "game/crowd/Hand.h"

#include "engine/core/CurrentWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/base/GameLayers.h"
#include "game/crowd/LookAtCam.h"
#include "game/crowd/PlayerController.h"

FL_DEFINE_TYPE(Hand)
FL_DEFINE_TYPE(LookAtCam)

void Hand::Start() {
  PC = fl::FindObjectOfType<PlayerController>();
}

void Hand::OnTriggerEnter(fl::Collider& other) {
  const int layer = other.gameObject().layer;
  const GameLayers& layers = GameLayers::Get();
  fl::Rigidbody* body = other.attachedRigidbody();
  if (layer == layers.unit && body && body->isKinematic && PC) PC->AddSoldier(&body->gameObject());
  if (layer == layers.endOfRun && PC) PC->BeginEnding();
}

void LookAtCam::Start() {
  PC = fl::FindObjectOfType<PlayerController>();
}

void LookAtCam::Update() {
  if (!PC || PC->soldiers.empty() || !PC->soldiers[0]) return;
  fl::Transform& leader = PC->soldiers[0]->transform();
  transform().SetParent(&leader, true);
  transform().SetPosition(leader.position() + fl::Vector3(1, 0.375f, 0));
}
