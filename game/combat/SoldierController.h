#pragma once
// A soldier: it waits on the track, joins the column by contact, runs with it (the crowd
// controller moves it), shows the gear it picked up or was given, may fall off, into a trap or
// through a gap, fills a bridge gap by lying down in it, and at the end of the level fights in
// the final battle.
//
// The class is split by concern: SoldierController.cpp (start-up, every frame, contacts,
// bridges), SoldierGear.cpp (gear display, pick-ups' pulses, breaking apart), SoldierBattle.cpp
// (entering the battle, targets, blows, shots, knock-downs).
//
// A soldier's origin is at its feet; while it runs in the column it keeps them on the track
// (the column places every entry at the height of the one before it, and units stand higher).
#include <array>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"

class Column;
template <class Owner, class... Args>
class LayerRules;

class SoldierController : public fl::Behaviour {
  FL_TYPE(SoldierController, fl::Behaviour)
 public:
  // A gear pulse is playing; upgrades wait for it. Any soldier's start-up clears it.
  static inline bool inAnim = false;
  // The track's top, where a running soldier's feet are.
  static constexpr float kFootHeight = 0;

  fl::Ref<Column> PC;
  bool isActive = false;  // runs its per-frame behaviour (not while waiting, lying, down, dead)
  int health = 100;
  int damage = 10;
  // Holders of the gear variants: child n is the variant of level n.
  fl::Ref<fl::Transform> shieldHolder;
  fl::Ref<fl::Transform> swordHolder;
  fl::Ref<fl::Transform> headHolder;
  fl::Ref<fl::Transform> bodyHolder;
  fl::Ref<fl::Transform> bowHolder;   // also where arrows leave from
  fl::Ref<fl::Transform> backHolder;  // its first child is the archer's quiver
  fl::PhysicMaterial noFriction;      // the shape's surface again after getting up
  int shieldLvl = 0;
  int swordLvl = 0;
  int headLvl = 0;
  int bodyLvl = 0;
  int bowLvl = 0;
  bool battleMode = false;
  fl::Ref<fl::GameObject> target;
  bool isFighting = false;
  fl::Ref<fl::GameObject> arrow;  // the arrow template archers shoot
  int timeBetweenTaps = 60;       // base of the blow and shot intervals, in frames
  fl::Ref<fl::GameObject> coinHolder;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(fl::Collider& other) override;
  void OnCollisionEnter(fl::Collision& collision) override;
  void OnDisable() override;

  // Shows sword, shield and helmet of the current levels; with withAnimation the piece animN
  // (0 sword, 1 shield, 2 helmet) pulses.
  void UpdateGear(bool withAnimation, int animN);
  // Animation event: a waiting soldier starts to run once a level runs.
  void StartRunning();
  // Chooses or keeps the battle target.
  void FindTarget();
  // An enemy's killing blow.
  void Death();
  // Animation event at the bow's release: one arrow at the target.
  void Shoot();
  // Animation event at the end of getting up.
  void GetUp();
  // A coin that rises, grows and spins out of the coin holder (content may start it).
  void Coin();

  // Read-only views for tools and tests.
  bool archer() const { return isArcher; }
  bool onBridge() const { return isBridge; }
  bool aboutToShoot() const { return almostShooting; }
  fl::Vector3 approachOffset() const { return rnd; }
  fl::Animator* animator() const { return a.get(); }
  // Frames between two blows and between two shots at the current time scale.
  int blowInterval() const;
  int shotInterval() const;

  static void Reflect(fl::TypeBuilder<SoldierController>& t);

 private:
  using ContactRules = LayerRules<SoldierController, fl::Collider&>;
  static ContactRules& EnterRules();
  // Trigger rows, by the layer of what the soldier touched.
  void TouchUnit(fl::Collider& other);
  void TouchSwordPickup(fl::Collider& other);
  void TouchShieldPickup(fl::Collider& other);
  void TouchHelmetPickup(fl::Collider& other);
  void TouchBowPickup(fl::Collider& other);
  void TouchTrap(fl::Collider& other);
  void TouchEndingZone(fl::Collider& other);
  void TouchOpponent(fl::Collider& other);
  void TouchBossStrike(fl::Collider& other);
  void TouchBridgeZone(fl::Collider& other);

  // --- the column and bridges (SoldierController.cpp) ---
  void FallOff();
  void CheckBridge();
  fl::Routine CheckForRun();
  fl::Routine LyingDown(fl::Ref<fl::Transform> bridge);
  fl::Routine CoinFlight();
  void LeaveBattleList();
  void GearPickedUp(const char* logLine);

  // --- gear (SoldierGear.cpp) ---
  enum Piece { kSword, kShield, kHelmet, kBow, kPieces };
  void SetSword(bool scale);
  void SetShield(bool scale);
  void SetHelmet(bool scale);
  void SetBow(bool scale);
  static void ShowOnly(fl::Transform* holder, int index);
  static int ChildCount(const fl::Ref<fl::Transform>& holder);
  void Pulse(Piece piece, fl::Transform* holder, float scaleK);
  fl::Routine ScaleUp(fl::Ref<fl::Transform> obj, float scaleK);
  void DeathSplatter(int m, bool splatter);

  // --- the battle (SoldierBattle.cpp) ---
  void EnterBattle();
  void BattleStep();
  void Engage(fl::GameObject* opponent);
  bool StrikeAt(fl::GameObject* opponent);
  fl::Routine Attacking();
  fl::Routine Shooting();
  fl::Routine DelayedStartShooting();
  fl::Routine DelayedActivation();
  void Trigger(const std::string& name);
  fl::Rigidbody* body() const;

  fl::Ref<fl::Animator> a;
  fl::RoutineHandle attack;
  fl::RoutineHandle shoot;
  fl::Ref<fl::GameObject> boss;
  bool isArcher = false;
  fl::Vector3 rnd{0, 0, 0};
  bool almostShooting = false;
  bool isBridge = false;

  // A holder's pulse always ends at the scale the holder had before any pulse began, even when
  // a second pick-up comes while the first pulse plays.
  struct GearPulse {
    fl::RoutineHandle routine;
    fl::Vector3 rest{1, 1, 1};
  };
  std::array<GearPulse, kPieces> pulses{};
  fl::RoutineHandle gettingUp;
  bool leaving = false;  // fell below the track and is on its way out
};
