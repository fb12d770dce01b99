#include "engine/device/Haptics.h"

#include <numeric>
#include <string>

#include "engine/core/Log.h"

namespace fl::device {

namespace {
const char* Name(Haptics::Impact impact) {
  switch (impact) {
    case Haptics::Impact::Light:
      return "light";
    case Haptics::Impact::Medium:
      return "medium";
    case Haptics::Impact::Heavy:
      return "heavy";
  }
  return "?";
}

// The log's line for each impact, made once: a pulse comes with every unit picked up.
const std::string& Line(Haptics::Impact impact) {
  static const std::array<std::string, 3> lines = [] {
    std::array<std::string, 3> made;
    for (size_t i = 0; i < made.size(); ++i)
      made[i] = std::string("Haptic pulse: ") + Name(Haptics::Impact(i));
    return made;
  }();
  return lines[size_t(impact)];
}
}  // namespace

std::array<int, 3>& Haptics::Counts() {
  static std::array<int, 3> counts{};
  return counts;
}

void Haptics::Pulse(Impact impact) {
  ++Counts()[size_t(impact)];
  Log::Info(Line(impact));
  if (motor_) motor_(impact);
}

void Haptics::SetMotor(Motor motor) {
  motor_ = motor;
}

int Haptics::Count(Impact impact) {
  return Counts()[size_t(impact)];
}

int Haptics::TotalCount() {
  const auto& c = Counts();
  return std::accumulate(c.begin(), c.end(), 0);
}

void Haptics::ResetCounts() {
  Counts().fill(0);
}

}  // namespace fl::device
