// The messages two copies of the game exchange in a network game, as bytes.
// Plain code: it knows no transport, and every field is checked before a
// decoded message is handed on, so a peer's damaged or hostile packet is
// refused (and that peer dropped by the caller), never used.
//
// Layout: one type byte, then the fields in order, little-endian, nothing
// after the last field.
//   Hello    u16 protocol, u8 n + n version bytes, u8 k + k x 8 data digest bytes,
//            u8 role (0 a player, 1 a spectator)
//   Welcome  the Hello fields, u32 seed, 11 x i32 settings, i32 battle map (-1 none),
//            u8 save kind (0 none, 1 a file no save loads from, 2 a save: then
//            its kNetSaveBytes bytes)
//   Refuse   u8 n + n bytes of text
//   Frame    u32 frame, u16 ms, u8 n + n x (u8 kind 0 down / 1 up, u8 key 0 ... 7)
//   Digest   u32 frame, u8 n (= kNetDigestBytes) + n bytes
//   Bye      nothing
//   StateAsk u32 frame (a follower whose digest differed asks for the
//            controller's state at that frame)
//   State    u32 frame, u32 n (<= kNetMaxState) + n bytes of JSON text (none:
//            that frame's state is no longer kept)
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

// Bumped whenever a message's layout or meaning changes.
constexpr uint16_t kNetProtocol = 2;
constexpr uint16_t kNetDefaultPort = 46176;
constexpr size_t kNetMaxVersion = 64;
constexpr size_t kNetMaxText = 200;
// One digest a data archive slot (dravlen.idx, dravlen1 ... dravlen3).
constexpr size_t kNetDataSlots = 4;
constexpr size_t kNetDigestBytes = 8;
// How many may watch a network game besides its two players.
constexpr int kNetMostSpectators = 8;
// A frame carries at most this many key events: far more than eight keys
// pressed and released in 30 ms.
constexpr size_t kNetMaxFrameKeys = 64;
// The longest frame a controller may report; a window that was dragged or
// a machine that slept for longer still stays a sane clock value.
constexpr uint16_t kNetMaxFrameMillis = 60000;
// A saved game is exactly this long (the save file's size).
constexpr uint32_t kNetSaveBytes = 820304;
// A battle's state as JSON is far shorter than this.
constexpr uint32_t kNetMaxState = 1u << 20;

// What the host's saved game is, so that both sides' main menus offer the
// same and a resume loads the same battle.
namespace NetSave {
enum : uint8_t { None = 0, Unreadable = 1, Bytes = 2 };
}

enum class NetMessageType : uint8_t { Hello = 1, Welcome = 2, Refuse = 3, Frame = 4, Digest = 5, Bye = 6,
                                      StateAsk = 7, State = 8 };

struct NetKey {
  bool down = true;  // false: a key-up
  GameKey key = GameKey::Up;
};

struct NetMessage {
  NetMessageType type = NetMessageType::Bye;
  // Hello and Welcome.
  uint16_t protocol = kNetProtocol;
  std::string version;
  std::vector<uint8_t> dataDigest;  // kNetDataSlots x kNetDigestBytes
  bool spectator = false;           // Hello: comes to watch; Welcome: admitted to watch
  // Welcome.
  uint32_t seed = 0;
  int32_t settings[kScriptSettingsCount] = {};
  int32_t battleMap = -1;
  uint8_t saveKind = 0;       // NetSave
  std::vector<uint8_t> save;  // NetSave::Bytes: kNetSaveBytes; else empty
  // Refuse.
  std::string text;
  // Frame and Digest.
  uint32_t frame = 0;
  uint16_t millis = 30;
  std::vector<NetKey> keys;
  std::vector<uint8_t> digest;  // Digest: kNetDigestBytes
  // State (with `frame`): printable ASCII, tabs and line ends only.
  std::string state;
};

// The message's bytes; false (and nothing in `bytes`) when a field is out of
// the ranges above, so that a message this side sends always decodes.
bool EncodeNetMessage(const NetMessage& message, std::vector<uint8_t>* bytes);
// Reads one message; false with `why` saying what is wrong when the bytes
// are not exactly one well-formed message (unknown type, a count or length
// out of range, a key or key kind that does not exist, a save that is not a
// save's length, a digest of the wrong length, a state that is no text, bytes missing or left over).
bool DecodeNetMessage(const uint8_t* bytes, size_t size, NetMessage* message, std::string* why);

// A 64-bit digest of bytes (FNV-1a), continued from `digest`; start from
// kNetDigestStart.
constexpr uint64_t kNetDigestStart = 0xcbf29ce484222325ULL;
uint64_t NetDigest(uint64_t digest, const void* bytes, size_t size);
// The digest's eight bytes, little-endian.
void AppendNetDigest(uint64_t digest, std::vector<uint8_t>* bytes);
