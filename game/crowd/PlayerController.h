#pragma once
// The player's column: the leader "Hand" first, then the units, each later one at least 0.8
// further along +z. Every running frame the leader moves forward on its own and sideways after
// the finger, the rest follow in a chain, and the camera follows with one of three rigs. The
// controller also turns battle taps into game speed, publishes the column's value, rebuilds a
// column after a revive, and declares the level won once the column has emptied after the end.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/base/Column.h"

class PlayerController : public Column {
  FL_TYPE(PlayerController, Column)
 public:
  // How steering feels; a player stand-in drags by the same measures.
  static constexpr float kSpacing = 0.8f;  // entries never closer than this along +z
  static constexpr float kSteerRange = 2;  // the side target stays within ±kSteerRange
  static constexpr float kDragScale = 9;   // a drag across the screen moves the target this far
  // Each sound played with pitchUp raises the next ones by this much, up to kPitchCap; the pitch
  // eases back to 1 by itself.
  static constexpr float kPitchStep = 0.05f;
  static constexpr float kPitchCap = 1.6f;

  bool angledCam = false;
  // Bursts where a fighter goes down: a soldier's (deathPS, or splashPS when it splatters) and
  // an enemy's (both of its own). Each emits its burstCount times the hook's m.
  fl::Ref<fl::ParticleSystem> deathPS, splashPS, deathEnemyPS, splashEnemyPS;
  fl::Ref<fl::GameObject> unitPrefab;  // the unit a revive spawns
  fl::Ref<fl::Text> priceText;

  void Start() override;
  void Update() override;
  void LateUpdate() override;

  void AddSoldier(fl::GameObject* s) override;
  void RemoveSoldier(fl::GameObject* s, bool isAlive) override;
  void Revive();
  void PlaySound(const std::string& clip, float volume, float pitch, bool pitchUp) override;
  void PlayDeathPS(fl::Vector3 pos, int m, bool splatter) override;
  void PlayDeathEnemyPS(fl::Vector3 pos, int m) override;

  // Read-only views for tools and tests.
  float sideTarget() const { return xShift; }
  int tapTempo() const { return timeBetweenTaps; }
  float forwardSpeed() const { return speed; }
  float soundPitch() const { return pitchMod; }
  fl::Vector3 lastLoss() const { return lastDeathPos; }
  // Whether the unit that last left the column was lost (not sold, delivered or sent to fight).
  bool lastLeftLost() const { return lastLeftLost_; }

  static void Reflect(fl::TypeBuilder<PlayerController>& t);

 private:
  fl::Routine LevelEndCheck();
  fl::Routine ScaleAll();
  void UpdateTempo();
  void Steer(float dt);
  void MoveColumn(float dt);
  void MoveCamera(float dt);
  void FollowChain(float dt);
  void EasePitch(float dt);
  void PlaceAngledCamera(fl::Transform& cam, const fl::Vector3& leader);
  bool InColumn(const fl::GameObject* s) const;

  fl::Vector3 mousePos{0, 0, 0};
  float xShift = 0;
  bool tapped = false;
  int timeBetweenTaps = 60;
  int timeBetweenTapsC = 0;
  float pitchMod = 1;
  float timeSinceSound = 0;
  fl::Vector3 lastDeathPos{0, 0, 0};
  bool lastLeftLost_ = false;
  float speed = 0;
};
