// Decoding a stored entry: node count, unpacked size, the code tree, then the
// bit stream, read from bit 0 of each byte upwards. Each leaf reached yields a
// byte and the walk starts again at the root, the last node.
#include <cstdint>
#include <cstring>

#include "resources/archive.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
// The lanes' loops are built a second time, with all they call (flatten),
// for BMI2 and LZCNT: shifts by any register, which keep the shift count out
// of CL, and a count of leading zeros in one step. Nearly every x86-64
// processor since 2013 has them.
#define DRAVLENS_BIT_CODE 1
#define BIT_CODE __attribute__((target("bmi,bmi2,lzcnt"), flatten))
#endif

CodeTreeTable CodeTree;

namespace {

uint32_t ReadLe32(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

size_t StreamStart(uint32_t nodeCount) { return kStoredHeaderSize + kCodeNodeSize * nodeCount; }

// The head is usable: some nodes, all of them inside the stored bytes.
bool HeadFits(const uint8_t* stored, size_t length) {
  return length >= kStoredHeaderSize && stored[0] != 0 && StreamStart(stored[0]) <= length;
}

// Copies the nodes into CodeTree; 0 when a branch names a missing node.
int FillCodeTree(const uint8_t* stored) {
  uint32_t count = stored[0];
  CodeTree.nodeCount = count;
  std::memcpy(CodeTree.nodes, stored + kStoredHeaderSize, kCodeNodeSize * count);
  for (uint32_t j = 0; j < count; ++j) {
    const CodeNode& node = CodeTree.nodes[j];
    for (int b = 0; b < 2; ++b) {
      if (!((node.flags >> b) & 1) && node.value[b] >= count) return 0;
    }
  }
  return 1;
}

uint32_t DecodePlain(const uint8_t* stream, size_t length, uint32_t skip, uint32_t stop,
                     uint8_t* out) {
  const uint32_t root = CodeTree.nodeCount - 1;
  uint32_t node = root;
  uint32_t produced = 0;
  for (size_t i = 0; i < length; ++i) {
    uint32_t byte = stream[i];
    for (int bit = 0; bit < 8; ++bit) {
      uint32_t b = (byte >> bit) & 1;
      const CodeNode& current = CodeTree.nodes[node];
      if ((current.flags >> b) & 1) {
        if (produced >= skip) out[produced - skip] = current.value[b];
        if (++produced == stop) return produced;
        node = root;
      } else {
        node = current.value[b];
      }
    }
  }
  return produced;
}

// ---- the fast decoder ------------------------------------------------------
//
// Every code starts at the root, so one table indexed by the next LookBits
// stream bits says what they yield from there: up to seven whole codes' bytes
// and the bits those take. Where the bits end inside a longer code the entry
// holds the node they reach, and that code is walked on bit by bit.
//
// One walk through the stream waits on a table load per step, so the stream
// is cut into lanes decoded side by side, each guessing that a code starts
// where it starts. A prefix code falls into step within a few codes, so the
// true walk (the lane before, run on past its end) soon lands on a code start
// the lane also passed through; from there the lane's bytes are the true
// ones. A lane the true walk never meets is decoded again from the true place.
// Lanes write into their own scratch, and only bytes found true are copied
// into the caller's window.

#ifdef DRAVLENS_BIT_CODE
// The processor has BMI1, BMI2 and LZCNT.
bool HasBitInstructions() {
  unsigned a, b, c, d;
  if (!__get_cpuid(0x80000001, &a, &b, &c, &d) || !(c & bit_LZCNT)) return false;
  return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & bit_BMI) && (b & bit_BMI2);
}
bool UseBitCode = HasBitInstructions();  // the lanes run their BIT_CODE build
#endif

// An entry is in two tables: LookBytes the bytes it yields, the first lowest,
// with their count in the top byte (for a long code: the node reached after
// all LookBits bits, count 0), and LookTaken the bits it takes (0: a code
// longer than the table). They are apart so that the small one, which every
// lookup waits on, stays in the nearest cache; the count costs no load of
// its own. (As two members of one struct, GCC 12 left ExtendSteps out of the
// build altogether: the tables stayed one code a lookup, and no test saw it.)
constexpr uint32_t kMaxLookBits = 14;
constexpr uint32_t kOneCodeLookBits = 11;  // the least, also where two codes take more
constexpr uint32_t kMinLookBits = 6;
constexpr uint32_t kMaxStepBytes = 7;  // the eighth is the count
uint64_t LookBytes[1u << kMaxLookBits];
uint8_t LookTaken[1u << kMaxLookBits];
uint32_t LookBits = kMaxLookBits;

constexpr uint64_t WithCount(uint64_t bytes, uint32_t count) {
  return bytes | uint64_t{count} << 56;
}
constexpr uint32_t CountOf(uint64_t entry) { return static_cast<uint32_t>(entry >> 56); }

// The table's single-code entries: every code of at most LookBits bits, found
// by walking all paths of that length down from `node` (loops in a damaged
// tree end there too).
void FillCodes(uint32_t node, uint32_t depth, uint32_t code) {
  const CodeNode& current = CodeTree.nodes[node];
  for (uint32_t b = 0; b < 2; ++b) {
    uint32_t path = code | b << depth;
    uint32_t length = depth + 1;
    if ((current.flags >> b) & 1) {
      for (uint32_t i = path; i < (1u << LookBits); i += 1u << length) {
        LookBytes[i] = WithCount(current.value[b], 1);
        LookTaken[i] = static_cast<uint8_t>(length);
      }
    } else if (length == LookBits) {
      LookBytes[path] = current.value[b];
      LookTaken[path] = 0;
    } else {
      FillCodes(current.value[b], length, path);
    }
  }
}

// Each entry then takes on the codes that follow its first within its bits.
// Entries are extended from the top down: the single-code entry of the bits
// left over always has a smaller index, still unextended.
void ExtendSteps() {
  for (uint32_t i = 1u << LookBits; i-- > 0;) {
    uint32_t bits = LookTaken[i];
    if (bits == 0) continue;
    uint64_t bytes = LookBytes[i] & 0xFF;
    uint32_t count = 1;
    for (; count < kMaxStepBytes; ++count) {
      uint32_t rest = i >> bits;
      uint32_t more = LookTaken[rest];
      if (more == 0 || more > LookBits - bits) break;
      bytes |= (LookBytes[rest] & 0xFF) << (8 * count);
      bits += more;
    }
    LookBytes[i] = WithCount(bytes, count);
    LookTaken[i] = static_cast<uint8_t>(bits);
  }
}

// Wide enough for about two codes a lookup (the stream's bits per unpacked
// byte tell how long codes are; 18 is 2.25 times 8), and never narrower than
// kOneCodeLookBits: a skewed tree with short codes on average still has many
// long ones. But filling an entry costs about as much as decoding four bytes,
// so small entries get a smaller table (bench/archive_bench.cpp, BM_Small*).
uint64_t TwoCodesBits(size_t streamLength, uint32_t size) {
  return size > 0 ? 18 * static_cast<uint64_t>(streamLength) / size + 1 : 0;
}
bool TwoCodesFit(size_t streamLength, uint32_t size) {
  return TwoCodesBits(streamLength, size) <= kMaxLookBits;
}

uint32_t ChooseLookBits(size_t streamLength, uint32_t size) {
  uint64_t twoCodes = TwoCodesBits(streamLength, size);
  uint32_t bits = twoCodes > kOneCodeLookBits && twoCodes <= kMaxLookBits
                      ? static_cast<uint32_t>(twoCodes)
                      : kOneCodeLookBits;
  while (bits > kMinLookBits && (uint64_t{1} << bits) > size / 4) --bits;
  return bits < kMinLookBits ? kMinLookBits : bits;
}

void BuildLookTable(uint32_t bits, bool severalCodes) {
  LookBits = bits;
  FillCodes(CodeTree.nodeCount - 1, 0, 0);
  if (severalCodes) ExtendSteps();
}

// Lookups one peek feeds (a group): the lane loops come in two kinds, for
// tables of up to 11 and up to 14 bits. A group takes at most kGroupBits.
constexpr int LooksPerPeek(uint32_t bits) { return bits <= 11 ? 5 : 4; }
constexpr uint64_t kGroupBits = 56;
static_assert(LooksPerPeek(11) * 11 <= kGroupBits && LooksPerPeek(14) * 14 <= kGroupBits,
              "a group's lookups read only bits a peek holds");

struct Stream {
  const uint8_t* bytes;
  size_t length;
  uint64_t bits;  // 8 * length
};

// One walk through the stream: between groups its whole state is where it
// stands and where its bytes go; the bits ahead are peeked afresh for each
// group.
struct Lane {
  uint64_t at;    // the bit it stands at, from the stream's start
  uint8_t* out;   // where its next bytes go
  uint64_t held;  // within a group: the bits ahead, the next one lowest
};

// The 8 stream bytes holding bit `at`, shifted so that it is bit 0: at least
// 57 valid bits.
bool CanPeek(const Stream& stream, uint64_t at) { return (at >> 3) + 8 <= stream.length; }
inline uint64_t Peek(const uint8_t* bytes, uint64_t at) {
  uint64_t word;
  std::memcpy(&word, bytes + (at >> 3), 8);
  return word >> (at & 7);
}

// A lane at bit `at` writing into `out`; false when `at` is too near the
// stream's end for a peek.
bool StartLane(Lane& lane, const Stream& stream, uint64_t at, uint8_t* out) {
  lane = Lane{at, out, 0};
  return CanPeek(stream, at);
}

// Bit 63 is never one the lookups read (a group reads at most 56), so a
// marker put there tells after the lookups how far the bits moved, instead of
// counting them lookup by lookup.
constexpr uint64_t kMarker = uint64_t{1} << 63;

// A group's start, at a place that allows a peek.
inline void BeginGroup(Lane& lane, const uint8_t* bytes) {
  lane.held = Peek(bytes, lane.at) | kMarker;
}

// One lookup: its bytes go out as one 8-byte store (the stray bytes past
// them are overwritten by the next ones or lie past the lane's output). A
// long code's entry takes no bits, so once one is met the lane's further
// lookups repeat it and the lane waits there. Returns the bits taken.
inline uint32_t LookUp(Lane& lane, uint32_t mask) {
  uint32_t index = static_cast<uint32_t>(lane.held) & mask;
  uint64_t entry = LookBytes[index];
  std::memcpy(lane.out, &entry, 8);
  lane.out += CountOf(entry);
  uint32_t taken = LookTaken[index];
  lane.held >>= taken;
  return taken;
}

// A group's end: the lane moves on by the bits its lookups took.
inline void EndGroup(Lane& lane) { lane.at += static_cast<uint32_t>(__builtin_clzll(lane.held)); }

// A group of lookups for one lane; returns the bits the last one took (0:
// the lane waits at a long code).
template <int kLooks>
inline uint32_t RunGroup(Lane& lane, const uint8_t* bytes, uint32_t mask) {
  BeginGroup(lane, bytes);
  uint32_t taken = 0;
  for (int k = 0; k < kLooks; ++k) taken = LookUp(lane, mask);
  EndGroup(lane);
  return taken;
}

// Walks the code the lane waits at on from the node its table entry reached;
// false when it does not end within the bits a peek holds (only a damaged
// tree or a code of over 40 bits past the table does that).
bool FinishLongCode(Lane& lane, const Stream& stream) {
  if (!CanPeek(stream, lane.at)) return false;
  uint64_t held = Peek(stream.bytes, lane.at);
  uint32_t node = static_cast<uint8_t>(LookBytes[held & ((1u << LookBits) - 1)]);
  uint32_t valid = 64 - static_cast<uint32_t>(lane.at & 7);
  for (uint32_t i = LookBits; i < valid; ++i) {
    uint32_t b = (held >> i) & 1;
    const CodeNode& current = CodeTree.nodes[node];
    if ((current.flags >> b) & 1) {
      *lane.out++ = current.value[b];
      lane.at += i + 1;
      return true;
    }
    node = current.value[b];
  }
  return false;
}

// Decodes on until the lane is at bit `until` or past it, near the stream's
// end, or at a code it cannot finish. It always stops at a code's start.
// (The lane is worked on as a local: stores through its output pointer could
// otherwise touch it, as far as the compiler knows.)
template <int kLooks>
void RunLane(Lane& lane, const Stream& stream, uint64_t until) {
  const uint32_t mask = (1u << LookBits) - 1;
  Lane local = lane;
  while (local.at < until && CanPeek(stream, local.at)) {
    if (RunGroup<kLooks>(local, stream.bytes, mask) == 0 && !FinishLongCode(local, stream)) break;
  }
  lane = local;
}

// ---- lanes side by side ----

constexpr int kLanes = 4;
constexpr size_t kFastStreamBytes = 512;  // shorter streams are walked bit by bit
constexpr size_t kLaneBytes = 4096;      // stream bytes a lane takes at most
constexpr size_t kMinLaneBytes = 256;    // below this, one lane does the rest
constexpr int kMarks = 64;               // code starts a lane remembers
// Each lane but the first starts this far before its share, so that it has
// mostly fallen into step with the true walk where that walk reaches it.
constexpr size_t kLeadBytes = 64;
// A lane yields at most a byte a bit, past its end by a group and a long code.
constexpr size_t kScratchBytes = 8 * (kLaneBytes + kLeadBytes) + 128;
static_assert(kLanes * kMinLaneBytes <= kLaneBytes, "the lone lane fits its scratch");
static_assert(kLeadBytes < kMinLaneBytes, "a lane's lead stays inside the round");

struct LaneRecord {
  uint64_t begin;  // the lane's first bit
  uint64_t end;    // its first byte past the lane, as a bit
  uint32_t marks;
  uint64_t markAt[kMarks];   // code starts the lane passed, as bits
  uint32_t markOut[kMarks];  // how many bytes it had yielded there
};

uint8_t Scratch[kLanes][kScratchBytes];
Lane Lanes[kLanes];
LaneRecord Records[kLanes];

// The lanes running abreast, as members rather than an array, so that the
// compiler keeps them in registers.
template <int kCount>
struct LaneSet {
  Lane lane;
  LaneSet<kCount - 1> rest;
  template <typename Visit>
  inline void Each(Visit&& visit, int j = 0) {
    visit(lane, j);
    rest.Each(visit, j + 1);
  }
};
template <>
struct LaneSet<0> {
  template <typename Visit>
  inline void Each(Visit&&, int = 0) {}
};

// The caller's window: the bytes from `skip` up to `stop` of the entry.
struct Window {
  uint8_t* out;
  uint32_t skip;
  uint32_t stop;
  uint32_t produced;  // bytes of the entry decoded so far
};

// Passes decoded bytes on; true once the window is full.
bool Emit(Window& window, const uint8_t* bytes, size_t count) {
  size_t room = window.stop - window.produced;
  uint32_t n = static_cast<uint32_t>(count < room ? count : room);
  if (window.produced + n > window.skip) {
    uint32_t from = window.produced < window.skip ? window.skip - window.produced : 0;
    std::memcpy(window.out + (window.produced + from - window.skip), bytes + from, n - from);
  }
  window.produced += n;
  return window.produced == window.stop;
}

struct Decoder {
  Stream stream;
  Window window;
  uint64_t at;  // the true walk's place: always a code's start
  int looks;    // lookups a peek feeds with the table in use
};

// The true walk, bit by bit, through one code; false when the stream ends
// inside it.
bool WalkCode(Decoder& d, uint8_t* byte) {
  uint32_t node = CodeTree.nodeCount - 1;
  while (d.at < d.stream.bits) {
    uint32_t b = (d.stream.bytes[d.at >> 3] >> (d.at & 7)) & 1;
    ++d.at;
    const CodeNode& current = CodeTree.nodes[node];
    if ((current.flags >> b) & 1) {
      *byte = current.value[b];
      return true;
    }
    node = current.value[b];
  }
  return false;
}

// Walks code by code until at bit `until` or past it; true when decoding is
// over (the window full or the stream ended).
bool WalkTo(Decoder& d, uint64_t until) {
  while (d.at < until) {
    uint8_t byte;
    if (!WalkCode(d, &byte) || Emit(d.window, &byte, 1)) return true;
  }
  return false;
}

#ifdef DRAVLENS_BIT_CODE
// RunLane built for BMI2 and LZCNT.
template <int kLooks>
BIT_CODE void RunLaneBits(Lane& lane, const Stream& stream, uint64_t until) {
  RunLane<kLooks>(lane, stream, until);
}
#endif

void RunLaneFor(const Decoder& d, Lane& lane, uint64_t until) {
  bool narrow = d.looks == LooksPerPeek(11);
#ifdef DRAVLENS_BIT_CODE
  if (UseBitCode) {
    if (narrow) {
      RunLaneBits<LooksPerPeek(11)>(lane, d.stream, until);
    } else {
      RunLaneBits<LooksPerPeek(14)>(lane, d.stream, until);
    }
    return;
  }
#endif
  if (narrow) {
    RunLane<LooksPerPeek(11)>(lane, d.stream, until);
  } else {
    RunLane<LooksPerPeek(14)>(lane, d.stream, until);
  }
}

enum class Meeting { Met, Missed, Over };

// Walks on until the true walk stands where the lane remembered a code start;
// *from is then the lane's output count there.
Meeting MeetLane(Decoder& d, const LaneRecord& record, uint32_t* from) {
  uint32_t k = 0;
  for (;;) {
    while (k < record.marks && record.markAt[k] < d.at) ++k;
    if (k == record.marks) return Meeting::Missed;
    if (record.markAt[k] == d.at) {
      *from = record.markOut[k];
      return Meeting::Met;
    }
    uint8_t byte;
    if (!WalkCode(d, &byte) || Emit(d.window, &byte, 1)) return Meeting::Over;
  }
}

// Lane j's true bytes into the window, the true walk left at the lane's end
// or past it; true when decoding is over.
bool TakeLane(Decoder& d, int j) {
  Lane& lane = Lanes[j];
  const LaneRecord& record = Records[j];
  uint32_t from = 0;
  Meeting meeting = MeetLane(d, record, &from);
  if (meeting == Meeting::Over) return true;
  if (meeting == Meeting::Missed) {
    if (d.at >= record.end || !StartLane(lane, d.stream, d.at, Scratch[j])) {
      return WalkTo(d, record.end);
    }
    RunLaneFor(d, lane, record.end);
    from = 0;
  }
  if (Emit(d.window, Scratch[j] + from, static_cast<size_t>(lane.out - Scratch[j]) - from)) return true;
  d.at = lane.at;
  return WalkTo(d, record.end);
}

// Groups every lane has room for, at most kBatchGroups: the batch leaves
// each lane 64 bits short of its end, so its peeks, and the one after, stay
// inside the lane's bytes.
constexpr uint32_t kBatchGroups = 8;
template <int kCount>
uint32_t GroupsWithRoom(LaneSet<kCount>& lanes) {
  uint64_t least = kBatchGroups * kGroupBits;
  lanes.Each([&](Lane& lane, int j) {
    uint64_t limit = Records[j].end - 64;  // a lane's end is at least kMinLaneBytes past its start
    uint64_t room = lane.at < limit ? limit - lane.at : 0;
    least = room < least ? room : least;
  });
  return static_cast<uint32_t>(least / kGroupBits);
}

// `count` groups of every lane; with kMark, each lane remembers where each
// began, from mark `group` on.
template <int kLooks, bool kMark, int kCount>
void RunGroups(LaneSet<kCount>& lanes, const uint8_t* bytes, uint32_t mask, uint32_t group,
               uint32_t count) {
  for (uint32_t g = group; g < group + count; ++g) {
    lanes.Each([&](Lane& lane, int j) {
      if (kMark) {
        Records[j].markAt[g] = lane.at;
        Records[j].markOut[g] = static_cast<uint32_t>(lane.out - Scratch[j]);
      }
      BeginGroup(lane, bytes);
    });
    // Lookup by lookup across the lanes: each waits on its last, the others
    // need not.
    for (int k = 0; k < kLooks; ++k) lanes.Each([&](Lane& lane, int) { LookUp(lane, mask); });
    lanes.Each([&](Lane& lane, int) { EndGroup(lane); });
  }
  if (kMark) lanes.Each([&](Lane&, int j) { Records[j].marks = group + count; });
}

// Finishes the long codes lanes wait at (a lane meets one, then waits out
// its batch); false when one cannot be finished.
template <int kCount>
bool FinishWaitingLanes(LaneSet<kCount>& lanes, const Stream& stream, uint32_t mask) {
  bool finished = true;
  lanes.Each([&](Lane& lane, int) {
    bool waiting = LookTaken[Peek(stream.bytes, lane.at) & mask] == 0;
    if (finished && waiting) finished = FinishLongCode(lane, stream);
  });
  return finished;
}

// Groups of all lanes together, in batches that need no checks inside, while
// every lane has room; the first kMarks groups remember where each began.
// Returns when a lane runs out of room or meets a code it cannot finish.
template <int kLooks>
void RunLanesAbreast(const Stream& stream) {
  const uint32_t mask = (1u << LookBits) - 1;
  LaneSet<kLanes> lanes;
  lanes.Each([&](Lane& lane, int j) { lane = Lanes[j]; });
  for (uint32_t group = 0;;) {
    uint32_t count = GroupsWithRoom(lanes);
    if (count == 0) break;
    if (group < kMarks) {
      count = count < kMarks - group ? count : kMarks - group;
      RunGroups<kLooks, true>(lanes, stream.bytes, mask, group, count);
    } else {
      RunGroups<kLooks, false>(lanes, stream.bytes, mask, group, count);
    }
    group += count;
    if (!FinishWaitingLanes(lanes, stream, mask)) break;
  }
  lanes.Each([&](Lane& lane, int j) { Lanes[j] = lane; });
}

#ifdef DRAVLENS_BIT_CODE
// RunLanesAbreast built for BMI2 and LZCNT.
template <int kLooks>
BIT_CODE void RunLanesAbreastBits(const Stream& stream) {
  RunLanesAbreast<kLooks>(stream);
}
#endif

void RunLanesAbreastFor(const Decoder& d) {
  bool narrow = d.looks == LooksPerPeek(11);
#ifdef DRAVLENS_BIT_CODE
  if (UseBitCode) {
    if (narrow) {
      RunLanesAbreastBits<LooksPerPeek(11)>(d.stream);
    } else {
      RunLanesAbreastBits<LooksPerPeek(14)>(d.stream);
    }
    return;
  }
#endif
  if (narrow) {
    RunLanesAbreast<LooksPerPeek(11)>(d.stream);
  } else {
    RunLanesAbreast<LooksPerPeek(14)>(d.stream);
  }
}

// Stream bytes [d.at / 8, roundEnd) in kLanes lanes; true when decoding is
// over.
bool DecodeRound(Decoder& d, size_t roundEnd) {
  size_t first = d.at / 8;
  size_t share = (roundEnd - first) / kLanes;
  for (int j = 0; j < kLanes; ++j) {
    LaneRecord& record = Records[j];
    record.begin = j == 0 ? d.at : 8 * (first + j * share - kLeadBytes);
    record.end = 8 * (j == kLanes - 1 ? roundEnd : first + (j + 1) * share);
    StartLane(Lanes[j], d.stream, record.begin, Scratch[j]);  // room: share >= kMinLaneBytes
    record.marks = 1;
    record.markAt[0] = record.begin;
    record.markOut[0] = 0;
  }
  RunLanesAbreastFor(d);
  for (int j = 0; j < kLanes; ++j) RunLaneFor(d, Lanes[j], Records[j].end);
  for (int j = 0; j < kLanes; ++j) {
    if (TakeLane(d, j)) return true;
  }
  return false;
}

// The rest of a short stream in one lane, then its last bytes bit by bit.
void DecodeAlone(Decoder& d) {
  Lane& lane = Lanes[0];
  LaneRecord& record = Records[0];
  record = LaneRecord{d.at, d.stream.bits, 1, {d.at}, {0}};
  if (!StartLane(lane, d.stream, d.at, Scratch[0])) {
    WalkTo(d, d.stream.bits);
    return;
  }
  RunLaneFor(d, lane, d.stream.bits);
  TakeLane(d, 0);
}

// An entry the packer could not shrink has a code of eight bits for every
// byte (a stream as long as the entry is the sign): then each stream byte is
// one code, and decoding is looking bytes up. True when the tree is such and
// the window has been filled that way.
bool DecodeBytewise(const uint8_t* stream, size_t length, Window& window) {
  BuildLookTable(8, false);
  for (uint32_t i = 0; i < 256; ++i) {
    if (LookTaken[i] != 8) return false;
  }
  size_t end = length < window.stop ? length : window.stop;
  // Eight bytes a store: fewer stores, and a loop long enough that where it
  // happens to lie in the code no longer matters (a byte a store ran at 1.4
  // to 2.4 GB/s here depending on that).
  size_t k = window.skip;
  for (; k + 8 <= end; k += 8) {
    uint64_t word = 0;
    for (int i = 0; i < 8; ++i) word |= (LookBytes[stream[k + i]] & 0xFF) << (8 * i);
    std::memcpy(window.out + (k - window.skip), &word, 8);
  }
  for (; k < end; ++k) window.out[k - window.skip] = static_cast<uint8_t>(LookBytes[stream[k]]);
  window.produced = static_cast<uint32_t>(end);
  return true;
}

uint32_t DecodeFast(const uint8_t* stream, size_t length, uint32_t size, uint32_t skip,
                    uint32_t stop, uint8_t* out) {
  Window window{out, skip, stop, 0};
  if (length == size && DecodeBytewise(stream, length, window)) return window.produced;
  uint32_t bits = ChooseLookBits(length, size);
  BuildLookTable(bits, TwoCodesFit(length, size));
  Decoder d{{stream, length, 8 * static_cast<uint64_t>(length)}, window, 0, LooksPerPeek(bits)};
  for (;;) {
    size_t first = d.at / 8;
    size_t left = length - first;
    if (left < kLanes * kMinLaneBytes) break;
    size_t roundEnd = first + (left < kLanes * kLaneBytes ? left : kLanes * kLaneBytes);
    if (DecodeRound(d, roundEnd)) return d.window.produced;
  }
  DecodeAlone(d);
  return d.window.produced;
}

}  // namespace

void AllowNewerDecoderInstructions(bool allow) {
#ifdef DRAVLENS_BIT_CODE
  UseBitCode = allow && HasBitInstructions();
#else
  (void)allow;
#endif
}

uint32_t StoredEntrySize(const uint8_t* stored, size_t length) {
  if (!HeadFits(stored, length)) return 0;
  uint64_t reachable = 8 * static_cast<uint64_t>(length - StreamStart(stored[0]));
  uint32_t claimed = ReadLe32(stored + 1);
  return claimed < reachable ? claimed : static_cast<uint32_t>(reachable);
}

int DecodeStoredEntry(const uint8_t* stored, size_t length, uint32_t skip, uint64_t end,
                      uint8_t* out, DecodeMethod method, uint32_t* produced) {
  *produced = 0;
  if (!HeadFits(stored, length) || !FillCodeTree(stored)) return 0;
  uint32_t size = ReadLe32(stored + 1);
  uint32_t stop = end < size ? static_cast<uint32_t>(end) : size;
  if (stop <= skip) return 1;
  const uint8_t* stream = stored + StreamStart(CodeTree.nodeCount);
  size_t streamLength = length - StreamStart(CodeTree.nodeCount);
  if (method == DecodeMethod::Auto) {
    method = streamLength >= kFastStreamBytes ? DecodeMethod::Fast : DecodeMethod::Plain;
  }
  *produced = method == DecodeMethod::Fast ? DecodeFast(stream, streamLength, size, skip, stop, out)
                                           : DecodePlain(stream, streamLength, skip, stop, out);
  return 1;
}
