// A soldier's gear: which variant of each holder shows, the pulse a piece plays when it is
// picked up or upgraded, and the break-apart that ends every death.
#include "engine/core/World.h"
#include "game/base/Column.h"
#include "game/combat/CombatRules.h"
#include "game/combat/SoldierController.h"

using fl::Vector3;

namespace {
constexpr int kPulseFrames = 15;  // frames of growing, then as many of shrinking back
}

int SoldierController::ChildCount(const fl::Ref<fl::Transform>& holder) {
  return holder ? int(holder->childCount()) : 0;
}

// Hides every child of the holder but child `index` (none for a negative index).
void SoldierController::ShowOnly(fl::Transform* holder, int index) {
  if (!holder) return;
  for (size_t i = 0; i < holder->childCount(); ++i)
    holder->GetChild(i)->gameObject().SetActive(int(i) == index);
}

void SoldierController::UpdateGear(bool withAnimation, int animN) {
  SetSword(withAnimation && animN == 0);
  SetShield(withAnimation && animN == 1);
  SetHelmet(withAnimation && animN == 2);
}

void SoldierController::SetSword(bool scale) {
  ShowOnly(swordHolder.get(), -1);
  ShowOnly(bowHolder.get(), -1);
  // An archer turned swordsman takes up its shield again. It pulses with the sword unless it is
  // already the last shield; a shield at the top level shows all the same (its health counts it).
  if (isArcher) SetShield(scale && shieldLvl + 1 < ChildCount(shieldHolder));
  isArcher = false;
  ShowOnly(swordHolder.get(), swordLvl);
  if (backHolder && backHolder->childCount() > 0)
    backHolder->GetChild(0)->gameObject().SetActive(false);
  if (scale) Pulse(kSword, swordHolder.get(), 3);
}

void SoldierController::SetShield(bool scale) {
  ShowOnly(shieldHolder.get(), shieldLvl);
  if (scale) Pulse(kShield, shieldHolder.get(), 5);
}

void SoldierController::SetHelmet(bool scale) {
  ShowOnly(headHolder.get(), headLvl);
  if (scale) Pulse(kHelmet, headHolder.get(), 3);
}

void SoldierController::SetBow(bool scale) {
  ShowOnly(bowHolder.get(), -1);
  ShowOnly(shieldHolder.get(), -1);
  ShowOnly(swordHolder.get(), -1);
  isArcher = true;
  if (backHolder && backHolder->childCount() > 0)
    backHolder->GetChild(0)->gameObject().SetActive(true);
  ShowOnly(bowHolder.get(), bowLvl);
  if (scale) Pulse(kBow, bowHolder.get(), 3);
}

void SoldierController::Pulse(Piece piece, fl::Transform* holder, float scaleK) {
  if (!holder) return;
  GearPulse& p = pulses[size_t(piece)];
  if (gameObject().world().routines().IsRunning(p.routine)) {
    StopCoroutine(p.routine);
    holder->localScale = p.rest;  // the new pulse starts from where the first began
  }
  p.rest = holder->localScale;
  p.routine = StartCoroutine(ScaleUp(holder, scaleK));
}

fl::Routine SoldierController::ScaleUp(fl::Ref<fl::Transform> obj, float scaleK) {
  inAnim = true;
  const Vector3 startScale = obj ? obj->localScale : Vector3(1);
  for (int i = 0; i < kPulseFrames && obj; ++i) {
    obj->localScale += Vector3(scaleK * 0.04f * float(kPulseFrames - i) / float(kPulseFrames));
    co_await fl::NextFrame();
  }
  const Vector3 midScale = obj ? obj->localScale : startScale;
  for (int i = 0; i < kPulseFrames && obj; ++i) {
    obj->localScale = fl::math::Lerp(midScale, startScale, float(i) / float(kPulseFrames));
    co_await fl::NextFrame();
  }
  if (obj) obj->localScale = startScale;
  inAnim = false;
}

void SoldierController::OnDisable() {
  // A pulse cut short by the soldier's end would leave the upgrades waiting for ever.
  fl::RoutineScheduler& routines = gameObject().world().routines();
  for (const GearPulse& p : pulses)
    if (routines.IsRunning(p.routine)) inAnim = false;
}

void SoldierController::DeathSplatter(int m, bool splatter) {
  CombatRules::BreakOff(headHolder.get());
  CombatRules::BreakOff(swordHolder.get());
  CombatRules::BreakOff(shieldHolder.get());
  CombatRules::BreakOff(bowHolder.get());
  if (backHolder && backHolder->childCount() > 0 &&
      backHolder->GetChild(0)->gameObject().activeInHierarchy())
    CombatRules::BreakOff(backHolder.get());
  if (PC) PC->PlayDeathPS(transform().position(), m, splatter);
  fl::Destroy(&gameObject());
}
