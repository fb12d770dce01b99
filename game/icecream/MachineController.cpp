#include "game/icecream/MachineController.h"

#include <cmath>

#include "engine/core/CurrentWorld.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/SplineComputer.h"
#include "engine/time/Time.h"
#include "game/base/LevelFlavours.h"
#include "game/base/SceneState.h"

FL_DEFINE_TYPE(MachineController)

using fl::Vector3;
namespace math = fl::math;

namespace {
constexpr float kScoopSize = 0.6f;
const Vector3 kScoopDrop(0, -5, 0);
constexpr float kHolderSink = 2;       // units per second
constexpr float kRopeSegment = 1.6f;   // length of one rope segment
constexpr float kCurveSeconds = 0.8f;  // the head traces the curve once per segment
constexpr float kHeadShift = 0.25f;
constexpr float kSwayRate = 5;  // radians per second
const fl::Quaternion kUpright(1, 0, 0, 0);
}  // namespace

void MachineController::Reflect(fl::TypeBuilder<MachineController>& t) {
  t.Field("movingPart", &MachineController::movingPart)
      .Field("balls", &MachineController::balls)
      .Field("softServe", &MachineController::softServe)
      .Field("syrup", &MachineController::syrup)
      .Field("movementSpeed", &MachineController::movementSpeed)
      .Field("offset", &MachineController::offset)
      .Field("range", &MachineController::range)
      .Field("spawnPoint", &MachineController::spawnPoint)
      .Field("holder", &MachineController::holder)
      .Field("piece", &MachineController::piece)
      .Field("prefab", &MachineController::prefab)
      .Field("roadPiece", &MachineController::roadPiece)
      .Field("nozzles", &MachineController::nozzles)
      .Field("separate", &MachineController::separate)
      .Field("PS", &MachineController::PS)
      .Field("a", &MachineController::a)
      .Field("b", &MachineController::b)
      .Field("c", &MachineController::c)
      .Field("d", &MachineController::d);
}

// --- start-up --------------------------------------------------------------------------------

void MachineController::Start() {
  if (PS) {
    PS->SetActive(true);
    auto* particles = PS->GetComponent<fl::ParticleSystem>();
    const LevelFlavours* flavours = gameObject().world().GetSystem<LevelFlavours>();
    // Scoops and soft serve come in two flavours that take turns from level to level.
    if (particles && flavours) {
      const int level = SceneState::level;
      if (const fl::Color* c = LevelFlavours::Pick(flavours->scoops, level); balls && c)
        particles->startColor = *c;
      if (const fl::Color* c = LevelFlavours::Pick(flavours->softServes, level); softServe && c)
        particles->startColor = *c;
    }
  }
  if ((!softServe && !syrup) || nozzles.empty()) return;
  drawers_.reserve(nozzles.size() * 2);
  for (size_t i = 0; i < nozzles.size(); ++i) {
    if (softServe) {
      StartCoroutine(ServeSoftServe(nozzles[i], int(i)));
      StartCoroutine(DrawSoftServe(nozzles[i], int(i)));
    }
    if (syrup) {
      StartCoroutine(ServeSyrup(nozzles[i], int(i)));
      StartCoroutine(DrawSoftServe(nozzles[i], int(i)));
    }
  }
}

// --- the scoop press -------------------------------------------------------------------------

void MachineController::Update() {
  if (balls) PressScoops(fl::Time::deltaTime);
}

void MachineController::PressScoops(float dt) {
  // A cone that caught the growing scoop owns it now; the press lets go of it.
  if (insBall && insBall->parent()) insBall = nullptr;
  t += dt * k * movementSpeed;
  if (k < 0 && t <= 0) k = 1;
  if (t >= 1 && k > 0) {
    k = -1;
    if (insBall) insBall->localScale = Vector3(kScoopSize);
    insBall = nullptr;
  }
  if (k > 0) {
    if (!insBall && piece && spawnPoint) {
      fl::GameObject* scoop = fl::Instantiate(*piece, spawnPoint->position(), kUpright);
      scoop->transform().localScale = Vector3(0);
      if (auto* body = scoop->GetComponent<fl::Rigidbody>()) body->velocity = kScoopDrop;
      insBall = &scoop->transform();
    }
    if (insBall) insBall->localScale = Vector3(kScoopSize * t);
  }
  if (movingPart) movingPart->localPosition.y = math::SmoothStep(range.x, range.y, t);
}

// --- ropes, sways and strands ----------------------------------------------------------------

fl::Routine MachineController::SoftServe() {
  return ServeSoftServe(spawnPoint, 0);
}

fl::Routine MachineController::ServeSoftServe(fl::Ref<fl::Transform> nozzle, int i) {
  fl::GameObject* curveNode = fl::GameObject::Find("SoftServeCurve");
  fl::Ref<fl::SplineComputer> SC =
      curveNode ? curveNode->GetComponent<fl::SplineComputer>() : nullptr;
  if (!piece || !holder || !nozzle) co_return;
  fl::Ref<fl::Transform> lastPiece =
      &fl::Instantiate(*piece, nozzle->position(), kUpright, holder.get())->transform();
  int n = 1;
  float sinceSegment = 0;
  while (holder) {
    const float dt = fl::Time::deltaTime;
    // The first nozzle's rope sinks the holder for all of them, and sways the head.
    if (i == 0) holder->Translate(-holder->up() * kHolderSink * dt);
    sinceSegment += dt;
    if (i == 0 && SC && movingPart) {
      const Vector3 onCurve = SC->EvaluatePosition(sinceSegment / kCurveSeconds);
      const Vector3 local = SC->transform().InverseTransformPoint(onCurve);
      movingPart->localPosition.x = k * local.x - kHeadShift;
    }
    if (holder->localPosition.y < -kRopeSegment * float(n)) {
      const Vector3 from = lastPiece ? lastPiece->position()
                           : nozzle  ? nozzle->position()
                                     : Vector3(0);
      fl::Transform& segment =
          fl::Instantiate(*piece, from + Vector3(0, kRopeSegment, 0), kUpright, holder.get())
              ->transform();
      // Each segment mirrors the one before, so the rope twists as it comes out.
      if (lastPiece) segment.localScale = lastPiece->localScale * Vector3(-1, 1, 1);
      lastPiece = &segment;
      sinceSegment = 0;
      n += 1;
      k = -k;
    }
    co_await fl::NextFrame();
  }
}

fl::Routine MachineController::ServeSyrup(fl::Ref<fl::Transform> nozzle, int i) {
  if (!nozzle) co_return;
  const float startX = nozzle->localPosition.x;
  float angle = 0;
  while (nozzle) {
    angle += kSwayRate * fl::Time::deltaTime;
    if (i == 0) {
      if (movingPart) movingPart->localPosition.x = kHeadShift * std::sin(angle) - kHeadShift;
      if (PS) PS->transform().localPosition.x = -kHeadShift * std::sin(angle + d);
    }
    nozzle->localPosition.x = startX + a * std::sin(angle + b / c);
    co_await fl::NextFrame();
  }
}

fl::Routine MachineController::DrawSoftServe(fl::Ref<fl::Transform> nozzle, int i) {
  drawers_.push_back(std::make_unique<StrandDrawer>(*this, nozzle, i));
  StrandDrawer* drawer = drawers_.back().get();
  while (true) {
    drawer->Step(fl::Time::deltaTime);
    co_await fl::NextFrame();
  }
}
