// The test relay that spoils a loopback link: plain UDP sockets send numbered datagrams through it
// and check what arrives against what the relay says it did.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "udp_relay.h"

namespace {

// A plain UDP socket on 127.0.0.1 that sends and receives 32-bit numbers.
struct NumberSocket {
  int fd = UdpRelayOpenSocket();
  ~NumberSocket() {
    if (fd >= 0) close(fd);
  }
  uint16_t Port() const { return UdpRelaySocketPort(fd); }
  void Send(uint16_t port, uint32_t number) const {
    sockaddr_in to = UdpRelayLoopback(port);
    sendto(fd, &number, sizeof number, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  }
  // The next number, waiting at most timeoutMs; 0 when none came. fromPort is its sender's port.
  int Receive(int timeoutMs, uint32_t& number, uint16_t& fromPort) const {
    pollfd wait{fd, POLLIN, 0};
    if (poll(&wait, 1, timeoutMs) != 1) return 0;
    sockaddr_in from{};
    socklen_t length = sizeof from;
    if (recvfrom(fd, &number, sizeof number, 0, reinterpret_cast<sockaddr*>(&from), &length) != sizeof number)
      return 0;
    fromPort = ntohs(from.sin_port);
    return 1;
  }
};

// Collects numbers until `quietMs` pass with none (the relay has settled before this is called).
std::vector<uint32_t> Drain(const NumberSocket& socket, int quietMs, std::vector<uint16_t>* fromPorts = nullptr) {
  std::vector<uint32_t> numbers;
  uint32_t number;
  uint16_t from;
  while (numbers.size() < 100000 && socket.Receive(quietMs, number, from)) {
    numbers.push_back(number);
    if (fromPorts) fromPorts->push_back(from);
  }
  return numbers;
}

constexpr uint32_t kCount = 200;

// Sends 0..kCount-1 from `client` through the relay, draining `target` as it goes so that no socket
// buffer overflows, and returns what the target received in the order it came.
std::vector<uint32_t> SendThrough(UdpRelay& relay, const NumberSocket& client, const NumberSocket& target,
                                  long alreadyReceived = 0) {
  std::vector<uint32_t> arrived;
  uint32_t number;
  uint16_t from;
  for (uint32_t i = 0; i < kCount; i++) {
    client.Send(relay.Port(), i);
    while (target.Receive(0, number, from)) arrived.push_back(number);
    if (i % 16 == 15) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(relay.WaitUntilSettled(alreadyReceived + kCount, 5000));
  for (uint32_t got : Drain(target, 50)) arrived.push_back(got);
  return arrived;
}

// Starts a relay towards `target` with the given spoiling; the test stops at once if it cannot.
#define START_RELAY(relay, target, settings)      \
  do {                                            \
    (settings).targetPort = (target).Port();      \
    ASSERT_TRUE((relay).Start(settings));         \
    ASSERT_NE((relay).Port(), 0);                 \
  } while (0)

std::vector<uint32_t> Sequence(uint32_t count) {
  std::vector<uint32_t> numbers;
  for (uint32_t i = 0; i < count; i++) numbers.push_back(i);
  return numbers;
}

TEST(UdpRelay, PureForwardingCarriesEveryDatagramOnceInOrderBothWays) {
  NumberSocket client, target;
  ASSERT_GE(client.fd, 0);
  ASSERT_GE(target.fd, 0);
  UdpRelay relay;
  UdpRelaySettings settings;
  START_RELAY(relay, target, settings);
  EXPECT_EQ(SendThrough(relay, client, target), Sequence(kCount));

  // The target answers the relay's upstream port; the answer reaches the client from the relay's port.
  uint32_t number;
  uint16_t upstream;
  client.Send(relay.Port(), 7);
  ASSERT_TRUE(target.Receive(2000, number, upstream));
  target.Send(upstream, 1007);
  uint16_t from;
  ASSERT_TRUE(client.Receive(2000, number, from));
  EXPECT_EQ(number, 1007u);
  EXPECT_EQ(from, relay.Port());

  ASSERT_TRUE(relay.WaitUntilSettled(kCount + 2, 2000));
  UdpRelayCounts counts = relay.Counts();
  EXPECT_EQ(counts.received, kCount + 2);
  EXPECT_EQ(counts.forwarded, kCount + 2);
  EXPECT_EQ(counts.dropped + counts.duplicated + counts.delayed + counts.reordered + counts.refused, 0);
  EXPECT_EQ(counts.clients, 1);
}

TEST(UdpRelay, DropAllDeliversNothing) {
  NumberSocket client, target;
  UdpRelay relay;
  UdpRelaySettings settings;
  settings.dropChance = 1.0;
  START_RELAY(relay, target, settings);
  EXPECT_TRUE(SendThrough(relay, client, target).empty());
  UdpRelayCounts counts = relay.Counts();
  EXPECT_EQ(counts.received, kCount);
  EXPECT_EQ(counts.dropped, kCount);
  EXPECT_EQ(counts.forwarded, 0);
}

TEST(UdpRelay, DuplicatesArriveTwiceAdjacentAndAsCounted) {
  NumberSocket client, target;
  UdpRelay relay;
  UdpRelaySettings settings;
  settings.duplicateChance = 0.3;
  START_RELAY(relay, target, settings);
  std::vector<uint32_t> arrived = SendThrough(relay, client, target);
  UdpRelayCounts counts = relay.Counts();
  ASSERT_GT(counts.duplicated, 0);
  ASSERT_LT(counts.duplicated, kCount);
  EXPECT_EQ(counts.forwarded, kCount + counts.duplicated);
  ASSERT_EQ(arrived.size(), kCount + counts.duplicated);
  // Without delay or reordering, the copies come one after the other and nothing else moves.
  std::vector<uint32_t> once;
  long twice = 0;
  for (size_t i = 0; i < arrived.size(); i++) {
    if (i > 0 && arrived[i] == arrived[i - 1]) {
      twice++;
      continue;
    }
    once.push_back(arrived[i]);
  }
  EXPECT_EQ(twice, counts.duplicated);
  EXPECT_EQ(once, Sequence(kCount));
}

TEST(UdpRelay, ReorderedDatagramsComeJustAfterTheirSuccessor) {
  NumberSocket client, target;
  UdpRelay relay;
  UdpRelaySettings settings;
  settings.reorderChance = 0.2;
  START_RELAY(relay, target, settings);
  std::vector<uint32_t> arrived = SendThrough(relay, client, target);
  UdpRelayCounts counts = relay.Counts();
  ASSERT_GT(counts.reordered, 0);
  EXPECT_EQ(counts.forwarded, kCount);
  std::vector<uint32_t> sorted = arrived;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, Sequence(kCount));  // each exactly once
  long swapped = 0;
  for (size_t i = 1; i < arrived.size(); i++)
    if (arrived[i] < arrived[i - 1]) {
      swapped++;
      EXPECT_EQ(arrived[i] + 1, arrived[i - 1]) << "at " << i;
    }
  EXPECT_EQ(swapped, counts.reordered);
}

TEST(UdpRelay, DelayedDatagramsComeNoSoonerThanTheShortestDelay) {
  NumberSocket client, target;
  UdpRelay relay;
  UdpRelaySettings settings;
  settings.delayMinMs = 30;
  settings.delayMaxMs = 60;
  START_RELAY(relay, target, settings);
  auto sent = std::chrono::steady_clock::now();
  client.Send(relay.Port(), 1);
  uint32_t number;
  uint16_t from;
  ASSERT_TRUE(target.Receive(5000, number, from));
  EXPECT_GE(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(30));
  std::vector<uint32_t> arrived = SendThrough(relay, client, target, 1);
  std::sort(arrived.begin(), arrived.end());
  EXPECT_EQ(arrived, Sequence(kCount));
  UdpRelayCounts counts = relay.Counts();
  EXPECT_EQ(counts.delayed, kCount + 1);
  EXPECT_EQ(counts.forwarded, kCount + 1);
}

// Which numbers a relay with this seed lets through at a drop chance of one half.
std::set<uint32_t> Survivors(uint64_t seed) {
  NumberSocket client, target;
  UdpRelay relay;
  UdpRelaySettings settings;
  settings.seed = seed;
  settings.dropChance = 0.5;
  settings.targetPort = target.Port();
  if (!relay.Start(settings)) return {};
  std::vector<uint32_t> arrived = SendThrough(relay, client, target);
  return std::set<uint32_t>(arrived.begin(), arrived.end());
}

TEST(UdpRelay, TheSameSeedMakesTheSameChoices) {
  std::set<uint32_t> first = Survivors(11);
  ASSERT_GT(first.size(), kCount / 4);
  ASSERT_LT(first.size(), kCount * 3 / 4);
  EXPECT_EQ(Survivors(11), first);
  EXPECT_NE(Survivors(12), first);
}

TEST(UdpRelay, EachClientGetsOnlyItsOwnAnswers) {
  NumberSocket guest, spectator, target;
  UdpRelay relay;
  UdpRelaySettings settings;
  START_RELAY(relay, target, settings);
  guest.Send(relay.Port(), 1);
  spectator.Send(relay.Port(), 2);
  // The target answers each datagram's sender (an upstream port of the relay's) with number + 100.
  std::set<uint16_t> upstreams;
  for (int i = 0; i < 2; i++) {
    uint32_t number;
    uint16_t from;
    ASSERT_TRUE(target.Receive(2000, number, from));
    upstreams.insert(from);
    target.Send(from, number + 100);
  }
  EXPECT_EQ(upstreams.size(), 2u);
  EXPECT_EQ(Drain(guest, 100), std::vector<uint32_t>{101});
  EXPECT_EQ(Drain(spectator, 100), std::vector<uint32_t>{102});
  EXPECT_EQ(relay.Counts().clients, 2);
}

TEST(UdpRelay, StopsByItselfAtTheEndOfItsLifetime) {
  NumberSocket client, target;
  UdpRelay relay;
  UdpRelaySettings settings;
  settings.lifetimeMs = 100;
  START_RELAY(relay, target, settings);
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (relay.Running() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_FALSE(relay.Running());
  client.Send(relay.Port(), 1);
  EXPECT_TRUE(Drain(target, 100).empty());
  EXPECT_EQ(relay.Counts().received, 0);
}

}  // namespace
