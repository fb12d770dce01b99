#pragma once
// The player's column: the leader "Hand" first, then the units, each later one at least 0.8
// further along +z. Every running frame the leader moves forward on its own and sideways after
// the finger, the rest follow in a chain, and the camera follows with one of three rigs. The
// controller also turns battle taps into game speed, publishes the column's value, rebuilds a
// column after a revive, and declares the level won once the column has emptied after the end.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

class PlayerController : public fl::Behaviour {
  FL_TYPE(PlayerController, fl::Behaviour)
 public:
  static inline float movementSpeed = 5;  // forward speed at start-up
  // How steering feels; a player stand-in drags by the same measures.
  static constexpr float kSpacing = 0.8f;  // entries never closer than this along +z
  static constexpr float kSteerRange = 2;  // the side target stays within ±kSteerRange
  static constexpr float kDragScale = 9;   // a drag across the screen moves the target this far

  std::vector<fl::Ref<fl::GameObject>> soldiers;        // the column, leader first
  std::vector<fl::Ref<fl::GameObject>> battleSoldiers;  // filled by content and combat
  bool startedEnding = false;
  bool angledCam = false;
  std::string deathClip, collectClip, upClip;  // sound hook clips (the hook plays nothing)
  fl::Ref<fl::GameObject> unitPrefab;          // the unit a revive spawns
  int endedWith = 0;                           // units that reached the end
  int totalPrice = 0;                          // this frame's sum of the column's prices
  int reward = 0;  // the column's value, frozen when the ending begins, plus end rewards
  fl::Ref<fl::Text> priceText;

  void Start() override;
  void Update() override;
  void LateUpdate() override;

  void AddSoldier(fl::GameObject* s);
  void RemoveSoldier(fl::GameObject* s, bool isAlive);
  void Revive();
  // Hooks for sound and bursts; this game plays neither.
  void PlaySound(const std::string& clip, float volume, float pitch, bool pitchUp);
  void PlayDeathPS(fl::Vector3 pos, int m, bool splatter);
  void PlayDeathEnemyPS(fl::Vector3 pos, int m);

  // Read-only views for tools and tests.
  float sideTarget() const { return xShift; }
  int tapTempo() const { return timeBetweenTaps; }
  float forwardSpeed() const { return speed; }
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
