// The connectivity monitor against a fake pinger: nothing here sends a packet.
#include "integration/runtime/utils/InternetStatusService.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/device/FakePinger.h"
#include "engine/device/FixedReachability.h"
#include "engine/time/Time.h"
#include "tests/integration/support/LogCapture.h"
#include "tests/integration/support/WorldFixture.h"

namespace Tarvik::Client::Integration::Runtime::Utils {
namespace {

using fl::device::NetworkReachability;

// Runs the monitor on a fake pinger and a fixed reachability, so each test decides when a reply
// comes and whether there is a network. The device only holds pointers to these members, which is
// why the destructor clears them before the members go away.
class InternetStatusServiceTest : public Integration::Test::WorldFixture {
 protected:
  InternetStatusServiceTest() {
    fl::device::Device::SetPinger(&pinger);
    fl::device::Device::SetReachability(&reachability);
  }
  ~InternetStatusServiceTest() override {
    fl::device::Device::SetPinger(nullptr);
    fl::device::Device::SetReachability(nullptr);
  }
  InternetStatusService* AddMonitor() {
    return world.CreateObject("IntegrationSubsystem")->AddComponent<InternetStatusService>();
  }
  // Steps until the monitor starts its next ping; returns the game time it was started at.
  float NextPing() {
    // Compares counts, so only a ping started after this call ends the loop. Some ping must be
    // due: with time scale zero the wait would never finish.
    const size_t before = pinger.Started().size();
    while (pinger.Started().size() == before)
      world.Step();
    return fl::Time::time;
  }
  std::vector<std::string> StatusLines() const {
    std::vector<std::string> out;
    // rfind with position 0 matches only at the start of the line, so it works as a prefix test.
    for (const auto& m : log.Messages())
      if (m.rfind("Connection Status Changed: ", 0) == 0) out.push_back(m);
    return out;
  }

  fl::device::FakePinger pinger;
  fl::device::FixedReachability reachability{NetworkReachability::ReachableViaLocalAreaNetwork};
  Integration::Test::LogCapture log;
};

TEST_F(InternetStatusServiceTest, ProbeTimeOutIsThreeGameSeconds) {
  const struct {
    const char* name;
    double replyAfter;  // seconds after the ping started; < 0: no reply
    bool connected;
  } cases[] = {
      {"reply at 2.9 s", 2.9, true},
      {"reply at 0.1 s", 0.1, true},
      {"still pending at 3.0 s", -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case gives a monitor that starts out disconnected, so one case's result
    // cannot carry over to the next. The pinger is shared, which is why pings are counted from
    // "before".
    fl::World fresh;
    auto* monitor =
        fresh.CreateObject("IntegrationSubsystem")->AddComponent<InternetStatusService>();
    const size_t before = pinger.Started().size();
    while (pinger.Started().size() == before)
      fresh.Step();
    const double started = fresh.routines().scaledClock;
    fl::device::FakePing* ping = pinger.Last();
    // A case with a reply runs to that moment, for example 2.9 s after the ping started; a case
    // without one runs to the full 3.0 s time-out.
    const double until = started + (c.replyAfter >= 0 ? c.replyAfter : 3.0);
    // The small margin absorbs rounding in the summed frame times, which could otherwise cost one
    // more frame than intended.
    while (fresh.routines().scaledClock + 1e-6 < until)
      fresh.Step();
    if (c.replyAfter >= 0) ping->Complete();
    // Gives the monitor a frame to notice the reply or the time-out. In the case without a reply,
    // the ping is completed only after this frame, so it arrives late.
    fresh.Step();
    // A reply that comes after the time-out changes nothing.
    if (c.replyAfter < 0) ping->Complete();
    fresh.Step();
    EXPECT_EQ(monitor->IsConnectedToInternet(), c.connected);
  }
}

TEST_F(InternetStatusServiceTest, FirstSuccessLogsOnceAndLaterSuccessesLogNothing) {
  pinger.answerAtOnce = true;
  auto* monitor = AddMonitor();
  EXPECT_FALSE(monitor->IsConnectedToInternet());
  RunUntil(10.0);  // several probes, 3 s apart
  EXPECT_TRUE(monitor->IsConnectedToInternet());
  // Shows that the single status line comes from several successful probes and not from just one
  // having run.
  EXPECT_GE(pinger.Started().size(), 3u);
  EXPECT_EQ(StatusLines(), std::vector<std::string>{"Connection Status Changed: True"});
  for (const auto& ping : pinger.Started())
    EXPECT_EQ(ping->address, std::string(InternetStatusService::pingAddress));
}

TEST_F(InternetStatusServiceTest, ProbesStartThreeSecondsAfterTheLastEnded) {
  pinger.answerAtOnce = true;
  AddMonitor();
  const float first = NextPing();
  const float second = NextPing();
  // The tolerance is one and a half frames, 0.025 s, because a probe can only start on a frame
  // boundary.
  EXPECT_NEAR(second - first, 3.0f, 1.5f / 60);
}

TEST_F(InternetStatusServiceTest, NoNetworkIsFalseAtOnceAndSilent) {
  reachability.Set(NetworkReachability::NotReachable);
  auto* monitor = AddMonitor();
  NextPing();  // the ping is still started; the verdict does not wait for it
  // Even a completed ping must not count while the network is unreachable. The status was false
  // from the beginning, so there is no change and nothing is logged.
  pinger.Last()->Complete();
  Frames(2);
  EXPECT_FALSE(monitor->IsConnectedToInternet());
  EXPECT_TRUE(StatusLines().empty());
}

TEST_F(InternetStatusServiceTest, LosingTheNetworkSetsFalseLogsAndRaises) {
  pinger.answerAtOnce = true;
  auto* monitor = AddMonitor();
  std::vector<bool> heard;
  // Records the value passed on each change, so the final comparison covers the order and number
  // of notifications as well as the last state.
  monitor->AddConnectionStatusChangeListener([&](bool v) { heard.push_back(v); });
  NextPing();
  world.Step();
  ASSERT_TRUE(monitor->IsConnectedToInternet());
  reachability.Set(NetworkReachability::NotReachable);
  NextPing();
  EXPECT_FALSE(monitor->IsConnectedToInternet());  // in the frame the probe began
  EXPECT_EQ(StatusLines(), (std::vector<std::string>{"Connection Status Changed: True",
                                                     "Connection Status Changed: False"}));
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(InternetStatusServiceTest, TimeScaleZeroStopsTheTimeOut) {
  // The monitor is first brought to connected, since a time-out could not be told from the initial
  // false otherwise.
  auto* monitor = AddMonitor();
  pinger.answerAtOnce = true;
  NextPing();
  world.Step();
  ASSERT_TRUE(monitor->IsConnectedToInternet());
  pinger.answerAtOnce = false;
  NextPing();  // pending from here on
  fl::Time::timeScale = 0;
  // Ten seconds' worth of frames with the game clock stopped. The pending ping is far beyond three
  // real-time seconds, yet it must not time out, because the limit is counted in game time.
  Frames(60 * 10);
  EXPECT_TRUE(monitor->IsConnectedToInternet());
  const size_t pings = pinger.Started().size();
  fl::Time::timeScale = 1;
  // 182 frames are about 3.03 game seconds: just past the time-out, but well before the next
  // probe, due three seconds after this one ended. The ping count therefore stays the same.
  Frames(60 * 3 + 2);
  EXPECT_FALSE(monitor->IsConnectedToInternet());
  EXPECT_EQ(pinger.Started().size(), pings);
}

TEST_F(InternetStatusServiceTest, NewestMonitorWins) {
  auto* first = AddMonitor();
  EXPECT_EQ(InternetStatusService::Instance(), first);
  auto* second = AddMonitor();
  EXPECT_EQ(InternetStatusService::Instance(), second);
  ASSERT_FALSE(log.lines.empty());
  EXPECT_EQ(log.lines.back().message, "InternetStatus already existed!");
  EXPECT_EQ(log.lines.back().type, fl::LogType::Error);
  // The newer monitor takes over Instance() as soon as it is added, while the older one is gone
  // only after the next step. The Ref lets the test see that without touching a destroyed
  // component.
  fl::Ref<InternetStatusService> older = first;
  world.Step();
  EXPECT_TRUE(older == nullptr);
  EXPECT_EQ(InternetStatusService::Instance(), second);
}

}  // namespace
}  // namespace Tarvik::Client::Integration::Runtime::Utils
