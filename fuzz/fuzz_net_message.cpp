// Fuzzes the decoder of the network game's messages with whatever a hostile
// or broken peer may send: a message it takes is one this side could have
// sent, byte for byte.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/net/net_message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  NetMessage message;
  std::string why;
  if (!DecodeNetMessage(data, size, &message, &why)) {
    if (why.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  for (const NetKey& key : message.keys) {
    if (static_cast<int>(key.key) < 0 || static_cast<int>(key.key) >= kGameKeyCount) std::abort();
  }
  if (message.millis == 0 || message.millis > kNetMaxFrameMillis) std::abort();
  std::vector<uint8_t> again;
  if (!EncodeNetMessage(message, &again)) std::abort();
  if (again.size() != size || !std::equal(again.begin(), again.end(), data)) std::abort();
  return 0;
}
