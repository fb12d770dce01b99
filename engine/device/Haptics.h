#pragma once
// Haptic feedback. Every pulse is written to the log and counted, so a headless run or a test
// sees what the player would have felt, and a device that can buzz (the browser, on a phone)
// gives its motor, which buzzes for every pulse too. The game itself decides whether to ask
// (only while its vibration switch is on).
#include <array>

namespace fl::device {

class Haptics {
 public:
  enum class Impact { Light, Medium, Heavy };

  static void LightImpact() { Pulse(Impact::Light); }
  static void MediumImpact() { Pulse(Impact::Medium); }
  static void Pulse(Impact impact);
  // What buzzes for a pulse; null (the default): nothing does.
  using Motor = void (*)(Impact impact);
  static void SetMotor(Motor motor);

  static int Count(Impact impact);
  static int TotalCount();
  static void ResetCounts();

 private:
  static std::array<int, 3>& Counts();
  static inline Motor motor_ = nullptr;
};

}  // namespace fl::device
