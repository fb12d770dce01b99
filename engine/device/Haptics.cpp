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
}  // namespace

std::array<int, 3>& Haptics::Counts() {
  static std::array<int, 3> counts{};
  return counts;
}

void Haptics::Pulse(Impact impact) {
  ++Counts()[size_t(impact)];
  Log::Info(std::string("Haptic pulse: ") + Name(impact));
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
