// A UDP relay on 127.0.0.1 for network tests: it stands between a game's peers and spoils the link
// (drops, duplicates, delays and reorders datagrams, each choice drawn from a seed) so that a test
// can show the network layer carries a game through a bad link. It runs in a thread of the test
// process, wakes at least every few milliseconds, and ends when told or after its lifetime.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <thread>
#include <utility>
#include <vector>

// What the relay does to the link; all zero is pure forwarding. Chances are 0..1.
struct UdpRelaySettings {
  uint16_t targetPort = 0;    // datagrams from clients go to 127.0.0.1:targetPort
  uint64_t seed = 1;          // every choice is a function of the seed, the flow and the datagram's number
  double dropChance = 0;
  double duplicateChance = 0;  // the datagram is sent twice
  int delayMinMs = 0;          // each datagram waits a draw from [delayMinMs, delayMaxMs]
  int delayMaxMs = 0;
  double reorderChance = 0;    // the datagram is held back and sent after the next one of its flow
  int reorderHoldMs = 40;      // a held datagram goes on alone when nothing follows it for this long
  int lifetimeMs = 120000;     // the relay stops by itself after this, told or not
};

// What the relay has done so far. forwarded counts datagrams sent on (a duplicate's copies both);
// once nothing is pending, forwarded == received - dropped + duplicated.
struct UdpRelayCounts {
  long received = 0;
  long forwarded = 0;
  long dropped = 0;
  long duplicated = 0;
  long delayed = 0;    // sent later than they came, by a delay above zero
  long reordered = 0;  // held back and sent after a later datagram of their flow
  long refused = 0;    // from a client beyond the relay's limit
  long clients = 0;
  long pending = 0;    // taken in but not yet sent: waiting out a delay or held back
};

// A number in [0, 1) that depends only on its four arguments (a SplitMix64 finish over them).
inline double UdpRelayDraw(uint64_t seed, uint64_t flow, uint64_t number, uint64_t purpose) {
  uint64_t x = seed ^ (flow * 0x9E3779B97F4A7C15ull) ^ (number * 0xBF58476D1CE4E5B9ull) ^
               (purpose * 0x94D049BB133111EBull);
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  x ^= x >> 31;
  return static_cast<double>(x >> 11) * 0x1p-53;
}

// A loopback address with the given port.
inline sockaddr_in UdpRelayLoopback(uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// A non-blocking UDP socket bound to 127.0.0.1 on a port the system chooses; -1 when none.
inline int UdpRelayOpenSocket() {
  int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in address = UdpRelayLoopback(0);
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// The port a bound socket listens on; 0 when unknown.
inline uint16_t UdpRelaySocketPort(int fd) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
  return ntohs(address.sin_port);
}

struct UdpRelay {
  // Binds the relay's port and starts its thread (once in a relay's life); 1 on success. Port() is
  // then the port to send to.
  int Start(const UdpRelaySettings& settings) {
    if (thread_.joinable() || settings.targetPort == 0) return 0;
    settings_ = settings;
    listen_ = UdpRelayOpenSocket();
    if (listen_ < 0) return 0;
    port_ = UdpRelaySocketPort(listen_);
    running_ = true;
    thread_ = std::thread([this] { Run(); });
    return port_ != 0;
  }
  // The relay's own port, which clients send to; 0 before Start.
  uint16_t Port() const { return port_; }
  // 1 while the thread runs (it ends on Stop or at the end of its lifetime).
  int Running() const { return running_ ? 1 : 0; }
  // Ends the thread (within a few milliseconds) and closes every socket; datagrams still pending are lost.
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    for (Client& client : clients_) close(client.upstream);
    clients_.clear();
    if (listen_ >= 0) close(listen_);
    listen_ = -1;
  }
  // A snapshot of what the relay has done.
  UdpRelayCounts Counts() const {
    UdpRelayCounts counts;
    counts.received = received_;
    counts.forwarded = forwarded_;
    counts.dropped = dropped_;
    counts.duplicated = duplicated_;
    counts.delayed = delayed_;
    counts.reordered = reordered_;
    counts.refused = refused_;
    counts.clients = clientCount_;
    counts.pending = pending_;
    return counts;
  }
  // Waits, at most timeoutMs, until the relay has taken in `received` datagrams and holds none; 1 if so.
  int WaitUntilSettled(long received, int timeoutMs) const {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
      if (received_ >= received && pending_ == 0) return 1;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return 0;
  }

  UdpRelay() = default;
  ~UdpRelay() { Stop(); }
  UdpRelay(const UdpRelay&) = delete;
  UdpRelay& operator=(const UdpRelay&) = delete;

 private:
  static constexpr size_t kMaxClients = 16;  // a host's guest and its spectators, with room to spare
  static constexpr int kWakeMs = 5;           // the longest the thread sleeps before looking at stop_
  static constexpr int kBatch = 64;           // datagrams read from one socket per wake, so none starves

  struct Datagram {
    int fd = -1;
    sockaddr_in to{};
    std::vector<char> bytes;
    int copies = 1;
    int64_t dueMs = 0;
  };
  struct Held {
    bool full = false;
    int64_t releaseMs = 0;
    Datagram datagram;
  };
  struct Client {
    sockaddr_in address{};
    int upstream = -1;     // connected to the target, so only the target's answers come in
    uint64_t taken[2] = {0, 0};  // per direction: 0 towards the target, 1 back to the client
    Held held[2];
  };

  int64_t NowMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_)
        .count();
  }

  void Run() {
    start_ = std::chrono::steady_clock::now();
    while (!stop_ && NowMs() < settings_.lifetimeMs) {
      std::vector<pollfd> fds{{listen_, POLLIN, 0}};
      for (const Client& client : clients_) fds.push_back({client.upstream, POLLIN, 0});
      poll(fds.data(), fds.size(), WakeInMs());
      if (fds[0].revents & POLLIN) ReadFromClients();
      for (size_t i = 1; i < fds.size(); i++)
        if (fds[i].revents & POLLIN) ReadFromTarget(i - 1);
      ReleaseLateHolds();
      SendDue();
    }
    running_ = false;
  }

  int WakeInMs() const {
    int64_t now = NowMs();
    int64_t wake = std::min<int64_t>(kWakeMs, settings_.lifetimeMs - now);
    if (!queue_.empty()) wake = std::min(wake, queue_.begin()->first.first - now);
    for (const Client& client : clients_)
      for (const Held& held : client.held)
        if (held.full) wake = std::min(wake, held.releaseMs - now);
    return static_cast<int>(std::max<int64_t>(wake, 0));
  }

  // The client with this address, added (with an upstream socket of its own) when new; -1 when full.
  int ClientIndex(const sockaddr_in& from) {
    for (size_t i = 0; i < clients_.size(); i++)
      if (clients_[i].address.sin_addr.s_addr == from.sin_addr.s_addr &&
          clients_[i].address.sin_port == from.sin_port)
        return static_cast<int>(i);
    if (clients_.size() >= kMaxClients) return -1;
    int upstream = UdpRelayOpenSocket();
    sockaddr_in target = UdpRelayLoopback(settings_.targetPort);
    if (upstream < 0 || connect(upstream, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0) {
      if (upstream >= 0) close(upstream);
      return -1;
    }
    Client client;
    client.address = from;
    client.upstream = upstream;
    clients_.push_back(client);
    clientCount_ = static_cast<long>(clients_.size());
    return static_cast<int>(clients_.size() - 1);
  }

  void ReadFromClients() {
    std::vector<char> buffer(65536);
    for (int i = 0; i < kBatch; i++) {
      sockaddr_in from{};
      socklen_t length = sizeof from;
      ssize_t got = recvfrom(listen_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
      if (got < 0) return;
      int index = ClientIndex(from);
      if (index < 0) {
        received_++;
        refused_++;
        continue;
      }
      sockaddr_in target = UdpRelayLoopback(settings_.targetPort);
      Take(index, 0, clients_[index].upstream, target, buffer.data(), got);
    }
  }

  void ReadFromTarget(size_t index) {
    std::vector<char> buffer(65536);
    for (int i = 0; i < kBatch; i++) {
      // A refused send comes back as an error here (nothing listens at the target yet): skip it.
      ssize_t got = recv(clients_[index].upstream, buffer.data(), buffer.size(), 0);
      if (got < 0 && errno == ECONNREFUSED) continue;
      if (got < 0) return;
      Take(static_cast<int>(index), 1, listen_, clients_[index].address, buffer.data(), got);
    }
  }

  // Decides one datagram's fate and only then counts it received, so that a reader who sees it
  // received also sees it pending until it is sent.
  void Take(int index, int direction, int fd, const sockaddr_in& to, const char* bytes, ssize_t size) {
    Decide(index, direction, fd, to, bytes, size);
    CountPending();
    received_++;
  }

  // Drops the datagram, or queues it (perhaps twice, perhaps late, perhaps held back).
  void Decide(int index, int direction, int fd, const sockaddr_in& to, const char* bytes, ssize_t size) {
    Client& client = clients_[index];
    uint64_t flow = static_cast<uint64_t>(index) * 2 + direction;
    uint64_t number = client.taken[direction]++;
    auto draw = [&](uint64_t purpose) { return UdpRelayDraw(settings_.seed, flow, number, purpose); };
    if (draw(0) < settings_.dropChance) {
      dropped_++;
      return;
    }
    int64_t now = NowMs();
    Datagram datagram;
    datagram.fd = fd;
    datagram.to = to;
    datagram.bytes.assign(bytes, bytes + size);
    datagram.copies = draw(1) < settings_.duplicateChance ? 2 : 1;
    if (datagram.copies == 2) duplicated_++;
    int span = std::max(0, settings_.delayMaxMs - settings_.delayMinMs);
    int delay = settings_.delayMinMs + static_cast<int>(draw(2) * (span + 1));
    if (delay > 0) delayed_++;
    datagram.dueMs = now + delay;
    Held& held = client.held[direction];
    if (held.full) {
      int64_t due = datagram.dueMs;
      Queue(std::move(datagram));
      held.datagram.dueMs = std::max(held.datagram.dueMs, due);
      Queue(std::move(held.datagram));
      held.full = false;
      reordered_++;
    } else if (draw(3) < settings_.reorderChance) {
      held.full = true;
      held.releaseMs = datagram.dueMs + settings_.reorderHoldMs;
      held.datagram = std::move(datagram);
    } else {
      Queue(std::move(datagram));
    }
  }

  void Queue(Datagram datagram) {
    int64_t due = datagram.dueMs;
    queue_.emplace(std::make_pair(due, order_++), std::move(datagram));
  }

  void ReleaseLateHolds() {
    int64_t now = NowMs();
    for (Client& client : clients_)
      for (Held& held : client.held)
        if (held.full && held.releaseMs <= now) {
          Queue(std::move(held.datagram));
          held.full = false;
        }
    CountPending();
  }

  void SendDue() {
    int64_t now = NowMs();
    while (!queue_.empty() && queue_.begin()->first.first <= now) {
      const Datagram& datagram = queue_.begin()->second;
      for (int copy = 0; copy < datagram.copies; copy++) {
        // Counted before it goes: whoever receives it then reads a count that includes it.
        forwarded_++;
        sendto(datagram.fd, datagram.bytes.data(), datagram.bytes.size(), 0,
               reinterpret_cast<const sockaddr*>(&datagram.to), sizeof datagram.to);
      }
      queue_.erase(queue_.begin());
    }
    CountPending();
  }

  void CountPending() {
    long pending = static_cast<long>(queue_.size());
    for (const Client& client : clients_)
      for (const Held& held : client.held) pending += held.full ? 1 : 0;
    pending_ = pending;
  }

  UdpRelaySettings settings_;
  int listen_ = -1;
  uint16_t port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> running_{false};
  std::chrono::steady_clock::time_point start_;
  std::vector<Client> clients_;                                  // the thread's alone until it ends
  std::map<std::pair<int64_t, uint64_t>, Datagram> queue_;      // by due time, then order of queueing
  uint64_t order_ = 0;
  std::atomic<long> received_{0}, forwarded_{0}, dropped_{0}, duplicated_{0}, delayed_{0}, reordered_{0},
      refused_{0}, clientCount_{0}, pending_{0};
};
