#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/device/Device.h"
#include "engine/device/FakePinger.h"
#include "engine/device/IcmpPing.h"
#include "engine/device/IcmpPinger.h"

// Every real ping here goes to the loopback address and nowhere else.
namespace fl::device {
namespace {

constexpr const char* LOOPBACK = "127.0.0.1";

bool WaitDone(Ping& ping, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    if (ping.IsDone()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return ping.IsDone();
}

bool SystemAllowsPingSockets() {
  const int s = socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
  if (s < 0) return false;
  close(s);
  return true;
}

TEST(Device, OfflineByDefaultReachesNothingAndNeverPings) {
  ASSERT_FALSE(Device::Online());
  EXPECT_EQ(Device::Reachability().Reachability(), NetworkReachability::NotReachable);
  auto ping = Device::Pinger().StartPing(LOOPBACK);
  // A real echo to loopback answers in well under this; the offline one must not.
  EXPECT_FALSE(WaitDone(*ping, std::chrono::milliseconds(200)));
  EXPECT_EQ(ping->Time(), -1);
  EXPECT_EQ(dynamic_cast<IcmpPing*>(ping.get()), nullptr);
}

TEST(Device, OnlineSwitchesToIcmpAndBack) {
  Device::SetOnline(true);
  auto online = Device::Pinger().StartPing(LOOPBACK);
  Device::SetOnline(false);
  auto offline = Device::Pinger().StartPing(LOOPBACK);
  EXPECT_NE(dynamic_cast<IcmpPing*>(online.get()), nullptr);
  EXPECT_EQ(dynamic_cast<IcmpPing*>(offline.get()), nullptr);
}

TEST(IcmpPing, LoopbackEchoFinishesOrFallsBackCleanly) {
  IcmpPinger pinger;
  auto ping = pinger.StartPing(LOOPBACK);
  auto& icmp = dynamic_cast<IcmpPing&>(*ping);
  if (SystemAllowsPingSockets()) {
    EXPECT_TRUE(icmp.Sent());
    EXPECT_TRUE(WaitDone(icmp, std::chrono::seconds(2)));
    EXPECT_GE(icmp.Time(), 0);
  } else {
    // net.ipv4.ping_group_range forbids us: nothing sent, never done, no crash.
    EXPECT_FALSE(icmp.Sent());
    EXPECT_FALSE(WaitDone(icmp, std::chrono::milliseconds(50)));
    EXPECT_EQ(icmp.Time(), -1);
  }
}

TEST(IcmpPing, NamesAreNeverLookedUp) {
  IcmpPing ping("localhost");
  EXPECT_FALSE(ping.Sent());
  EXPECT_FALSE(ping.IsDone());
}

TEST(FakePinger, RemembersPingsAndFinishesThemWhenTold) {
  FakePinger pinger;
  auto first = pinger.StartPing("127.0.0.2");
  EXPECT_FALSE(first->IsDone());
  pinger.Last()->Complete(12);
  EXPECT_TRUE(first->IsDone());
  EXPECT_EQ(first->Time(), 12);
  pinger.answerAtOnce = true;
  EXPECT_TRUE(pinger.StartPing("127.0.0.3")->IsDone());
  ASSERT_EQ(pinger.Started().size(), 2u);
  EXPECT_EQ(pinger.Started()[1]->address, "127.0.0.3");
}

}  // namespace
}  // namespace fl::device
