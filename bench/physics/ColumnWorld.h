#pragma once
// The world both column benchmarks build, once with bare Bullet and once with our physics, so
// their costs compare side by side: `units` kinematic trigger capsules 0.8 apart in a line that
// runs forward and sways sideways, through static trigger boxes every few metres across the
// track. Every frame each unit moves (and, pulsing, changes size), and every pair of bounds that
// touch is tested exactly; the overlaps are diffed against the previous frame's into enters and
// exits.
#include <cmath>

namespace column {

constexpr float kSpacing = 0.8f;     // along +z, as the crowd controller keeps its column
constexpr float kRadius = 0.3f;      // a unit's capsule in the column
constexpr float kHeight = 0.8f;      // caps included
constexpr float kLift = 0.4f;        // the capsule's centre above the unit's origin
constexpr float kSpeed = 5;          // metres per second forward
constexpr float kZoneEvery = 5;      // a trigger box across the track every 5 m
constexpr float kZoneDepth = 0.5f;   // along z; 1 m wide and high
constexpr float kFrame = 1.0f / 60;  // the game's fixed frame
constexpr int kUnitLayer = 8;
constexpr int kZoneLayer = 15;

// The track is the column's length and some room; a unit that runs off its end comes back at
// the start, so the density of units and zones never changes however long it runs.
inline float TrackLength(int units) {
  return kSpacing * float(units) + 100;
}
inline int ZoneCount(int units) {
  return int(TrackLength(units) / kZoneEvery);
}
inline float ZoneZ(int i) {
  return kZoneEvery * float(i) + 2;
}

struct Place {
  float x, z;
};
// With the column pulsing, each unit swells by up to a fifth and back over 10 frames in every
// 20, in turn down the column, as units do when they score.
inline float PulseScale(int i, int frame) {
  const int beat = (frame + i) % 20;
  return 1 + 0.02f * float(beat < 10 ? (beat < 5 ? beat : 10 - beat) * 2 : 0);
}
// Where unit `i` stands after `frame` frames.
inline Place UnitAt(int i, int frame, int units) {
  const float travelled = kSpeed * kFrame * float(frame);
  const float z = std::fmod(kSpacing * float(i) + travelled, TrackLength(units));
  const float x = 0.5f * std::sin(0.05f * float(frame) + 0.1f * float(i));
  return {x, z};
}

}  // namespace column
