// A network game's frame message: encoded, sent over loopback (ENet),
// received and decoded, one round at a time, as the controller and its
// follower pass a frame. Also the encoding and decoding alone.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/net/net.h"
#include "platform/net/net_message.h"

namespace {
NetMessage TypicalFrame() {
  NetMessage m;
  m.type = NetMessageType::Frame;
  m.frame = 12345;
  m.millis = 30;
  m.keys = {{true, GameKey::Start}, {false, GameKey::Left}};
  return m;
}

void BM_FrameMessageCodec(benchmark::State& state) {
  const NetMessage m = TypicalFrame();
  std::vector<uint8_t> bytes;
  NetMessage decoded;
  std::string why;
  for (auto _ : state) {
    EncodeNetMessage(m, &bytes);
    benchmark::DoNotOptimize(DecodeNetMessage(bytes.data(), bytes.size(), &decoded, &why));
  }
}
BENCHMARK(BM_FrameMessageCodec);

// Waits (bounded) for the next event of `type` on `link`.
bool Await(NetLink* link, NetEventType type, NetEvent* event) {
  for (int i = 0; i < 2000; ++i) {
    *event = NetPoll(link, 5);
    if (event->type == type) return true;
  }
  return false;
}

void BM_FrameMessageOverLoopback(benchmark::State& state) {
  std::string error;
  NetLink* host = NetHost("127.0.0.1", 0, 1, &error);
  NetLink* guest = host ? NetConnect("127.0.0.1", NetLocalPort(host), &error) : nullptr;
  NetEvent event;
  if (!host || !guest || !Await(guest, NetEventType::Connected, &event) ||
      !Await(host, NetEventType::Connected, &event)) {
    state.SkipWithError(("no loopback link: " + error).c_str());
    NetClose(guest, 0);
    NetClose(host, 0);
    return;
  }
  const int peer = event.peer;
  const NetMessage m = TypicalFrame();
  std::vector<uint8_t> bytes;
  NetMessage decoded;
  std::string why;
  for (auto _ : state) {
    EncodeNetMessage(m, &bytes);
    NetSend(host, peer, bytes);
    NetFlush(host);
    if (!Await(guest, NetEventType::Received, &event)) {
      state.SkipWithError("a frame was lost");
      break;
    }
    benchmark::DoNotOptimize(DecodeNetMessage(event.bytes.data(), event.bytes.size(), &decoded, &why));
  }
  NetClose(guest, 100);
  NetClose(host, 100);
}
BENCHMARK(BM_FrameMessageOverLoopback)->Unit(benchmark::kMicrosecond);
}  // namespace
