#pragma once
// What a player stand-in sees of the track around its column: the things it steers by (from
// BotTargets) between just behind the leader and a little past the column's front (what stops
// only the leader, a fail zone, up to a little before the leader), and how much the column would
// want to be at each side position. Things close ahead count more than things far ahead;
// something to avoid counts only where the column would touch it, or where the way there from
// where the column is would cross it while the column runs beside it (what stops only the
// leader: while it is right in front of the leader).
#include <vector>

#include "app/BotTargets.h"
#include "engine/core/Math.h"

class Column;

class TrackSight {
 public:
  // A side position where the wish to be there is higher than on either side of it.
  struct Peak {
    float x, score;
  };

  // Looks again at the track around `column` (its leader there), seeing `ahead` world units
  // past its front. What is in the column already is not on the track.
  void Look(const BotTargets& targets, const Column& column, float ahead);
  // How much the column wants to be at side position `x` when it is at `from` now (all else
  // equal, it stays put).
  float Score(float x, float from) const;
  // The best side position within the steering range, in steps of 0.1.
  float Best(float from) const;
  // Every peak over the steering range, best first.
  const std::vector<Peak>& Peaks(float from);

 private:
  struct Thing {
    float x, halfWidth, weight, z;
    bool leaderOnly;
  };
  float leaderZ_ = 0, front_ = 0;
  std::vector<Thing> things_;  // kept between frames for its storage
  std::vector<float> scores_;
  std::vector<Peak> peaks_;
};
