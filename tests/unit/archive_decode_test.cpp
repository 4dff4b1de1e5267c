// Stored entries in memory: the writer's trees, and the byte-table decoder
// against the bit walk on every kind of tree, sound or hostile.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "archive_writer.h"
#include "resources/archive.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Decoded {
  int ok;
  uint32_t produced;
  Bytes out;  // the window and 16 guard bytes
};

Decoded Decode(const Bytes& stored, uint32_t skip, uint64_t end, size_t window, DecodeMethod method) {
  Decoded result{0, 0, Bytes(window + 16, 0xAA)};
  result.ok = DecodeStoredEntry(stored.data(), stored.size(), skip, end, result.out.data(), method,
                                &result.produced);
  return result;
}

Bytes Unpack(const Bytes& stored, DecodeMethod method) {
  uint32_t size = StoredEntrySize(stored.data(), stored.size());
  Decoded decoded = Decode(stored, 0, size, size, method);
  EXPECT_EQ(decoded.ok, 1);
  EXPECT_EQ(decoded.produced, size);
  EXPECT_EQ(Bytes(decoded.out.begin() + size, decoded.out.end()), Bytes(16, 0xAA));
  return Bytes(decoded.out.begin(), decoded.out.begin() + size);
}

// The tree as the reader sees it, checked for the writer's promises: root
// last, every other node the child of exactly one later node, every byte of
// the data reachable as a leaf.
void ExpectSoundTree(const Bytes& stored, const Bytes& data) {
  uint32_t count = stored[0];
  ASSERT_GE(count, 1u);
  ASSERT_GE(stored.size(), kStoredHeaderSize + kCodeNodeSize * count);
  std::vector<int> parents(count, 0);
  std::vector<bool> leaves(256, false);
  for (uint32_t j = 0; j < count; ++j) {
    const uint8_t* node = stored.data() + kStoredHeaderSize + kCodeNodeSize * j;
    for (int b = 0; b < 2; ++b) {
      if ((node[2] >> b) & 1) {
        leaves[node[b]] = true;
      } else {
        ASSERT_LT(node[b], j) << "node " << j;
        ++parents[node[b]];
      }
    }
  }
  for (uint32_t j = 0; j + 1 < count; ++j) EXPECT_EQ(parents[j], 1) << "node " << j;
  EXPECT_EQ(parents[count - 1], 0);
  for (uint8_t byte : data) EXPECT_TRUE(leaves[byte]) << int{byte};
}

TEST(ArchiveDecodeTest, WriterTreesHaveTheExpectedShape) {
  Bytes all;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<uint8_t>(i));
  }
  Bytes skewed(1000, 'a');
  skewed.push_back('b');
  struct Case {
    const char* what;
    Bytes data;
    uint32_t nodes;
    size_t stored;  // exact where the tree makes it certain
  };
  const Case cases[] = {
      {"empty", {}, 1, 8},
      {"one byte", {7}, 1, 9},
      {"one symbol", Bytes(1001, 'z'), 1, 8 + 126},
      {"two symbols, one bit each", skewed, 1, 8 + 126},
      {"256 equal symbols, eight bits each", all, 255, 5 + 765 + 768},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes stored = PackEntry(c.data);
    EXPECT_EQ(stored[0], c.nodes);
    EXPECT_EQ(stored.size(), c.stored);
    ExpectSoundTree(stored, c.data);
    EXPECT_EQ(Unpack(stored, DecodeMethod::Plain), c.data);
    EXPECT_EQ(Unpack(stored, DecodeMethod::Fast), c.data);
  }
}

// Fibonacci frequencies make the deepest tree a size allows: codes of some
// 30 bits, so most table steps yield nothing and long codes span words.
Bytes DeepTreeData() {
  Bytes data;
  uint64_t a = 1, b = 1;
  for (int symbol = 0; symbol < 28; ++symbol) {
    for (uint64_t k = 0; k < a; ++k) data.push_back(static_cast<uint8_t>(symbol));
    uint64_t next = a + b;
    a = b;
    b = next;
  }
  for (int symbol = 28; symbol < 256; ++symbol) data.push_back(static_cast<uint8_t>(symbol));
  return data;
}

TEST(ArchiveDecodeTest, DeepTreeRoundTrips) {
  Bytes data = DeepTreeData();
  Bytes stored = PackEntry(data);
  EXPECT_EQ(stored[0], 255);
  ExpectSoundTree(stored, data);
  EXPECT_EQ(Unpack(stored, DecodeMethod::Plain), data);
  EXPECT_EQ(Unpack(stored, DecodeMethod::Fast), data);
}

TEST(ArchiveDecodeTest, RandomDataRoundTripsWithBothDecoders) {
  std::mt19937 random(1);
  for (int round = 0; round < 200; ++round) {
    size_t size = random() % (round < 100 ? 64 : 20000);
    int distinct = 1 + static_cast<int>(random() % 256);
    Bytes data(size);
    for (uint8_t& byte : data) byte = static_cast<uint8_t>(random() % distinct * 7);
    Bytes stored = PackEntry(data);
    ASSERT_EQ(PackEntry(data), stored);
    SCOPED_TRACE(testing::Message() << "size " << size << " distinct " << distinct);
    ExpectSoundTree(stored, data);
    EXPECT_EQ(Unpack(stored, DecodeMethod::Plain), data);
    EXPECT_EQ(Unpack(stored, DecodeMethod::Fast), data);
    EXPECT_EQ(Unpack(stored, DecodeMethod::Auto), data);
  }
}

TEST(ArchiveDecodeTest, WindowsOfAnEntryMatchTheData) {
  std::mt19937 random(2);
  Bytes data(30000);
  for (uint8_t& byte : data) byte = static_cast<uint8_t>(random() % 60);
  Bytes stored = PackEntry(data);
  for (int round = 0; round < 300; ++round) {
    uint32_t skip = random() % 31000;
    uint32_t window = random() % (round % 3 == 0 ? 20 : 3000);
    for (DecodeMethod method : {DecodeMethod::Plain, DecodeMethod::Fast}) {
      Decoded decoded = Decode(stored, skip, uint64_t{skip} + window, window, method);
      ASSERT_EQ(decoded.ok, 1);
      Bytes expect(window + 16, 0xAA);
      for (uint32_t k = 0; k < window && skip + k < data.size(); ++k) expect[k] = data[skip + k];
      ASSERT_EQ(decoded.out, expect) << skip << "+" << window;
    }
  }
}

// Any tree at all: random nodes (cycles, leafless, branches past the count),
// random claimed sizes, random streams and windows. The decoders must agree
// byte for byte and in what they report.
TEST(ArchiveDecodeTest, FastDecoderEqualsPlainOnAnyTree) {
  std::mt19937 random(3);
  for (int round = 0; round < 1200; ++round) {
    uint32_t nodeCount = round % 10 == 0 ? 0 : 1 + random() % 255;
    bool hostile = round % 4 == 0;
    Bytes stored = {static_cast<uint8_t>(nodeCount)};
    uint32_t size = round % 7 == 0 ? random() : random() % 5000;
    for (int i = 0; i < 4; ++i) stored.push_back(static_cast<uint8_t>(size >> (8 * i)));
    for (uint32_t j = 0; j < nodeCount; ++j) {
      uint8_t flags = static_cast<uint8_t>(random());
      for (int b = 0; b < 2; ++b) {
        bool leaf = (flags >> b) & 1;
        uint32_t limit = hostile ? 256 : (leaf ? 256 : nodeCount);
        stored.push_back(static_cast<uint8_t>(random() % limit));
      }
      stored.push_back(flags);
    }
    size_t streamLength = random() % (round % 5 == 0 ? 4000 : 40);
    for (size_t i = 0; i < streamLength; ++i) stored.push_back(static_cast<uint8_t>(random()));
    if (round % 13 == 0) stored.resize(random() % (stored.size() + 1));  // cut anywhere

    uint32_t skip = random() % 3 == 0 ? random() % 2000 : 0;
    uint32_t window = random() % 6000;
    SCOPED_TRACE(testing::Message() << "round " << round);
    Decoded plain = Decode(stored, skip, uint64_t{skip} + window, window, DecodeMethod::Plain);
    Decoded fast = Decode(stored, skip, uint64_t{skip} + window, window, DecodeMethod::Fast);
    ASSERT_EQ(plain.ok, fast.ok);
    ASSERT_EQ(plain.produced, fast.produced);
    ASSERT_EQ(plain.out, fast.out);
    if (!plain.ok) {
      EXPECT_EQ(plain.out, Bytes(window + 16, 0xAA));
    }
  }
}

// The fast decoder cuts long streams into lanes that guess where codes
// start; these entries are long enough for many rounds of lanes, with codes
// that fall into step at once (8 bits), soon (skewed), late or never (all
// 3 bits: a lane starting off a code boundary never meets the true walk), or
// run past the lookup table (a Fibonacci tree), and with trees of every kind.
void ExpectDecodersAgree(const Bytes& stored, uint32_t skip, uint64_t end, size_t window) {
  SCOPED_TRACE(testing::Message() << "stored " << stored.size() << " window " << skip << "+" << window);
  Decoded plain = Decode(stored, skip, end, window, DecodeMethod::Plain);
  Decoded fast = Decode(stored, skip, end, window, DecodeMethod::Fast);
  ASSERT_EQ(plain.ok, fast.ok);
  ASSERT_EQ(plain.produced, fast.produced);
  ASSERT_EQ(plain.out, fast.out);
}

// Whole, from the middle, a short piece, past the end, and cut-off copies.
void ExpectDecodersAgreeOnWindows(const Bytes& stored, std::mt19937& random) {
  uint32_t size = StoredEntrySize(stored.data(), stored.size());
  ExpectDecodersAgree(stored, 0, size, size);
  uint32_t skip = size > 0 ? random() % size : 0;
  uint32_t window = size > 0 ? random() % size : 0;
  ExpectDecodersAgree(stored, skip, uint64_t{skip} + window, window);
  ExpectDecodersAgree(stored, 0, 100, 100);
  ExpectDecodersAgree(stored, size > 10 ? size - 10 : 0, uint64_t{size} + 10, 20);
  for (int cut = 0; cut < 3; ++cut) {
    Bytes damaged(stored.begin(), stored.begin() + random() % (stored.size() + 1));
    ExpectDecodersAgree(damaged, 0, size, size);
  }
}

Bytes Dithered(size_t size, std::mt19937& random) {
  Bytes data(size);
  for (size_t i = 0; i < size; ++i) {
    uint32_t band = static_cast<uint32_t>(i / 700 % 5);
    data[i] = band == 0 ? 0 : static_cast<uint8_t>(40 * band + (i / 90 + random() % 4) % 24);
  }
  return data;
}

TEST(ArchiveDecodeTest, FastDecoderEqualsPlainOnLongEntries) {
  std::mt19937 random(4);
  const size_t size = 200000;
  Bytes noise(size), skewed(size), threeBits(size);
  for (uint8_t& byte : noise) byte = static_cast<uint8_t>(random());
  for (uint8_t& byte : skewed) byte = static_cast<uint8_t>(__builtin_ctz(random() | 1u << 20) * 11);
  for (uint8_t& byte : threeBits) byte = static_cast<uint8_t>(random() % 8);
  const Bytes* cases[] = {&noise, &skewed, &threeBits};
  for (const Bytes* data : cases) {
    Bytes stored = PackEntry(*data);
    EXPECT_EQ(Unpack(stored, DecodeMethod::Fast), *data);
    ExpectDecodersAgreeOnWindows(stored, random);
  }
  for (size_t length : {1000, 5000, 17000, 70000, 300000}) {
    Bytes stored = PackEntry(Dithered(length, random));
    ExpectDecodersAgreeOnWindows(stored, random);
  }
}

// Where the processor has them, the lanes run a build of their loops with
// newer instructions; the build for any processor must agree as well, on
// codes of one bit (eight a lookup), of 3 bits, two a lookup, and past the
// table.
TEST(ArchiveDecodeTest, FastDecoderForAnyProcessorEqualsPlain) {
  struct AnyProcessor {
    AnyProcessor() { AllowNewerDecoderInstructions(false); }
    ~AnyProcessor() { AllowNewerDecoderInstructions(true); }
  } anyProcessor;
  std::mt19937 random(7);
  Bytes skewed(100000), threeBits(100000);
  for (uint8_t& byte : skewed) byte = static_cast<uint8_t>(__builtin_ctz(random() | 1u << 20) * 11);
  for (uint8_t& byte : threeBits) byte = static_cast<uint8_t>(random() % 8);
  const Bytes cases[] = {skewed, threeBits, Dithered(300000, random), DeepTreeData()};
  for (const Bytes& data : cases) {
    Bytes stored = PackEntry(data);
    EXPECT_EQ(Unpack(stored, DecodeMethod::Fast), data);
    ExpectDecodersAgreeOnWindows(stored, random);
  }
}

// A tree whose every path of 8 bits ends at a leaf, though it has only eight
// nodes: each node's branches both lead to the next. Every byte of its stream
// is one code.
TEST(ArchiveDecodeTest, SharedNodesDecodeTheSameBothWays) {
  std::mt19937 random(5);
  Bytes stored = {8, 0, 0, 2, 0};  // eight nodes, 131072 bytes
  for (uint8_t j = 0; j < 8; ++j) {
    if (j == 0) {
      stored.insert(stored.end(), {'x', 'y', 3});
    } else {
      stored.insert(stored.end(), {static_cast<uint8_t>(j - 1), static_cast<uint8_t>(j - 1), 0});
    }
  }
  for (int i = 0; i < 131072; ++i) stored.push_back(static_cast<uint8_t>(random()));
  ExpectDecodersAgreeOnWindows(stored, random);
}

// Damaged trees (loops, nodes without leaves, few or many leaves) behind long
// streams, so that lanes meet them too.
TEST(ArchiveDecodeTest, FastDecoderEqualsPlainOnAnyTreeWithALongStream) {
  std::mt19937 random(6);
  for (int round = 0; round < 60; ++round) {
    uint32_t nodeCount = 1 + random() % 255;
    uint32_t size = 1 + random() % 400000;
    Bytes stored = {static_cast<uint8_t>(nodeCount)};
    for (int i = 0; i < 4; ++i) stored.push_back(static_cast<uint8_t>(size >> (8 * i)));
    uint32_t leafOdds = 1 + random() % 4;  // of 4
    for (uint32_t j = 0; j < nodeCount; ++j) {
      uint8_t flags = 0;
      for (int b = 0; b < 2; ++b) {
        bool leaf = random() % 4 < leafOdds;
        flags |= static_cast<uint8_t>(leaf) << b;
        stored.push_back(static_cast<uint8_t>(leaf ? random() : random() % nodeCount));
      }
      stored.push_back(flags);
    }
    size_t streamLength = 20000 + random() % 60000;
    for (size_t i = 0; i < streamLength; ++i) stored.push_back(static_cast<uint8_t>(random()));
    SCOPED_TRACE(testing::Message() << "round " << round);
    ExpectDecodersAgreeOnWindows(stored, random);
  }
}

TEST(ArchiveDecodeTest, HostileHeadsAreRefused) {
  const Bytes heads[] = {
      {},
      {1, 0, 0},
      {0, 5, 0, 0, 0, 1, 2, 3},
      {2, 5, 0, 0, 0, 'a', 'b', 3},
      {1, 5, 0, 0, 0, 7, 'b', 2, 0xFF},
      {1, 5, 0, 0, 0, 1, 'b', 2, 0xFF},  // a branch to the node count itself
  };
  for (const Bytes& head : heads) {
    Decoded decoded = Decode(head, 0, 16, 16, DecodeMethod::Plain);
    EXPECT_EQ(decoded.ok, 0);
    EXPECT_EQ(decoded.produced, 0u);
    EXPECT_EQ(decoded.out, Bytes(32, 0xAA));
  }
  EXPECT_EQ(StoredEntrySize(heads[2].data(), heads[2].size()), 0u);
  EXPECT_EQ(StoredEntrySize(heads[3].data(), heads[3].size()), 0u);
  EXPECT_EQ(StoredEntrySize(heads[4].data(), heads[4].size()), 5u);
}

}  // namespace
