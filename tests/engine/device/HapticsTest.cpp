#include "engine/device/Haptics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace fl::device {
namespace {

std::vector<Haptics::Impact> buzzed;

// Every pulse is counted and logged; a motor, once given, buzzes for each one too.
TEST(HapticsTest, AMotorBuzzesForEveryPulseAndTheLogLineStays) {
  std::vector<std::string> lines;
  const int token = Log::AddListener(
      [&](const std::string& m, const std::string&, LogType) { lines.push_back(m); });
  Haptics::ResetCounts();
  Haptics::LightImpact();  // no motor yet: only the log and the count
  Haptics::SetMotor([](Haptics::Impact i) { buzzed.push_back(i); });
  Haptics::LightImpact();
  Haptics::MediumImpact();
  Haptics::SetMotor(nullptr);
  Haptics::MediumImpact();
  Log::RemoveListener(token);
  EXPECT_EQ(buzzed,
            (std::vector<Haptics::Impact>{Haptics::Impact::Light, Haptics::Impact::Medium}));
  EXPECT_EQ(Haptics::Count(Haptics::Impact::Light), 2);
  EXPECT_EQ(Haptics::Count(Haptics::Impact::Medium), 2);
  EXPECT_EQ(lines, (std::vector<std::string>{"Haptic pulse: light", "Haptic pulse: light",
                                             "Haptic pulse: medium", "Haptic pulse: medium"}));
}

}  // namespace
}  // namespace fl::device
