// A pulse comes with every unit the column picks up: once each line has been logged, pulses
// allocate nothing (with nobody listening to the log, as in a plain run).
#include <gtest/gtest.h>

#include "engine/device/Haptics.h"
#include "tests/support/AllocationCounter.h"

namespace fl::device {
namespace {

TEST(HapticsAllocationTest, PulsesAllocateNothing) {
  const Haptics::Impact impacts[] = {Haptics::Impact::Light, Haptics::Impact::Medium,
                                     Haptics::Impact::Heavy};
  for (Haptics::Impact i : impacts)
    Haptics::Pulse(i);
  const long before = fltest::AllocationCount();
  for (int n = 0; n < 100; ++n)
    for (Haptics::Impact i : impacts)
      Haptics::Pulse(i);
  EXPECT_EQ(fltest::AllocationCount() - before, 0);
  EXPECT_EQ(Haptics::Count(Haptics::Impact::Heavy), 101);
}

}  // namespace
}  // namespace fl::device
