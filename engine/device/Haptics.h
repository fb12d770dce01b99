#pragma once
// Haptic feedback. A phone would buzz; here every pulse is written to the log and counted, so a
// headless run or a test sees what the player would have felt. The game itself decides whether
// to ask (only while its vibration switch is on).
#include <array>

namespace fl::device {

class Haptics {
 public:
  enum class Impact { Light, Medium, Heavy };

  static void LightImpact() { Pulse(Impact::Light); }
  static void MediumImpact() { Pulse(Impact::Medium); }
  static void Pulse(Impact impact);

  static int Count(Impact impact);
  static int TotalCount();
  static void ResetCounts();

 private:
  static std::array<int, 3>& Counts();
};

}  // namespace fl::device
