/*
 * Turns a NetMessage into bytes and back, holding both directions to the same limits. Encoding
 * checks the whole message first and only then lets a Writer append the type byte and the fields.
 * Decoding runs a Reader over the bytes, checks each field as it comes and stops at the first
 * fault, leaving a default message. The bytes carry no field names, so the write and read code of
 * a type must keep the same order.
 */
#include "platform/net/net_message.h"

namespace {
// U8 keeps the low eight bits and the wider writes are built from it, low part first: U16(0x1234)
// appends 0x34, then 0x12.
struct Writer {
  std::vector<uint8_t>* out;
  void U8(uint32_t v) { out->push_back(static_cast<uint8_t>(v)); }
  void U16(uint32_t v) { U8(v); U8(v >> 8); }
  void U32(uint32_t v) { U16(v); U16(v >> 16); }
  void Bytes(const void* p, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    out->insert(out->end(), b, b + n);
  }
};

// A cursor over the caller's bytes, where `at` and `left` move together. Fail keeps the first
// reason and sets `left` to 0, so a later read of even one byte fails too.
struct Reader {
  const uint8_t* at;
  size_t left;
  std::string* why;
  bool Fail(const char* message) {
    if (why->empty()) *why = message;
    left = 0;
    return false;
  }
  bool Take(size_t n, const uint8_t** p) {
    // Comparing with what is left, rather than adding to `at`, cannot overflow, however large a
    // length the peer sent.
    if (n > left) return Fail("the message ends early");
    *p = at;
    at += n;
    left -= n;
    return true;
  }
  bool U8(uint8_t* v) {
    const uint8_t* p;
    if (!Take(1, &p)) return false;
    *v = p[0];
    return true;
  }
  bool U16(uint16_t* v) {
    const uint8_t* p;
    if (!Take(2, &p)) return false;
    *v = static_cast<uint16_t>(p[0] | p[1] << 8);
    return true;
  }
  // The top byte is widened to unsigned before its shift, because a value of 0x80 or more shifted
  // by 24 does not fit a signed int.
  bool U32(uint32_t* v) {
    const uint8_t* p;
    if (!Take(4, &p)) return false;
    *v = p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
    return true;
  }
  bool Bytes(size_t n, std::vector<uint8_t>* v) {
    const uint8_t* p;
    if (!Take(n, &p)) return false;
    v->assign(p, p + n);
    return true;
  }
};

// Text a peer sends ends up on a terminal: plain printable ASCII only.
bool Printable(const std::string& text) {
  for (char c : text) {
    // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it is
    // unsigned, they fail the second.
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

// A state is JSON text, which may span lines.
bool StateText(const std::string& text) {
  for (char c : text) {
    if ((c < 0x20 || c > 0x7E) && c != '\n' && c != '\r' && c != '\t') return false;
  }
  return true;
}

bool ReadText(Reader& in, size_t maximum, std::string* text) {
  uint8_t n = 0;
  std::vector<uint8_t> bytes;
  if (!in.U8(&n)) return false;
  // The length byte can say up to 255, so the field's own maximum is tested before anything is
  // copied.
  if (n > maximum) return in.Fail("a text is too long");
  if (!in.Bytes(n, &bytes)) return false;
  text->assign(bytes.begin(), bytes.end());
  return Printable(*text) || in.Fail("a text holds what is not printable");
}

bool ReadHello(Reader& in, NetMessage* m) {
  uint8_t slots = 0;
  if (!in.U16(&m->protocol) || !ReadText(in, kNetMaxVersion, &m->version) || !in.U8(&slots)) return false;
  // The count is in slots, not bytes: 4 here stands for the 32 digest bytes that follow.
  if (slots != kNetDataSlots) return in.Fail("the data digest has the wrong length");
  uint8_t role = 0;
  if (!in.Bytes(kNetDataSlots * kNetDigestBytes, &m->dataDigest) || !in.U8(&role)) return false;
  if (role > 1) return in.Fail("a role of no known kind");
  m->spectator = role == 1;
  return true;
}

bool ReadWelcome(Reader& in, NetMessage* m) {
  uint32_t word = 0;
  if (!ReadHello(in, m) || !in.U32(&m->seed)) return false;
  for (int32_t& value : m->settings) {
    if (!in.U32(&word)) return false;
    value = static_cast<int32_t>(word);
  }
  if (!in.U32(&word)) return false;
  // The cast brings the sign back: -1 travels as 0xFFFFFFFF.
  m->battleMap = static_cast<int32_t>(word);
  if (m->battleMap < -1) return in.Fail("the battle map is out of range");
  if (!in.U8(&m->saveKind)) return false;
  if (m->saveKind > NetSave::Bytes) return in.Fail("a saved game of no known kind");
  // Only the kind Bytes is followed by a save, of fixed length and so without a count; for the
  // others the message ends here.
  return m->saveKind != NetSave::Bytes || in.Bytes(kNetSaveBytes, &m->save);
}

bool ReadFrame(Reader& in, NetMessage* m) {
  uint8_t count = 0;
  if (!in.U32(&m->frame) || !in.U16(&m->millis) || !in.U8(&count)) return false;
  // A frame of 0 ms is refused as well as one that is too long; Fits applies the same range before
  // sending.
  if (m->millis == 0 || m->millis > kNetMaxFrameMillis) return in.Fail("the frame length is out of range");
  if (count > kNetMaxFrameKeys) return in.Fail("a frame holds too many keys");
  m->keys.resize(count);
  for (NetKey& key : m->keys) {
    uint8_t kind = 0, code = 0;
    if (!in.U8(&kind) || !in.U8(&code)) return false;
    if (kind > 1) return in.Fail("a key event of no known kind");
    if (code >= kGameKeyCount) return in.Fail("a key that does not exist");
    // The wire has 0 for down and 1 for up, the reverse of the bool; WriteBody turns it the same
    // way.
    key.down = kind == 0;
    key.key = static_cast<GameKey>(code);
  }
  return true;
}

bool ReadDigest(Reader& in, NetMessage* m) {
  uint8_t n = 0;
  if (!in.U32(&m->frame) || !in.U8(&n)) return false;
  if (n != kNetDigestBytes) return in.Fail("the digest has the wrong length");
  return in.Bytes(n, &m->digest);
}

bool ReadState(Reader& in, NetMessage* m) {
  uint32_t n = 0;
  std::vector<uint8_t> bytes;
  if (!in.U32(&m->frame) || !in.U32(&n)) return false;
  // Tested before the bytes are taken. A length of 0 passes and gives an empty state.
  if (n > kNetMaxState) return in.Fail("a state is too long");
  if (!in.Bytes(n, &bytes)) return false;
  m->state.assign(bytes.begin(), bytes.end());
  return StateText(m->state) || in.Fail("a state that is not text");
}

bool ReadBody(Reader& in, NetMessage* m) {
  switch (m->type) {
    case NetMessageType::Hello: return ReadHello(in, m);
    case NetMessageType::Welcome: return ReadWelcome(in, m);
    case NetMessageType::Refuse: return ReadText(in, kNetMaxText, &m->text);
    case NetMessageType::Frame: return ReadFrame(in, m);
    case NetMessageType::Digest: return ReadDigest(in, m);
    case NetMessageType::Bye: return true;
    case NetMessageType::StateAsk: return in.U32(&m->frame);
    case NetMessageType::State: return ReadState(in, m);
  }
  // Reached when the type byte matches no enumerator, such as 0 or 9.
  return in.Fail("a message of no known type");
}

bool HelloFits(const NetMessage& m) {
  return m.version.size() <= kNetMaxVersion && Printable(m.version) &&
         m.dataDigest.size() == kNetDataSlots * kNetDigestBytes;
}

// The sender's counterpart of the Read functions' checks; a limit changed in one place must change
// in the other. It also guards the one-byte lengths: version (64), text (200) and key count (64)
// fit in a byte, while a limit above 255 would be cut short by the write.
bool Fits(const NetMessage& m) {
  switch (m.type) {
    case NetMessageType::Hello: return HelloFits(m);
    case NetMessageType::Welcome:
      return HelloFits(m) && m.battleMap >= -1 && m.saveKind <= NetSave::Bytes &&
             m.save.size() == (m.saveKind == NetSave::Bytes ? kNetSaveBytes : 0);
    case NetMessageType::Refuse: return m.text.size() <= kNetMaxText && Printable(m.text);
    case NetMessageType::Frame:
      return m.millis != 0 && m.millis <= kNetMaxFrameMillis && m.keys.size() <= kNetMaxFrameKeys;
    case NetMessageType::Digest: return m.digest.size() == kNetDigestBytes;
    case NetMessageType::Bye: return true;
    case NetMessageType::StateAsk: return true;
    case NetMessageType::State: return m.state.size() <= kNetMaxState && StateText(m.state);
  }
  return false;
}

void WriteHello(Writer& out, const NetMessage& m) {
  out.U16(m.protocol);
  out.U8(static_cast<uint32_t>(m.version.size()));
  out.Bytes(m.version.data(), m.version.size());
  out.U8(kNetDataSlots);
  out.Bytes(m.dataDigest.data(), m.dataDigest.size());
  out.U8(m.spectator ? 1 : 0);
}

void WriteBody(Writer& out, const NetMessage& m) {
  switch (m.type) {
    case NetMessageType::Welcome:
      WriteHello(out, m);
      out.U32(m.seed);
      for (int32_t value : m.settings) out.U32(static_cast<uint32_t>(value));
      out.U32(static_cast<uint32_t>(m.battleMap));
      out.U8(m.saveKind);
      // Fits made sure that `save` is empty unless the kind is Bytes, so this adds nothing for the
      // other kinds.
      out.Bytes(m.save.data(), m.save.size());
      break;
    case NetMessageType::Hello: WriteHello(out, m); break;
    case NetMessageType::Refuse:
      out.U8(static_cast<uint32_t>(m.text.size()));
      out.Bytes(m.text.data(), m.text.size());
      break;
    case NetMessageType::Frame:
      out.U32(m.frame);
      out.U16(m.millis);
      out.U8(static_cast<uint32_t>(m.keys.size()));
      for (const NetKey& key : m.keys) {
        out.U8(key.down ? 0 : 1);
        out.U8(static_cast<uint32_t>(key.key));
      }
      break;
    case NetMessageType::Digest:
      out.U32(m.frame);
      out.U8(kNetDigestBytes);
      out.Bytes(m.digest.data(), m.digest.size());
      break;
    case NetMessageType::Bye: break;
    case NetMessageType::StateAsk: out.U32(m.frame); break;
    case NetMessageType::State:
      out.U32(m.frame);
      out.U32(static_cast<uint32_t>(m.state.size()));
      out.Bytes(m.state.data(), m.state.size());
      break;
  }
}
}  // namespace

bool EncodeNetMessage(const NetMessage& message, std::vector<uint8_t>* bytes) {
  bytes->clear();
  // Fits does not look at the key codes, so they are checked here, whatever the type of the
  // message.
  for (const NetKey& key : message.keys) {
    if (static_cast<int>(key.key) < 0 || static_cast<int>(key.key) >= kGameKeyCount) return false;
  }
  if (!Fits(message)) return false;
  Writer out{bytes};
  out.U8(static_cast<uint32_t>(message.type));
  WriteBody(out, message);
  return true;
}

bool DecodeNetMessage(const uint8_t* bytes, size_t size, NetMessage* message, std::string* why) {
  // Fail writes only into an empty `why`, so a reason left from an earlier call would hide the new
  // one.
  why->clear();
  *message = NetMessage();
  Reader in{bytes, size, why};
  uint8_t type = 0;
  if (!in.U8(&type)) return false;
  // Any byte may be cast, known or not, since the enum's underlying type is uint8_t; ReadBody
  // refuses the unknown ones.
  message->type = static_cast<NetMessageType>(type);
  if (!ReadBody(in, message)) {
    *message = NetMessage();
    return false;
  }
  if (in.left != 0) {
    *message = NetMessage();
    *why = "the message has bytes past its end";
    return false;
  }
  return true;
}

uint64_t NetDigest(uint64_t digest, const void* bytes, size_t size) {
  const uint8_t* b = static_cast<const uint8_t*>(bytes);
  // The product wraps at 64 bits, as the digest intends. Pieces can be chained: digesting "a" and
  // continuing with "b" gives the same as digesting "ab" at once.
  for (size_t i = 0; i < size; ++i) digest = (digest ^ b[i]) * 0x100000001b3ULL;
  return digest;
}

void AppendNetDigest(uint64_t digest, std::vector<uint8_t>* bytes) {
  // Shifting gives the same order on every machine: 0xcbf29ce484222325 is stored as 0x25 first and
  // 0xcb last.
  for (int i = 0; i < 8; ++i) bytes->push_back(static_cast<uint8_t>(digest >> (8 * i)));
}
