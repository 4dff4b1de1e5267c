// Decoding a stored entry: node count, unpacked size, the code tree, then the
// bit stream, read from bit 0 of each byte upwards. Each leaf reached yields a
// byte and the walk starts again at the root, the last node.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "resources/archive.h"

CodeTreeTable CodeTree;

namespace {

// The stream walked a whole byte at a time: from a node, the byte's eight bits
// yield up to eight bytes and end at another node.
struct FastStep {
  uint64_t bytes;    // first yielded byte in the lowest 8 bits
  uint32_t nextRow;  // byte offset of the next node's row in FastTable
  uint8_t count;
};
constexpr uint32_t kFastRowBytes = 256 * sizeof(FastStep);
struct NibbleStep {
  uint32_t bytes;
  uint8_t count;
  uint8_t next;
};
FastStep FastTable[kMaxCodeNodes][256];
NibbleStep NibbleTable[kMaxCodeNodes][16];

// A node's table costs about as much to build as walking 130 stream bytes bit
// by bit (measured: bench/archive_bench.cpp, BM_Small*); shorter streams are
// walked.
constexpr uint64_t kFastStreamPerNode = 128;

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

void BuildNibbleTable(uint32_t root) {
  for (uint32_t start = 0; start <= root; ++start) {
    for (uint32_t nibble = 0; nibble < 16; ++nibble) {
      NibbleStep step = {0, 0, 0};
      uint32_t node = start;
      for (int bit = 0; bit < 4; ++bit) {
        uint32_t b = (nibble >> bit) & 1;
        const CodeNode& current = CodeTree.nodes[node];
        if ((current.flags >> b) & 1) {
          step.bytes |= static_cast<uint32_t>(current.value[b]) << (8 * step.count);
          ++step.count;
          node = root;
        } else {
          node = current.value[b];
        }
      }
      step.next = static_cast<uint8_t>(node);
      NibbleTable[start][nibble] = step;
    }
  }
}

// A byte's step is its low nibble's step followed by its high nibble's.
void BuildFastTable() {
  const uint32_t root = CodeTree.nodeCount - 1;
  BuildNibbleTable(root);
  for (uint32_t start = 0; start <= root; ++start) {
    for (uint32_t byte = 0; byte < 256; ++byte) {
      const NibbleStep& low = NibbleTable[start][byte & 15];
      const NibbleStep& high = NibbleTable[low.next][byte >> 4];
      FastStep& step = FastTable[start][byte];
      step.bytes = static_cast<uint64_t>(low.bytes) |
                   static_cast<uint64_t>(high.bytes) << (8 * low.count);
      step.count = static_cast<uint8_t>(low.count + high.count);
      step.nextRow = high.next * kFastRowBytes;
    }
  }
}

// The most bits a walk from the root can take to reach a leaf; kNoLeaf when
// some walk never reaches one (a loop in the tree, or a node without leaves
// below it).
constexpr uint32_t kNoLeaf = UINT32_MAX;

uint32_t HeightBelow(uint32_t node, uint8_t* state, uint32_t* height) {
  if (state[node] == 1) return kNoLeaf;
  if (state[node] == 2) return height[node];
  state[node] = 1;
  uint32_t most = 0;
  const CodeNode& current = CodeTree.nodes[node];
  for (int b = 0; b < 2 && most != kNoLeaf; ++b) {
    uint32_t below = (current.flags >> b) & 1 ? 0 : HeightBelow(current.value[b], state, height);
    most = below == kNoLeaf ? kNoLeaf : std::max(most, below + 1);
  }
  state[node] = 2;
  height[node] = most;
  return most;
}

uint32_t TreeHeight() {
  uint8_t state[kMaxCodeNodes] = {};
  uint32_t height[kMaxCodeNodes] = {};
  return HeightBelow(CodeTree.nodeCount - 1, state, height);
}

// Each step is a byte of stream; rows are found by byte offset so that a step
// waits on one load only. Runs of steps that can neither cross the window's
// start nor reach the stop go without checks, storing eight bytes at a time;
// the steps between go carefully.
//
// A wide store leaves up to seven zeros past the bytes it yields, which later
// steps overwrite. So that none is left when the stream runs out, the last
// `height` stream bytes (each reaching a leaf within that many bits yields at
// least 8 bytes from them) always go carefully.
uint32_t DecodeFast(const uint8_t* stream, size_t length, uint32_t skip, uint32_t stop,
                    uint8_t* out) {
  BuildFastTable();
  uint32_t height = TreeHeight();
  size_t wideEnd = height < length ? length - height : 0;
  const unsigned char* table = reinterpret_cast<const unsigned char*>(FastTable);
  uint32_t row = (CodeTree.nodeCount - 1) * kFastRowBytes;
  uint32_t produced = 0;
  size_t i = 0;
  FastStep step;
  while (i < length) {
    if (produced < skip) {
      size_t run = std::min<size_t>(length - i, (skip - produced) / 8);
      for (size_t end = i + run; i < end; ++i) {
        std::memcpy(&step, table + row + stream[i] * sizeof(FastStep), sizeof step);
        produced += step.count;
        row = step.nextRow;
      }
      if (run > 0) continue;
    } else if (i < wideEnd) {
      size_t run = std::min<size_t>(wideEnd - i, (stop - produced - 1) / 8);
      uint8_t* to = out + (produced - skip);
      for (size_t end = i + run; i < end; ++i) {
        std::memcpy(&step, table + row + stream[i] * sizeof(FastStep), sizeof step);
        std::memcpy(to, &step.bytes, 8);
        to += step.count;
        row = step.nextRow;
      }
      produced = static_cast<uint32_t>(to - out) + skip;
      if (run > 0) continue;
    }
    std::memcpy(&step, table + row + stream[i++] * sizeof(FastStep), sizeof step);
    uint32_t count = std::min<uint32_t>(step.count, stop - produced);
    uint64_t bytes = step.bytes;
    for (uint32_t k = 0; k < count; ++k, bytes >>= 8) {
      if (produced + k >= skip) out[produced + k - skip] = static_cast<uint8_t>(bytes);
    }
    produced += count;
    if (produced == stop) break;
    row = step.nextRow;
  }
  return produced;
}

}  // namespace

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
    bool worthTables = streamLength >= kFastStreamPerNode * CodeTree.nodeCount;
    method = worthTables ? DecodeMethod::Fast : DecodeMethod::Plain;
  }
  *produced = method == DecodeMethod::Fast ? DecodeFast(stream, streamLength, skip, stop, out)
                                           : DecodePlain(stream, streamLength, skip, stop, out);
  return 1;
}
