// The network game's messages: each kind comes back as it was sent, and
// bytes that are not exactly one well-formed message are refused with a
// reason, whatever field is wrong.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/net/net_message.h"

namespace {
// A welcome with a save attached. Tests that need another kind of welcome start from this one and
// change single fields, so it has to stay within every limit the encoder checks.
NetMessage Welcome() {
  NetMessage m;
  m.type = NetMessageType::Welcome;
  m.version = "V1.0 0.1.0";
  m.dataDigest.assign(kNetDataSlots * kNetDigestBytes, 0xA5);
  m.spectator = true;
  m.seed = 0xDEADBEEF;
  // Gives -3, 4, 11 and so on: a negative value has to survive the trip, and no two settings are
  // alike, so a swapped pair would show.
  for (int i = 0; i < kScriptSettingsCount; ++i) m.settings[i] = i * 7 - 3;
  m.battleMap = 12;
  m.saveKind = NetSave::Bytes;
  m.save.assign(kNetSaveBytes, 0);
  // The first and last bytes are marked so that a save shifted or cut by one byte does not compare
  // equal.
  m.save[0] = 1;
  m.save[kNetSaveBytes - 1] = 2;
  return m;
}

NetMessage Frame() {
  NetMessage m;
  m.type = NetMessageType::Frame;
  // More than 16 bits can hold, so a frame number cut to two bytes would come back as 4464.
  m.frame = 70000;
  m.millis = 33;
  // The same key goes down and up within one frame, so the order of the keys matters as well as
  // their number.
  m.keys = {{true, GameKey::Start}, {false, GameKey::Start}, {true, GameKey::Down}};
  return m;
}

NetMessage Digest() {
  NetMessage m;
  m.type = NetMessageType::Digest;
  m.frame = 400;
  AppendNetDigest(0x0102030405060708ULL, &m.digest);
  return m;
}

NetMessage State() {
  NetMessage m;
  m.type = NetMessageType::State;
  m.frame = 500;
  // Tab, carriage return and newline are allowed in a state's text, while the rows below show 0x01
  // and 0x1B refused.
  m.state = "{\n\t\"screen\": 7\r\n}\n";
  return m;
}

// Encodes a message that is meant to be good; a refusal by the encoder is reported as a failure,
// but the test runs on with whatever bytes there are.
std::vector<uint8_t> Bytes(const NetMessage& m) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(EncodeNetMessage(m, &bytes));
  return bytes;
}

bool Decodes(const std::vector<uint8_t>& bytes, NetMessage* m, std::string* why) {
  return DecodeNetMessage(bytes.data(), bytes.size(), m, why);
}

TEST(NetMessage, EveryKindComesBackAsItWasSent) {
  // One message takes all the decodes in turn, so a field left over from an earlier kind could
  // show up in a later one.
  NetMessage m;
  std::string why;
  ASSERT_TRUE(Decodes(Bytes(Welcome()), &m, &why)) << why;
  EXPECT_EQ(m.type, NetMessageType::Welcome);
  EXPECT_EQ(m.version, "V1.0 0.1.0");
  EXPECT_EQ(m.dataDigest, Welcome().dataDigest);
  EXPECT_TRUE(m.spectator);
  EXPECT_EQ(m.seed, 0xDEADBEEFu);
  for (int i = 0; i < kScriptSettingsCount; ++i) EXPECT_EQ(m.settings[i], i * 7 - 3);
  EXPECT_EQ(m.battleMap, 12);
  EXPECT_EQ(m.saveKind, NetSave::Bytes);
  EXPECT_EQ(m.save, Welcome().save);

  ASSERT_TRUE(Decodes(Bytes(Frame()), &m, &why)) << why;
  EXPECT_EQ(m.frame, 70000u);
  EXPECT_EQ(m.millis, 33);
  ASSERT_EQ(m.keys.size(), 3u);
  EXPECT_TRUE(m.keys[0].down);
  EXPECT_FALSE(m.keys[1].down);
  EXPECT_EQ(m.keys[2].key, GameKey::Down);

  ASSERT_TRUE(Decodes(Bytes(Digest()), &m, &why)) << why;
  EXPECT_EQ(m.frame, 400u);
  EXPECT_EQ(m.digest, Digest().digest);

  ASSERT_TRUE(Decodes(Bytes(State()), &m, &why)) << why;
  EXPECT_EQ(m.type, NetMessageType::State);
  EXPECT_EQ(m.frame, 500u);
  EXPECT_EQ(m.state, State().state);
  NetMessage ask;
  ask.type = NetMessageType::StateAsk;
  ask.frame = 0x01020304;
  ASSERT_TRUE(Decodes(Bytes(ask), &m, &why)) << why;
  EXPECT_EQ(m.type, NetMessageType::StateAsk);
  EXPECT_EQ(m.frame, 0x01020304u);

  NetMessage refuse;
  refuse.type = NetMessageType::Refuse;
  refuse.text = "the game's version differs";
  ASSERT_TRUE(Decodes(Bytes(refuse), &m, &why)) << why;
  EXPECT_EQ(m.text, refuse.text);

  // The other end of each choice: no save bytes, the spectator flag off, and -1, the lowest battle
  // map accepted.
  NetMessage none = Welcome();
  none.saveKind = NetSave::None;
  none.save.clear();
  none.battleMap = -1;
  none.spectator = false;
  ASSERT_TRUE(Decodes(Bytes(none), &m, &why)) << why;
  EXPECT_EQ(m.saveKind, NetSave::None);
  EXPECT_TRUE(m.save.empty());
  EXPECT_EQ(m.battleMap, -1);
  EXPECT_FALSE(m.spectator);
}

// Each row damages a good message in one way.
struct Damage {
  const char* what;
  // A function rather than finished bytes, so the damage is done when its row is run.
  std::function<std::vector<uint8_t>()> bytes;
};

// Encodes the message and overwrites one byte, leaving the length alone. With at() an offset past
// the end throws instead of writing outside the vector.
std::vector<uint8_t> Edited(const NetMessage& m, size_t at, uint8_t value) {
  std::vector<uint8_t> bytes = Bytes(m);
  bytes.at(at) = value;
  return bytes;
}

// Where the fields of Frame() and Welcome() lie.
constexpr size_t kFrameMillisAt = 5, kFrameCountAt = 7, kFrameFirstKindAt = 8;
// Follows the type byte and two more bytes; the version's characters start right after it, at 4.
constexpr size_t kHelloVersionLengthAt = 3;
// Type, two bytes, version length, the version, the slot count, then the digests. With the ten
// characters of V1.0 0.1.0 the digests start at 15. A change to the welcome's layout has to be
// followed here, or the rows damage the wrong field.
size_t WelcomeRoleAt() { return 1 + 2 + 1 + Welcome().version.size() + 1 + kNetDataSlots * kNetDigestBytes; }
// Past the role byte, the four-byte seed, the settings and the four-byte battle map. The 44 is
// eleven settings of four bytes, written out, so it must change along with kScriptSettingsCount.
size_t WelcomeSaveKindAt() { return WelcomeRoleAt() + 1 + 4 + 44 + 4; }
size_t WelcomeBattleMapAt() { return WelcomeSaveKindAt() - 4; }

TEST(NetMessage, BytesThatAreNotOneGoodMessageAreRefused) {
  // Where a row changes a length, it also adjusts the bytes if the limit is what it tests: the
  // digest rows add or drop a byte so that length and content still agree. The rows about missing
  // or extra bytes leave the two in conflict on purpose.
  const Damage rows[] = {
      {"nothing at all", [] { return std::vector<uint8_t>(); }},
      {"an unknown type", [] { return std::vector<uint8_t>{0x77}; }},
      {"a type of zero", [] { return std::vector<uint8_t>{0}; }},
      {"a frame cut short", [] { auto b = Bytes(Frame()); b.pop_back(); return b; }},
      {"a byte past the end", [] { auto b = Bytes(Frame()); b.push_back(0); return b; }},
      {"a frame of 0 ms", [] { auto b = Edited(Frame(), kFrameMillisAt, 0); b[kFrameMillisAt + 1] = 0; return b; }},
      {"a frame of 65535 ms", [] { auto b = Edited(Frame(), kFrameMillisAt, 0xFF); b[kFrameMillisAt + 1] = 0xFF; return b; }},
      {"more keys than the frame holds", [] { return Edited(Frame(), kFrameCountAt, 4); }},
      {"fewer keys than the frame holds", [] { return Edited(Frame(), kFrameCountAt, 2); }},
      {"a count past the limit", [] { return Edited(Frame(), kFrameCountAt, kNetMaxFrameKeys + 1); }},
      {"a key kind that does not exist", [] { return Edited(Frame(), kFrameFirstKindAt, 2); }},
      {"a key that does not exist", [] { return Edited(Frame(), kFrameFirstKindAt + 1, kGameKeyCount); }},
      {"a digest too short", [] { auto b = Edited(Digest(), 5, kNetDigestBytes - 1); b.pop_back(); return b; }},
      {"a digest too long", [] { auto b = Edited(Digest(), 5, kNetDigestBytes + 1); b.push_back(0); return b; }},
      {"a state ask cut short", [] { return std::vector<uint8_t>{static_cast<uint8_t>(NetMessageType::StateAsk), 1, 2}; }},
      {"a state longer than allowed", [] {
         // A state is the type byte, four bytes of frame, four bytes of length at 5, and the text
         // from 9 on.
         auto b = Bytes(State());
         const uint32_t n = kNetMaxState + 1;
         // Writes the length low byte first, as the message stores it.
         for (int i = 0; i < 4; ++i) b[5 + i] = static_cast<uint8_t>(n >> (8 * i));
         // Filled up with spaces, which are valid text, to exactly the length claimed, so the
         // limit is the one rule broken.
         b.resize(9 + n, ' ');
         return b;
       }},
      {"a state longer than its bytes", [] { return Edited(State(), 5, static_cast<uint8_t>(State().state.size() + 1)); }},
      {"a state that is not text", [] { return Edited(State(), 9, 0x01); }},
      {"a version longer than allowed", [] { return Edited(Welcome(), kHelloVersionLengthAt, kNetMaxVersion + 1); }},
      {"a version that is not text", [] { return Edited(Welcome(), kHelloVersionLengthAt + 1, 0x1B); }},
      {"too few data digests", [] { return Edited(Welcome(), kHelloVersionLengthAt + 1 + Welcome().version.size(), kNetDataSlots - 1); }},
      {"a battle map below -1", [] { auto b = Bytes(Welcome()); std::memset(&b[WelcomeBattleMapAt()], 0xFF, 4); b[WelcomeBattleMapAt()] = 0xFE; return b; }},
      {"a role of no known kind", [] { return Edited(Welcome(), WelcomeRoleAt(), 2); }},
      {"a save of no known kind", [] { return Edited(Welcome(), WelcomeSaveKindAt(), 3); }},
      {"a save cut short", [] { auto b = Bytes(Welcome()); b.resize(b.size() - 1); return b; }},
      {"no save after saying one follows",
       [] { auto b = Bytes(Welcome()); b.resize(WelcomeSaveKindAt() + 1); return b; }},
      {"a save after saying none follows", [] { return Edited(Welcome(), WelcomeSaveKindAt(), NetSave::None); }},
      {"a refusal that is not text", [] {
         NetMessage r;
         r.type = NetMessageType::Refuse;
         r.text = "ab";
         auto b = Bytes(r);
         b[2] = '\n';
         return b;
       }},
  };
  for (const Damage& row : rows) {
    NetMessage m;
    // Set beforehand so that the 0 expected below has to come from the decoder clearing the
    // message, not from a fresh message's default.
    m.frame = 99;
    std::string why;
    EXPECT_FALSE(Decodes(row.bytes(), &m, &why)) << row.what;
    EXPECT_FALSE(why.empty()) << row.what;
    EXPECT_EQ(m.frame, 0u) << row.what << ": a refused message leaves nothing of itself";
  }
}

TEST(NetMessage, AMessageOutOfRangeIsNeverSent) {
  // Shared by all the encodes below and checked once at the end: a refused message must not leave
  // a half-written start behind.
  std::vector<uint8_t> bytes;
  NetMessage frame = Frame();
  frame.keys.resize(kNetMaxFrameKeys + 1);
  EXPECT_FALSE(EncodeNetMessage(frame, &bytes));
  frame = Frame();
  frame.millis = 0;
  EXPECT_FALSE(EncodeNetMessage(frame, &bytes));
  frame = Frame();
  // Keys count from 0, so kGameKeyCount is the first value past the last key.
  frame.keys[0].key = static_cast<GameKey>(kGameKeyCount);
  EXPECT_FALSE(EncodeNetMessage(frame, &bytes));
  NetMessage welcome = Welcome();
  // The save kind still says bytes follow, but there is one fewer than kNetSaveBytes.
  welcome.save.pop_back();
  EXPECT_FALSE(EncodeNetMessage(welcome, &bytes));
  welcome = Welcome();
  welcome.version = std::string(kNetMaxVersion + 1, 'v');
  EXPECT_FALSE(EncodeNetMessage(welcome, &bytes));
  NetMessage digest = Digest();
  digest.digest.push_back(0);
  EXPECT_FALSE(EncodeNetMessage(digest, &bytes));
  NetMessage state = State();
  state.state[0] = 0x1B;
  EXPECT_FALSE(EncodeNetMessage(state, &bytes));
  // Replaces the whole text, the 0x1B too, so this time the length alone is wrong.
  state.state.assign(kNetMaxState + 1, ' ');
  EXPECT_FALSE(EncodeNetMessage(state, &bytes));
  EXPECT_TRUE(bytes.empty());
}

TEST(NetMessage, TheDigestFollowsEveryByte) {
  // The two differ in the ninth and last letter, the byte a loop ending one too early would miss.
  const char a[] = "landscape", b[] = "landscapf";
  EXPECT_NE(NetDigest(kNetDigestStart, a, 9), NetDigest(kNetDigestStart, b, 9));
  // A digest can be carried on in pieces: the result for "land" serves as the start for "scape"
  // and gives the same value as the nine letters at once.
  EXPECT_EQ(NetDigest(NetDigest(kNetDigestStart, a, 4), a + 4, 5), NetDigest(kNetDigestStart, a, 9));
  std::vector<uint8_t> bytes;
  AppendNetDigest(0x0102030405060708ULL, &bytes);
  // The lowest byte, 8, goes first.
  EXPECT_EQ(bytes, (std::vector<uint8_t>{8, 7, 6, 5, 4, 3, 2, 1}));
}
}  // namespace
