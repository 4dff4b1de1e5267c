// The network link of a network game: one reliable, ordered stream of
// messages to each peer over UDP (ENet, which lives only in this folder).
// The game's own messages are bytes to it (net_message.h says what they hold).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct NetLink;

enum class NetEventType : int { None, Connected, Received, Gone };
struct NetEvent {
  NetEventType type = NetEventType::None;
  int peer = -1;               // which peer (0 ... peers - 1 on a host, 0 on a guest)
  std::vector<uint8_t> bytes;  // Received: the message
};

// How long a peer may stay silent (no packet, not even ENet's pings) before
// it counts as gone.
constexpr uint32_t kNetTimeoutMillis = 5000;

// A host taking up to `peers` peers on `port` (0: any free port) of the
// address `bind` ("" or "0.0.0.0": every address of the machine). Null with
// `error` set when the port cannot be had.
NetLink* NetHost(const std::string& bind, uint16_t port, int peers, std::string* error);
// Starts connecting to `host` (a name or an address) on `port`; the
// Connected event says it succeeded, Gone that it did not. Null with `error`
// when the name cannot be resolved.
NetLink* NetConnect(const std::string& host, uint16_t port, std::string* error);
// The port the link listens on (a host's own, useful after port 0).
uint16_t NetLocalPort(const NetLink* link);
// Queues `bytes` to `peer`, reliable and in order; false when the peer is
// not connected. Sent at the next NetPoll or NetFlush.
bool NetSend(NetLink* link, int peer, const std::vector<uint8_t>& bytes);
void NetFlush(NetLink* link);
// Sends what is queued and takes the next event, waiting at most `waitMillis`
// for one; None when none came.
NetEvent NetPoll(NetLink* link, uint32_t waitMillis);
// Cuts `peer` off at once (a hostile or broken one): it hears no more.
void NetDrop(NetLink* link, int peer);
// Lets `peer` go once what is queued for it has reached it (a refusal).
void NetDismiss(NetLink* link, int peer);
// This machine's IPv4 addresses other than loopback ("192.168.1.20"), for
// telling a player where to join; empty when it has none or cannot say.
std::vector<std::string> NetMachineAddresses();
// Says goodbye to every peer (waiting at most `waitMillis` for them to hear
// it) and frees the link.
void NetClose(NetLink* link, uint32_t waitMillis);
