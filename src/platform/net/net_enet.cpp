// The network link on ENet. A thread of the link's own services ENet every
// few milliseconds, so that a frame that takes long (a landscape being made)
// still answers the peer's pings and acknowledgements; the game's calls and
// that thread take turns on the host under one lock.
#include <enet/enet.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/net/net.h"

// The service thread and the game's calls share `host`, `events` and `stop` under `lock`.
// `arrived` has two uses: it wakes a NetPoll that waits for an event, and the service thread when
// it must stop.
struct NetLink {
  ENetHost* host = nullptr;
  ENetPeer* server = nullptr;  // a guest's one peer
  std::mutex lock;
  std::condition_variable arrived;
  std::deque<NetEvent> events;  // taken from ENet, not yet by the game
  bool stop = false;
  std::thread service;
};

namespace {
bool gInitialized = false;

bool Initialize(std::string* error) {
  if (gInitialized) return true;
  if (enet_initialize() != 0) {
    *error = "the network library could not start";
    return false;
  }
  gInitialized = true;
  return true;
}

// ENet keeps a host's peers in one array, so the distance from its start is the peer's number, the
// same one PeerOf turns back into a pointer.
int PeerId(const NetLink* link, const ENetPeer* peer) { return static_cast<int>(peer - link->host->peers); }

// Null for a number out of range and for a peer still connecting or already leaving, so callers
// need no state check of their own. Callers hold the lock, since servicing changes the state.
ENetPeer* PeerOf(NetLink* link, int peer) {
  if (!link || !link->host || peer < 0 || static_cast<size_t>(peer) >= link->host->peerCount) return nullptr;
  ENetPeer* p = &link->host->peers[peer];
  return p->state == ENET_PEER_STATE_CONNECTED ? p : nullptr;
}

// The 0 keeps ENet's default retry limit. With the minimum and maximum equal, the retry count no
// longer matters and the time alone decides.
void LimitSilence(ENetPeer* peer) { enet_peer_timeout(peer, 0, kNetTimeoutMillis, kNetTimeoutMillis); }

// Takes every event ENet has now into the link's queue; the lock is held.
void ServiceNow(NetLink* link) {
  ENetEvent event;
  // A timeout of 0 means that this never waits while it holds the lock; the loop runs until ENet
  // has nothing more to give.
  while (enet_host_service(link->host, &event, 0) > 0) {
    NetEvent taken;
    taken.peer = PeerId(link, event.peer);
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        LimitSilence(event.peer);
        taken.type = NetEventType::Connected;
        break;
      case ENET_EVENT_TYPE_RECEIVE:
        taken.type = NetEventType::Received;
        taken.bytes.assign(event.packet->data, event.packet->data + event.packet->dataLength);
        // ENet hands a received packet over to the receiver, so it is freed here, after its bytes
        // were copied.
        enet_packet_destroy(event.packet);
        break;
      case ENET_EVENT_TYPE_DISCONNECT: taken.type = NetEventType::Gone; break;
      case ENET_EVENT_TYPE_NONE: continue;
    }
    link->events.push_back(std::move(taken));
    link->arrived.notify_all();
  }
}

// The wait gives up the lock for up to 5 ms a round, which is when the game's calls get their
// turn. Only `stop` ends it early: a notice meant for NetPoll finds the condition false and the
// wait goes on.
void ServiceLoop(NetLink* link) {
  std::unique_lock<std::mutex> hold(link->lock);
  while (!link->stop) {
    ServiceNow(link);
    link->arrived.wait_for(hold, std::chrono::milliseconds(5), [link] { return link->stop; });
  }
}

NetLink* StartLink(ENetHost* host, ENetPeer* server) {
  NetLink* link = new NetLink;
  link->host = host;
  link->server = server;
  // Started last, because the thread uses `host` at once.
  link->service = std::thread(ServiceLoop, link);
  return link;
}

// `stop` is set under the lock so that the loop cannot miss it between its test and its sleep. The
// lock is released before the join, since the loop needs it back to finish.
void StopService(NetLink* link) {
  {
    std::lock_guard<std::mutex> hold(link->lock);
    link->stop = true;
  }
  link->arrived.notify_all();
  if (link->service.joinable()) link->service.join();
}
}  // namespace

NetLink* NetHost(const std::string& bind, uint16_t port, int peers, std::string* error) {
  if (!Initialize(error)) return nullptr;
  ENetAddress address;
  address.host = ENET_HOST_ANY;
  address.port = port;
  if (!bind.empty() && bind != "0.0.0.0" && enet_address_set_host_ip(&address, bind.c_str()) != 0) {
    *error = "'" + bind + "' is not an address of this machine";
    return nullptr;
  }
  // One channel keeps all messages in a single order; the two zeros set no bandwidth limit.
  ENetHost* host = enet_host_create(&address, static_cast<size_t>(peers), 1, 0, 0);
  if (!host) {
    *error = "cannot open UDP port " + std::to_string(port) + " (is another game using it?)";
    return nullptr;
  }
  return StartLink(host, nullptr);
}

NetLink* NetConnect(const std::string& hostName, uint16_t port, std::string* error) {
  if (!Initialize(error)) return nullptr;
  ENetAddress address;
  if (enet_address_set_host(&address, hostName.c_str()) != 0) {
    *error = "cannot find the host '" + hostName + "'";
    return nullptr;
  }
  address.port = port;
  // Without an address the host only makes connections and takes none; it has room for the one
  // peer.
  ENetHost* host = enet_host_create(nullptr, 1, 1, 0, 0);
  if (!host) {
    *error = "cannot open a UDP socket";
    return nullptr;
  }
  ENetPeer* server = enet_host_connect(host, &address, 1, 0);
  if (!server) {
    enet_host_destroy(host);
    *error = "cannot start connecting to '" + hostName + "'";
    return nullptr;
  }
  // Set before the connection stands, so an attempt nobody answers also ends by this limit. No
  // lock is needed, as the thread does not run yet.
  LimitSilence(server);
  return StartLink(host, server);
}

uint16_t NetLocalPort(const NetLink* link) { return link && link->host ? link->host->address.port : 0; }

bool NetSend(NetLink* link, int peer, const std::vector<uint8_t>& bytes) {
  if (!link) return false;
  std::lock_guard<std::mutex> hold(link->lock);
  ENetPeer* p = PeerOf(link, peer);
  if (!p) return false;
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
  if (!packet) return false;
  // ENet owns the packet only once the send succeeded; after a failure it is still ours to free.
  if (enet_peer_send(p, 0, packet) != 0) {
    enet_packet_destroy(packet);
    return false;
  }
  return true;
}

void NetFlush(NetLink* link) {
  if (!link || !link->host) return;
  std::lock_guard<std::mutex> hold(link->lock);
  enet_host_flush(link->host);
}

NetEvent NetPoll(NetLink* link, uint32_t waitMillis) {
  NetEvent result;
  if (!link || !link->host) return result;
  std::unique_lock<std::mutex> hold(link->lock);
  ServiceNow(link);
  if (link->events.empty() && waitMillis > 0) {
    // The wait releases the lock, so the service thread goes on fetching events and wakes this
    // call when it queues one.
    link->arrived.wait_for(hold, std::chrono::milliseconds(waitMillis), [link] { return !link->events.empty(); });
  }
  if (link->events.empty()) return result;
  result = std::move(link->events.front());
  link->events.pop_front();
  return result;
}

void NetDrop(NetLink* link, int peer) {
  if (!link) return;
  std::lock_guard<std::mutex> hold(link->lock);
  if (ENetPeer* p = PeerOf(link, peer)) {
    // ENet reports no disconnect event for this, so no Gone follows. Messages taken from the peer
    // earlier stay in `events` and still come out of NetPoll.
    enet_peer_disconnect_now(p, 0);
  }
}

void NetDismiss(NetLink* link, int peer) {
  if (!link) return;
  std::lock_guard<std::mutex> hold(link->lock);
  // The peer leaves the connected state at once, so NetSend to it fails from here on; Gone comes
  // when the disconnect is done.
  if (ENetPeer* p = PeerOf(link, peer)) enet_peer_disconnect_later(p, 0);
}

void NetClose(NetLink* link, uint32_t waitMillis) {
  if (!link) return;
  // Once the thread has ended, the rest can use the host without the lock.
  StopService(link);
  if (link->host) {
    bool any = false;
    for (size_t i = 0; i < link->host->peerCount; ++i) {
      ENetPeer* p = &link->host->peers[i];
      if (p->state == ENET_PEER_STATE_CONNECTED) {
        enet_peer_disconnect_later(p, 0);
        any = true;
      }
    }
    // Bounded: the peers' acknowledgements, or the wait running out.
    ENetEvent event;
    // Each round counts as 10 ms even if an event ends it sooner. A `waitMillis` of 25 gives three
    // rounds (0, 10, 20), and with no connected peer there is none.
    for (uint32_t waited = 0; any && waited < waitMillis; waited += 10) {
      if (enet_host_service(link->host, &event, 10) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) {
        enet_packet_destroy(event.packet);
      }
      any = false;
      for (size_t i = 0; i < link->host->peerCount; ++i) {
        if (link->host->peers[i].state != ENET_PEER_STATE_DISCONNECTED) any = true;
      }
    }
    enet_host_destroy(link->host);
  }
  delete link;
}

std::vector<std::string> NetMachineAddresses() {
  std::vector<std::string> addresses;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return addresses;
  for (const ifaddrs* at = list; at; at = at->ifa_next) {
    if (!at->ifa_addr || at->ifa_addr->sa_family != AF_INET) continue;
    const in_addr address = reinterpret_cast<const sockaddr_in*>(at->ifa_addr)->sin_addr;
    if ((ntohl(address.s_addr) >> 24) == 127) continue;
    char text[INET_ADDRSTRLEN] = {};
    if (inet_ntop(AF_INET, &address, text, sizeof text)) addresses.push_back(text);
  }
  freeifaddrs(list);
  return addresses;
}
