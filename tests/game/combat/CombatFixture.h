#pragma once
// Worlds for the soldiers, the enemies, the boss and arrows, on the running column of
// tests/game/crowd/ColumnFixture.h (a scene controller, the crowd controller, the leader and a
// first unit; the level runs), with the scene's Ending. Fighters are copies of the content's
// templates (templates/soldier, enemy, boss, arrow), so what is tested is what the game plays.
//
// Contacts a test hands over itself (OnTriggerEnter with an object made by Touch) come from
// objects far off the track, so the physics world never reports them too. The floor a test
// lays with Ground is solid and on the ground layer, as the levels' ground chunks are.
//
// Triggers: Triggered() lists, per frame, the triggers an animator held just before the
// animators ran, so a test sees every trigger the game sent, even ones an animator spends at
// once.
#include <map>
#include <set>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "game/combat/Arrow.h"
#include "game/combat/BossController.h"
#include "game/combat/Ending.h"
#include "game/combat/EnemyController.h"
#include "game/combat/SoldierController.h"
#include "tests/game/crowd/ColumnFixture.h"

namespace combattest {

using columntest::Contains;
using columntest::Layers;
using fl::Vector3;

class CombatTest : public columntest::ColumnTest {
 protected:
  void SetUp() override {
    ColumnTest::SetUp();
    BuildColumnScene();
    endingObject = world->CreateObject("Ending");
    ending = endingObject->AddComponent<Ending>();
    watchHook = world->phases().Add(fl::Phase::Animate, -1, [this] { Watch(); });
    Frames(1);
    logLines.clear();
  }
  void TearDown() override {
    watchHook.Reset();
    ColumnTest::TearDown();
  }

  // --- fighters ---------------------------------------------------------------------------

  // A soldier of the content's template, standing at `at`, its start-up done.
  SoldierController* Soldier(Vector3 at) {
    fl::GameObject* o = Place("templates/soldier", at);
    Frames(1);
    return o->GetComponent<SoldierController>();
  }
  // A soldier that the column has taken in: touching a unit of the column made its shape solid.
  SoldierController* Recruit(Vector3 at) {
    SoldierController* s = Soldier(at);
    Enter(s, firstUnit);
    Frames(2);  // its animation has started it running
    return s;
  }
  // A recruit that has entered the battle through the ending zone with these gear levels.
  SoldierController* Fighter(Vector3 at, int sword = 0, int shield = 0, int head = 0) {
    SoldierController* s = Recruit(at);
    s->swordLvl = sword;
    s->shieldLvl = shield;
    s->headLvl = head;
    s->isActive = true;
    Enter(s, Zone());
    return s;
  }
  EnemyController* Enemy(Vector3 at) {
    fl::GameObject* o = Place("templates/enemy", at);
    Frames(1);
    return o->GetComponent<EnemyController>();
  }
  BossController* Boss(Vector3 at) {
    fl::GameObject* o = Place("templates/boss", at);
    Frames(1);
    return o->GetComponent<BossController>();
  }
  // Holds a dynamic fighter where it stands (a dummy to strike at).
  static void Pin(fl::Component* c) {
    auto* body = c->GetComponent<fl::Rigidbody>();
    ASSERT_NE(body, nullptr);
    body->isKinematic = true;
  }

  // --- contacts -----------------------------------------------------------------------------

  fl::GameObject* Zone() {
    if (!zone) zone = Touch("EndingZone", Layers().endingZone);
    return zone;
  }
  static void Enter(SoldierController* s, fl::GameObject* touched) {
    s->OnTriggerEnter(ColliderOf(touched));
  }
  // A solid floor on the ground layer, its top at y = 0.
  fl::GameObject* Ground(Vector3 centre, Vector3 size) {
    fl::GameObject* g = world->CreateObject("Floor");
    g->layer = Layers().ground;
    g->transform().localPosition = centre - Vector3(0, size.y / 2, 0);
    g->AddComponent<fl::BoxCollider>()->size = size;
    return g;
  }

  // --- observations -------------------------------------------------------------------------

  static std::string State(const fl::Component* c) {
    auto* a = c->GetComponent<fl::Animator>();
    return a ? a->currentStateName() : "";
  }
  // Frames (counted from the test's start) in which `trigger` was held by the animator of `c`.
  std::vector<int> Triggered(const fl::Component* c, const std::string& trigger) const {
    std::vector<int> frames;
    auto it = triggered.find(Key(c->gameObject()));
    if (it == triggered.end()) return frames;
    for (const auto& [frame, name] : it->second)
      if (name == trigger) frames.push_back(frame);
    return frames;
  }
  static std::vector<int> Gaps(const std::vector<int>& frames) {
    std::vector<int> gaps;
    for (size_t i = 1; i < frames.size(); ++i)
      gaps.push_back(frames[i] - frames[i - 1]);
    return gaps;
  }
  static bool Shows(const fl::Ref<fl::Transform>& holder, int child) {
    return holder && size_t(child) < holder->childCount() &&
           holder->GetChild(size_t(child))->gameObject().activeSelf();
  }
  // The children of `holder` that show.
  static std::vector<int> Shown(const fl::Ref<fl::Transform>& holder) {
    std::vector<int> shown;
    for (size_t i = 0; holder && i < holder->childCount(); ++i)
      if (holder->GetChild(i)->gameObject().activeSelf()) shown.push_back(int(i));
    return shown;
  }
  static fl::Rigidbody& Body(const fl::Component* c) {
    auto* b = c->GetComponent<fl::Rigidbody>();
    EXPECT_NE(b, nullptr);
    return *b;
  }
  int frame() const { return framesRun; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      ++framesRun;
      world->Step();
    }
  }
  // Taps once every `every` frames, from now on (a person keeping the battle's tempo).
  void KeepTapping(int every) {
    onInput = [every](int f) {
      fl::Input::Release();
      if (f % every == 0) fl::Input::Press({540, 800});
    };
  }

  fl::GameObject* endingObject = nullptr;
  fl::Ref<Ending> ending;
  fl::GameObject* zone = nullptr;

 private:
  void Watch() {
    static const std::vector<std::string> kTriggers = {"Idle",  "Run",   "Bridge", "Attack",
                                                       "Shoot", "Death", "Up"};
    for (const auto& o : world->objects()) {
      if (!o || !o->activeInHierarchy()) continue;
      auto* a = o->GetComponent<fl::Animator>();
      if (!a) continue;
      for (const std::string& t : kTriggers)
        if (a->IsTriggerSet(t)) triggered[Key(*o)].push_back({framesRun, t});
    }
  }
  static std::pair<uint32_t, uint32_t> Key(const fl::GameObject& o) {
    return {o.id().index, o.id().generation};
  }
  fl::PhaseHook watchHook;
  std::map<std::pair<uint32_t, uint32_t>, std::vector<std::pair<int, std::string>>> triggered;
  int framesRun = 0;
};

}  // namespace combattest
