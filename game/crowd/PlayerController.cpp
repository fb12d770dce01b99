#include "game/crowd/PlayerController.h"

#include <algorithm>

#include "engine/audio/Sound.h"
#include "engine/core/Camera.h"
#include "engine/core/CurrentWorld.h"
#include "engine/core/Log.h"
#include "engine/device/Haptics.h"
#include "engine/input/Input.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "game/base/GameLayers.h"
#include "game/base/LevelSignals.h"
#include "game/base/SceneState.h"
#include "game/icecream/IceCreamController.h"

FL_DEFINE_TYPE(PlayerController)

using fl::Vector3;
namespace math = fl::math;

namespace {
constexpr float kEndingSpeed = 8;
constexpr int kReviveUnits = 10;

// `m` times the system's own burst, where a fighter went down. The systems simulate in the
// world, so moving them leaves earlier bursts where they were.
void Burst(fl::ParticleSystem* ps, const Vector3& pos, int m) {
  if (!ps) return;
  ps->transform().SetPosition(pos);
  ps->Emit(ps->burstCount * std::max(m, 1));
}
}  // namespace

void PlayerController::Reflect(fl::TypeBuilder<PlayerController>& t) {
  t.Field("angledCam", &PlayerController::angledCam)
      .Field("deathPS", &PlayerController::deathPS)
      .Field("splashPS", &PlayerController::splashPS)
      .Field("deathEnemyPS", &PlayerController::deathEnemyPS)
      .Field("splashEnemyPS", &PlayerController::splashEnemyPS)
      .Field("unitPrefab", &PlayerController::unitPrefab)
      .Field("priceText", &PlayerController::priceText)
      .Operation("Revive", &PlayerController::Revive);
}

// --- start-up --------------------------------------------------------------------------------

void PlayerController::Start() {
  speed = movementSpeed;
  AddSoldier(fl::GameObject::Find("Hand"));
  AddSoldier(fl::GameObject::Find("FirstUnit"));
  StartCoroutine(LevelEndCheck());
  fl::Camera* cam = fl::Camera::main();
  if (angledCam && cam && !soldiers.empty() && soldiers[0]) {
    cam->fieldOfView = 55;
    PlaceAngledCamera(cam->transform(), soldiers[0]->transform().position());
  }
}

void PlayerController::PlaceAngledCamera(fl::Transform& cam, const Vector3& leader) {
  cam.localRotation = math::Euler(27, -10, 0);
  Vector3 p = cam.position();
  cam.SetPosition({p.x, leader.y + 5.5f, leader.z - 5});
  p = cam.position();
  cam.SetPosition({leader.x + 1.75f, p.y, p.z});
}

// --- every frame -----------------------------------------------------------------------------

void PlayerController::Update() {
  if (!SceneState::levelActive) return;
  const float dt = fl::Time::deltaTime;
  if (!battleSoldiers.empty()) UpdateTempo();
  if (fl::Input::GetMouseButtonDown(0)) mousePos = fl::Input::mousePosition();
  Steer(dt);
  // The column always holds its leader (the hand, which nothing removes): the camera follows it,
  // battle or not.
  if (!soldiers.empty()) MoveColumn(dt);
  EasePitch(dt);
}

void PlayerController::UpdateTempo() {
  timeBetweenTapsC += 1;
  timeBetweenTaps = std::min(std::max(timeBetweenTaps, timeBetweenTapsC), 60);
  if (fl::Input::GetMouseButtonDown(0)) {
    tapped = true;
    if (timeBetweenTapsC > 59)
      timeBetweenTaps = 60;
    else if (timeBetweenTapsC < 31)
      timeBetweenTaps = 30;
    else
      timeBetweenTaps =
          math::RoundToInt(math::Lerp(float(timeBetweenTaps), float(timeBetweenTapsC), 0.25f));
    timeBetweenTapsC = 0;
  }
  fl::Time::timeScale = math::Lerp(fl::Time::timeScale, 60.0f / float(timeBetweenTaps), 0.5f);
}

void PlayerController::Steer(float dt) {
  if (startedEnding) {
    xShift = math::Lerp(xShift, 0, dt * 4);
    return;
  }
  if (!fl::Input::GetMouseButton(0)) return;
  const Vector3 pointer = fl::Input::mousePosition();
  const float dx = kDragScale * (pointer.x - mousePos.x) / float(fl::Screen::width);
  mousePos = pointer;
  xShift = math::Clamp(xShift + dx, -kSteerRange, kSteerRange);
}

void PlayerController::MoveColumn(float dt) {
  if (startedEnding) speed = math::Lerp(speed, kEndingSpeed, dt * 2);
  fl::GameObject* leaderObject = soldiers[0].get();
  if (!leaderObject) return;
  fl::Transform& leader = leaderObject->transform();
  leader.Translate(leader.forward() * dt * speed);
  Vector3 p = leader.position();
  leader.SetPosition(math::Lerp(p, Vector3(xShift, p.y, p.z), dt * 5));
  p = leader.position();
  if (soldiers.size() >= 2) {
    if (!soldiers[1]) {
      soldiers.erase(soldiers.begin() + 1);
    } else {
      fl::Transform& second = soldiers[1]->transform();
      const Vector3 s = second.position();
      if (p.z + kSpacing > s.z) second.SetPosition({p.x, s.y, p.z + kSpacing});
    }
  }
  MoveCamera(dt);
  FollowChain(dt);
}

void PlayerController::MoveCamera(float dt) {
  fl::Camera* cam = fl::Camera::main();
  if (!cam || !soldiers[0]) return;
  fl::Transform& t = cam->transform();
  const Vector3 leader = soldiers[0]->transform().position();
  if (startedEnding) {
    t.SetPosition(math::Lerp(t.position(), leader + Vector3(0, 14.5f, -7), dt * 2));
    t.localRotation = math::Slerp(t.localRotation, math::Euler(40, 0, 0), dt * 2);
  } else if (angledCam) {
    t.localRotation = math::Slerp(t.localRotation, math::Euler(27, -10, 0), dt * 2);
    Vector3 c = t.position();
    t.SetPosition(math::Lerp(c, Vector3(c.x, leader.y + 5.5f, leader.z - 5), dt * 4));
    c = t.position();
    t.SetPosition(math::Lerp(c, Vector3(leader.x + 1.75f, c.y, c.z), dt * 2));
  } else {
    t.SetPosition(math::Lerp(t.position(), leader + Vector3(0, 4.5f, -5), dt * 4));
  }
}

void PlayerController::FollowChain(float dt) {
  for (size_t k = 2; k < soldiers.size(); ++k) {
    if (!soldiers[k]) {
      // The entry that moves into place k waits for the next frame.
      soldiers.erase(soldiers.begin() + long(k));
      continue;
    }
    if (!soldiers[k - 1]) continue;
    const Vector3 prev = soldiers[k - 1]->transform().position();
    fl::Transform& c = soldiers[k]->transform();
    Vector3 cur = c.position();
    cur.z = std::max(prev.z + kSpacing, cur.z);
    c.SetPosition(cur);
    c.SetPosition(math::Lerp(cur, Vector3(prev.x, cur.y, cur.z), dt * 24));
  }
}

void PlayerController::EasePitch(float dt) {
  timeSinceSound += dt;
  pitchMod = math::Lerp(pitchMod, 1, dt * (timeSinceSound + 0.25f));
  if (pitchMod > 1)
    pitchMod -= 0.1f * dt;
  else
    pitchMod = 1;
}

void PlayerController::LateUpdate() {
  if (startedEnding) return;
  if (priceText) priceText->text = std::to_string(totalPrice) + "$";
  reward = totalPrice;
  totalPrice = 0;
}

fl::Routine PlayerController::LevelEndCheck() {
  while (true) {
    // However a battle stands: the level is won once the column has delivered everything.
    if (soldiers.size() == 1 && startedEnding && SceneState::levelActive) {
      fl::Log::Info("you won");
      LevelSignals::Of(gameObject().world()).columnDone.Emit();
    }
    co_await fl::NextFrame();
  }
}

// --- the column ------------------------------------------------------------------------------

bool PlayerController::InColumn(const fl::GameObject* s) const {
  return std::any_of(soldiers.begin(), soldiers.end(),
                     [s](const fl::Ref<fl::GameObject>& r) { return r.get() == s; });
}

void PlayerController::AddSoldier(fl::GameObject* s) {
  if (!s || InColumn(s)) return;
  if (soldiers.size() >= 2 && soldiers.back())
    s->transform().SetPosition(soldiers.back()->transform().position() + Vector3(0, 0, kSpacing));
  if (SceneState::levelActive) {
    if (SceneState::HapticsOn()) fl::device::Haptics::LightImpact();
    fl::Log::Info("haptic");
    PlaySound(collectClip, 0.4f, 0.7f, true);
  }
  soldiers.push_back(s);
  if (s->name == "Hand") return;
  if (auto* capsule = s->GetComponent<fl::CapsuleCollider>()) {
    capsule->radius = 0.75f;
    capsule->center = {0, 1, 0};
  }
  if (auto* unit = s->GetComponent<IceCreamController>()) unit->activated = true;
  s->transform().SetRotation(math::Euler(0, 0, 0));
  s->transform().SetParent(nullptr, true);
  if (soldiers.size() >= 3) StartCoroutine(ScaleAll());
}

fl::Routine PlayerController::ScaleAll() {
  for (size_t i = soldiers.size() - 1; i > 0 && i < soldiers.size(); --i) {
    const float n = float(soldiers.size());
    if (soldiers[i])
      if (auto* unit = soldiers[i]->GetComponent<IceCreamController>())
        unit->Scale(math::Clamp(1 + 0.1f * float(i), 1, 2),
                    math::Clamp(0.8f - 0.05f * n, 0.5f, 0.8f));
    co_await fl::Seconds(math::Clamp(0.1f - 0.01f * n, 0.04f, 1));
  }
}

void PlayerController::RemoveSoldier(fl::GameObject* s, bool isAlive) {
  if (!s || !InColumn(s)) return;
  auto unitOf = [](fl::GameObject* o) {
    return o ? o->GetComponent<IceCreamController>() : nullptr;
  };
  lastLeftLost_ = !isAlive;
  if (isAlive) {
    if (auto* unit = unitOf(s)) unit->activated = false;
    std::erase_if(soldiers, [s](const fl::Ref<fl::GameObject>& r) { return r.get() == s; });
    return;
  }
  const bool thrown = soldiers.back().get() == s;
  if (!thrown) {
    // Everything ahead of the lost unit leaves with it and lands on the track further on.
    for (size_t k = soldiers.size() - 1; k >= 1; --k) {
      fl::GameObject* entry = soldiers[k].get();
      IceCreamController* unit = unitOf(entry);
      if (unit) unit->activated = false;
      soldiers.erase(soldiers.begin() + long(k));
      if (entry == s) break;
      if (unit) unit->Launch();
    }
  } else {
    soldiers.pop_back();
  }
  lastDeathPos = s->transform().position();
  if (auto* body = s->GetComponent<fl::Rigidbody>(); body && !body->isKinematic) return;
  if (fl::Transform* label = s->transform().Find("Canvas")) label->SetParent(nullptr, true);
  if (SceneState::HapticsOn()) fl::device::Haptics::MediumImpact();
  // A soldier sounds as it goes down (PlayDeathPS).
  if (unitOf(s)) PlaySound(deathClip, 1, 1, false);
  // A lost unit goes; a soldier decides for itself what becomes of it (it breaks apart, or lies
  // on in the bridge it fills).
  if (thrown) {
    if (auto* unit = unitOf(s)) unit->Throw();
  } else if (unitOf(s)) {
    fl::Destroy(s);
  }
}

void PlayerController::Revive() {
  for (bool found = false; !found; lastDeathPos.z += found ? 0 : 1) {
    for (int i = -3; i <= 3 && !found; ++i) {
      const Vector3 centre(0.6f * float(i), 0.5f, lastDeathPos.z + 4);
      // Solid obstacles only: a trigger volume on the layer does not block a spot.
      if (fl::Physics::OverlapBox(centre, {0.25f, 0.5f, 4}, fl::Quaternion(1, 0, 0, 0),
                                  GameLayers::Mask(GameLayers::Get().reviveBlocker), false)
              .empty()) {
        lastDeathPos.x = 0.6f * float(i);
        found = true;
      }
    }
  }
  xShift = lastDeathPos.x;
  for (int j = 0; j < kReviveUnits && unitPrefab; ++j) {
    fl::GameObject* unit =
        fl::Instantiate(*unitPrefab, {lastDeathPos.x, 0.5f, lastDeathPos.z + kSpacing * float(j)},
                        fl::Quaternion(1, 0, 0, 0));
    if (auto* c = unit->GetComponent<IceCreamController>()) {
      c->exchangeLVL = 0;
      c->Replace();
    }
    AddSoldier(unit);
  }
  fl::Camera* cam = fl::Camera::main();
  if (!cam || soldiers.empty() || !soldiers[0]) return;
  const Vector3 leader = soldiers[0]->transform().position();
  if (angledCam)
    PlaceAngledCamera(cam->transform(), leader);
  else
    cam->transform().SetPosition(leader + Vector3(0, 4.5f, -5));
}

// --- sound and bursts ------------------------------------------------------------------------

void PlayerController::PlaySound(const std::string& clip, float volume, float pitch, bool pitchUp) {
  fl::Sound::Play(clip, volume, pitch * pitchMod);
  if (!pitchUp) return;
  pitchMod = std::min(pitchMod + kPitchStep, kPitchCap);
  timeSinceSound = 0;
}

void PlayerController::PlayDeathPS(Vector3 pos, int m, bool splatter) {
  Burst((splatter ? splashPS : deathPS).get(), pos, m);
  PlaySound(downClip, 1, 1, false);
}

void PlayerController::PlayDeathEnemyPS(Vector3 pos, int m) {
  // An enemy only ever falls in a fight: it always splatters.
  Burst(deathEnemyPS.get(), pos, m);
  Burst(splashEnemyPS.get(), pos, m);
  PlaySound(downClip, 1, 0.8f, false);
}
