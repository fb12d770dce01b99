#include "engine/device/IcmpPing.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace fl::device {

namespace {
constexpr std::uint8_t ECHO_REQUEST = 8;
constexpr std::uint8_t ECHO_REPLY = 0;

struct EchoHeader {
  std::uint8_t type;
  std::uint8_t code;
  std::uint16_t checksum;
  std::uint16_t id;
  std::uint16_t sequence;
};

std::uint16_t Checksum(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i + 1 < size; i += 2)
    sum += (bytes[i] << 8) | bytes[i + 1];
  if (size % 2) sum += bytes[size - 1] << 8;
  while (sum >> 16)
    sum = (sum & 0xffff) + (sum >> 16);
  return htons(static_cast<std::uint16_t>(~sum));
}

std::uint16_t NextSequence() {
  static std::atomic<std::uint16_t> next{0};
  return ++next;
}

void WarnRefusedOnce(int error) {
  static std::atomic<bool> warned{false};
  if (warned.exchange(true)) return;
  fl::Log::Warning(std::string("ping: ICMP datagram socket refused (") + std::strerror(error) +
                   "); connectivity reads as offline");
}
}  // namespace

IcmpPing::IcmpPing(const std::string& address) {
  sockaddr_in target{};
  target.sin_family = AF_INET;
  // Dotted IPv4 only: a name would need a lookup, which is traffic of its own.
  if (inet_pton(AF_INET, address.c_str(), &target.sin_addr) != 1) return;
  socket_ = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
  if (socket_ < 0) {
    WarnRefusedOnce(errno);
    return;
  }
  sequence_ = NextSequence();
  EchoHeader echo{ECHO_REQUEST, 0, 0, 0, htons(sequence_)};
  echo.checksum = Checksum(&echo, sizeof echo);  // the kernel redoes it with its own id
  sentAt_ = std::chrono::steady_clock::now();
  sent_ = sendto(socket_, &echo, sizeof echo, 0, reinterpret_cast<const sockaddr*>(&target),
                 sizeof target) == static_cast<ssize_t>(sizeof echo);
}

IcmpPing::~IcmpPing() {
  if (socket_ >= 0) close(socket_);
}

bool IcmpPing::IsDone() {
  if (done_ || !sent_) return done_;
  // Drain what has arrived; only our own echo reply finishes the ping.
  EchoHeader reply{};
  for (;;) {
    const ssize_t n = recv(socket_, &reply, sizeof reply, 0);
    if (n < 0) break;
    if (n >= static_cast<ssize_t>(sizeof reply) && reply.type == ECHO_REPLY &&
        ntohs(reply.sequence) == sequence_) {
      done_ = true;
      time_ = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now() - sentAt_)
                                   .count());
      close(socket_);
      socket_ = -1;
      break;
    }
  }
  return done_;
}

}  // namespace fl::device
