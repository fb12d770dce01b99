#include "app/CasualBot.h"

#include <algorithm>

#include "game/crowd/PlayerController.h"
#include "game/flow/SceneController.h"

namespace {
constexpr int kGlanceMin = 8, kGlanceMax = 14;       // frames between glances at the track
constexpr float kAimError = 0.2f;                    // world units beside the aim, at most
constexpr int kWrongPickOneIn = 8;                   // glances
constexpr int kStubbornMin = 40, kStubbornMax = 60;  // frames a wrong pick is kept
constexpr float kLookAhead = 12;                     // world units past the column's front
constexpr int kTapWaitMin = 12, kTapWaitMax = 24;    // frames from a tap to the next
constexpr int kLookAwayOneIn = 10;                   // taps
constexpr int kLookAwayMin = 40, kLookAwayMax = 80;  // frames
// Mixed into the run's seed, so the bot's numbers are not the game's even on the same seed.
constexpr uint32_t kSeedMix = 0x9E3779B9u;
}  // namespace

CasualBot::CasualBot(uint32_t seed) : PlayingBot(&Shop), random_(seed ^ kSeedMix) {}

float CasualBot::Uniform(float lo, float hi) {
  // From the raw 32-bit draw, the same on every standard library.
  return lo + (hi - lo) * float(double(random_()) / 4294967296.0);
}

int CasualBot::Between(int lo, int hi) {
  return lo + int(uint64_t(random_()) * uint64_t(hi - lo + 1) >> 32);
}

BotShopper::Buy CasualBot::Shop(const BotShopper::Shelf& s) {
  if (s.purchases > 0) return BotShopper::Buy::Nothing;
  if (s.level % kSkinsEvery == 0)
    return s.skinsOwned < s.skins ? BotShopper::Buy::Skin : BotShopper::Buy::Nothing;
  if (s.level % kUpgradesEvery != 0) return BotShopper::Buy::Nothing;
  return s.cheapestUpgrade >= 0 ? BotShopper::Buy::Upgrade : BotShopper::Buy::Nothing;
}

void CasualBot::BetweenLevels() {
  pending_.fill({});
  aim_ = 0;
}

int CasualBot::TapWait() {
  if (Between(1, kLookAwayOneIn) == 1) return Between(kLookAwayMin, kLookAwayMax);
  return Between(kTapWaitMin, kTapWaitMax);
}

void CasualBot::Steer(fl::World& world, const PlayerController& crowd) {
  ++frame_;
  targets_.Update(world);
  if (frame_ >= nextGlance_) {
    sight_.Look(targets_, crowd, kLookAhead);
    Glance(finger_.dragged());
    nextGlance_ = frame_ + Between(kGlanceMin, kGlanceMax);
  }
  // Act on the newest glance whose moment has come.
  int newest = -1;
  for (Pending& p : pending_)
    if (p.due >= 0 && p.due <= frame_) {
      if (p.due > newest) {
        newest = p.due;
        aim_ = p.x;
        speed_ = p.speed;
      }
      p.due = -1;
    }
  finger_.SteerTo(aim_, speed_ / 60);
}

void CasualBot::Glance(float from) {
  if (frame_ < stubbornUntil_) return;  // still after the thing it picked
  const std::vector<TrackSight::Peak>& peaks = sight_.Peaks(from);
  float x = peaks.empty() ? from : peaks.front().x;
  // The wrong pick is something else worth having, never a place it would only avoid.
  if (peaks.size() > 1 && peaks[1].score > 0 && Between(1, kWrongPickOneIn) == 1) {
    x = peaks[1].x;
    stubbornUntil_ = frame_ + Between(kStubbornMin, kStubbornMax);
  }
  x += Uniform(-kAimError, kAimError);
  // The slot of the glance acted on longest ago, or a free one.
  Pending* slot = &pending_[0];
  for (Pending& p : pending_)
    if (p.due < slot->due) slot = &p;
  *slot = {frame_ + Between(kReactionMin, kReactionMax), x,
           Uniform(kFingerSpeedMin, kFingerSpeedMax)};
}
