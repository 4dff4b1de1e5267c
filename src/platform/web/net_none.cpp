// Network play in a browser: browsers send no UDP, so the browser build
// leaves it out; --host, --join and --watch say so and the run ends.
#include "platform/net/net.h"

namespace {
const char kNoNetwork[] = "network play is left out of the browser build: browsers have no UDP";
}  // namespace

NetLink* NetHost(const std::string&, uint16_t, int, std::string* error) {
  *error = kNoNetwork;
  return nullptr;
}

NetLink* NetConnect(const std::string&, uint16_t, std::string* error) {
  *error = kNoNetwork;
  return nullptr;
}

// No link is ever made, so nothing below is called with one.
uint16_t NetLocalPort(const NetLink*) { return 0; }
bool NetSend(NetLink*, int, const std::vector<uint8_t>&) { return false; }
void NetFlush(NetLink*) {}
NetEvent NetPoll(NetLink*, uint32_t) { return NetEvent(); }
void NetDrop(NetLink*, int) {}
void NetDismiss(NetLink*, int) {}
std::vector<std::string> NetMachineAddresses() { return {}; }
void NetClose(NetLink*, uint32_t) {}
