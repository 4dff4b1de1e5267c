// Archives on disk: lookups across slots, whole and partial loads, extraction,
// and damaged or hostile index and data files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "archive_writer.h"
#include "resources/archive.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A path that cannot be opened gives an empty vector, just as an empty file does.
Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Truncation matters where a path is written twice: a shorter second version must not keep the
// tail of the first. The stream closes on return, so the bytes are in the file before a following
// OpenArchive reads it.
void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// "m" and a letter, "r" and a number: names made without string arithmetic.
std::string Name(char prefix, int letter) { return std::string({prefix, static_cast<char>(letter)}); }
std::string Name(const char* prefix, size_t number) {
  char name[32];
  std::snprintf(name, sizeof name, "%s%zu", prefix, number);
  return name;
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The caller's generator has a fixed seed, so each run draws the same bytes. Values run from 0 to
// distinct - 1, and distinct must be at least 1; with 1 every byte is zero, which makes a
// one-symbol entry.
Bytes RandomBytes(std::mt19937& random, size_t size, int distinct) {
  Bytes bytes(size);
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random() % distinct);
  return bytes;
}

// The top byte is widened to unsigned before its shift, since 0x80 or more moved up by 24 would
// not fit a signed int.
uint32_t Le32(const uint8_t* bytes) {
  return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void PutLe32(Bytes& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// An index record written byte for byte, name cut or padded to 20 bytes.
struct RawRecord {
  std::string name;
  // Counted in bytes from the start of the .dat file.
  uint32_t offset;
  // Covers the whole stored entry: its 5-byte head, the nodes and the stream.
  uint32_t storedSize;
};

// Records go in as given, neither sorted nor checked. Lookups bisect the index, so a caller with
// several names must list them in ascending byte order.
Bytes RawIndex(const std::vector<RawRecord>& records) {
  Bytes index;
  for (const RawRecord& record : records) {
    for (uint32_t i = 0; i < kIndexNameSize; ++i) {
      index.push_back(i < record.name.size() ? static_cast<uint8_t>(record.name[i]) : 0);
    }
    PutLe32(index, record.offset);
    PutLe32(index, record.storedSize);
  }
  return index;
}

// A stored entry from its parts: node count, claimed size, nodes, stream.
Bytes RawEntry(uint8_t nodeCount, uint32_t size, const Bytes& nodes, const Bytes& stream) {
  // Nothing ties the count or the size to the bytes that follow, which lets a test claim three
  // nodes and supply two bytes of them. One node and one stream byte make 1 + 4 + 3 + 1 = 9 bytes.
  Bytes entry = {nodeCount};
  PutLe32(entry, size);
  entry.insert(entry.end(), nodes.begin(), nodes.end());
  entry.insert(entry.end(), stream.begin(), stream.end());
  return entry;
}

// Gives each test a folder of its own and an empty set of archive slots. The slots are global to
// the process, so they are reset both before and after each test; otherwise a lookup could find an
// entry that another test left open.
class ArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "dravlens-archive-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // mkdtemp replaces the X's in place, so the pattern holds the real folder name only after the
    // call.
    folder_ = pattern;
    ResetArchives();
  }
  void TearDown() override {
    // Slots are reset before the folder goes, so none still refers to files that are being
    // deleted.
    ResetArchives();
    std::filesystem::remove_all(folder_);
  }

  std::string Path(const std::string& name) const { return folder_ + "/" + name; }

  // Writes archive `base` (.idx/.dat) and opens it into `slot`.
  void Open(const std::string& base, const std::vector<ArchiveEntryData>& entries, int slot) {
    // A failed ASSERT leaves only this helper, and the macro needs a function returning void; the
    // calling test goes on to its next line.
    ASSERT_EQ(WriteArchive(Path(base + ".idx").c_str(), Path(base + ".dat").c_str(), entries), 1);
    OpenArchive(Path(base + ".idx").c_str(), Path(base + ".dat").c_str(), slot);
  }

  // Writes the same two paths and uses slot 0 on every call, so tests that loop over cases rely on
  // OpenArchive replacing what the slot held before.
  void OpenRaw(const std::vector<RawRecord>& records, const Bytes& data) {
    WriteFile(Path("raw.idx"), RawIndex(records));
    WriteFile(Path("raw.dat"), data);
    OpenArchive(Path("raw.idx").c_str(), Path("raw.dat").c_str(), 0);
  }

  // LoadEntry into a buffer with guard bytes after `capacity`.
  Bytes Load(const char* name, size_t capacity, int* result) {
    // LoadEntry is told only of `capacity`, so a write past it lands in the last 16 bytes and
    // shows as a changed 0xAA. The whole buffer is returned so that callers can check those bytes
    // too.
    Bytes out(capacity + 16, 0xAA);
    *result = LoadEntry(name, out.data(), capacity);
    return out;
  }

  std::string folder_;
};

TEST_F(ArchiveTest, EveryShapeOfEntryComesBackExactly) {
  std::mt19937 random(7);
  // All 256 byte values once each need a tree of 255 nodes, the most that the one-byte node count
  // can state.
  Bytes all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(255 - i);
  std::vector<ArchiveEntryData> entries = {
      {"empty.bin", {}},
      {"one.bin", Bytes(1000, 'q')},
      {"single.bin", {42}},
      {"two.bin", RandomBytes(random, 777, 2)},
      {"all.bin", all},
      {"many.bin", RandomBytes(random, 50000, 256)},
      {"text.txt", Text("Red team wins the battle. Blue team wins the battle.")},
  };
  // The sizes sit around byte and word boundaries, and the number of distinct values follows from
  // the size: 7 gives up to 8 values, while 1000 gives 1 + 0, a single symbol.
  for (size_t size : {2u, 3u, 7u, 8u, 9u, 63u, 64u, 65u, 1000u, 4097u, 65536u}) {
    entries.push_back({Name("r", size), RandomBytes(random, size, 1 + size % 200)});
  }
  Open("a", entries, 0);
  for (const ArchiveEntryData& entry : entries) {
    SCOPED_TRACE(entry.name);
    EXPECT_EQ(EntrySize(entry.name.c_str()), entry.bytes.size());
    int result = 0;
    Bytes out = Load(entry.name.c_str(), entry.bytes.size(), &result);
    ASSERT_EQ(result, 1);
    EXPECT_EQ(LastEntrySize(), entry.bytes.size());
    EXPECT_EQ(Bytes(out.begin(), out.begin() + entry.bytes.size()), entry.bytes);
    EXPECT_EQ(Bytes(out.begin() + entry.bytes.size(), out.end()), Bytes(16, 0xAA));
  }
}

// Every record of indexes of 1 ... 9 entries is found; names before, between
// and after them are not, and a failed lookup leaves no location behind.
TEST_F(ArchiveTest, BisectionFindsEveryRecordAndNothingElse) {
  for (int count = 1; count <= 9; ++count) {
    SCOPED_TRACE(count);
    std::vector<ArchiveEntryData> entries;
    for (int i = 0; i < count; ++i) {
      // Names step by two letters, so a count of 3 makes mb, md and mf and leaves mc, me and mg
      // free for the failed lookups. Each entry is one byte longer than the one before, so its
      // size tells which record was found.
      entries.push_back({Name('m', 'b' + 2 * i), Bytes(i + 1, 'x')});
    }
    std::string base = Name("n", count);
    Open(base, entries, 0);
    Bytes index = ReadFile(Path(base + ".idx"));
    for (int i = 0; i < count; ++i) {
      const std::string& name = entries[i].name;
      ASSERT_NE(FindEntry(name.c_str()), nullptr) << name;
      // The names were made in ascending order, so entry i is also record i of the sorted index.
      // The 20-byte name is followed by the offset at byte 20 and the stored size at byte 24.
      const uint8_t* record = index.data() + i * kIndexRecordSize;
      EXPECT_EQ(FoundEntry.offset, Le32(record + 20));
      EXPECT_EQ(FoundEntry.storedSize, Le32(record + 24));
      EXPECT_EQ(EntrySize(name.c_str()), static_cast<uint32_t>(i + 1));
      std::string between = Name('m', 'c' + 2 * i);
      EXPECT_EQ(FindEntry(between.c_str()), nullptr) << between;
      // FoundEntry is shared state that each lookup overwrites. Clearing it on failure keeps a
      // caller from using the location of the previous hit.
      EXPECT_EQ(FoundEntry.storedSize, 0u);
      EXPECT_EQ(FoundEntry.offset, 0u);
    }
    // These fall before the first name, directly after \"mb\" and beyond the last. \"\\xff\" sorts
    // last only if characters are compared as unsigned.
    for (const char* outside : {"a", "m", "ma", "mb\x01", "z", "\xff"}) {
      EXPECT_EQ(FindEntry(outside), nullptr) << outside;
    }
    ResetArchives();
  }
}

TEST_F(ArchiveTest, EarlierSlotHidesTheSameNameInALaterOne) {
  Open("player", {{"font.tga", Text("mine")}}, 0);
  Open("base", {{"font.tga", Text("base font")}, {"tick.tga", Text("tick")}}, 2);
  // Slot 1 was never opened, so the search has to step over a gap to reach slot 2.
  EXPECT_EQ(ArchiveSlots[1].indexFile, nullptr);
  int result = 0;
  Bytes out = Load("font.tga", 4, &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 4), Text("mine"));
  // The size must come from the same slot as the data: 4 for \"mine\", not 9 for \"base font\".
  EXPECT_EQ(EntrySize("font.tga"), 4u);
  out = Load("tick.tga", 4, &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 4), Text("tick"));
  EXPECT_EQ(FindEntry("back.tga"), nullptr);
}

TEST_F(ArchiveTest, MissingFilesLeaveSlotsOutOfLookups) {
  OpenArchive(Path("none.idx").c_str(), Path("none.dat").c_str(), 0);
  EXPECT_EQ(ArchiveSlots[0].indexFile, nullptr);
  Open("base", {{"click.wav", Text("click")}}, 5);
  EXPECT_NE(FindEntry("click.wav"), nullptr);

  // A slot holding the name without its data file ends the lookup there.
  ASSERT_EQ(WriteArchive(Path("p.idx").c_str(), Path("p.dat").c_str(), {{"click.wav", Text("x")}}), 1);
  // The data file has to go before the archive is opened, because an open file stays readable
  // after its name is removed.
  std::filesystem::remove(Path("p.dat"));
  OpenArchive(Path("p.idx").c_str(), Path("p.dat").c_str(), 1);
  EXPECT_NE(ArchiveSlots[1].indexFile, nullptr);
  EXPECT_EQ(FindEntry("click.wav"), nullptr);
  // Starts at 1 so that the 0 expected below must have been written by the failed load.
  int result = 1;
  Load("click.wav", 8, &result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(EntrySize("click.wav"), 0u);

  // With slot 1 closed the search gets through to the copy in slot 5 again.
  CloseArchive(1);
  EXPECT_NE(FindEntry("click.wav"), nullptr);
}

TEST_F(ArchiveTest, ThirtyByteIndexHoldsOneEntry) {
  ASSERT_EQ(WriteArchive(Path("a.idx").c_str(), Path("a.dat").c_str(), {{"only.bin", Text("abc")}}), 1);
  Bytes index = ReadFile(Path("a.idx"));
  // Two stray bytes make the index 30 bytes long. A record takes 28, so the count rounds down to 1
  // and the remainder is not read as a record.
  index.insert(index.end(), {'z', 'z'});
  WriteFile(Path("a.idx"), index);
  OpenArchive(Path("a.idx").c_str(), Path("a.dat").c_str(), 0);
  EXPECT_EQ(ArchiveSlots[0].entryCount, 1u);
  EXPECT_EQ(EntrySize("only.bin"), 3u);
}

TEST_F(ArchiveTest, EmptyIndexHoldsNothing) {
  WriteFile(Path("e.idx"), {});
  WriteFile(Path("e.dat"), {});
  OpenArchive(Path("e.idx").c_str(), Path("e.dat").c_str(), 0);
  // An index of zero bytes still opens, so the slot is in use and the bisection runs over no
  // records at all.
  EXPECT_NE(ArchiveSlots[0].indexFile, nullptr);
  EXPECT_EQ(FindEntry("a"), nullptr);
}

TEST_F(ArchiveTest, SlicesCopyOnlyTheirWindowAndNothingPastTheEnd) {
  std::mt19937 random(3);
  Bytes bytes = RandomBytes(random, 1000, 90);
  Open("m", {{"maps.dat", bytes}}, 0);
  struct Case {
    uint32_t start, count;
  };
  // The start 0xFFFFFFF0 with 64 bytes would wrap in 32 bits to an end of 48; it must instead
  // count as far past the entry's 1000 bytes.
  for (Case c : {Case{0, 1000}, Case{0, 1}, Case{17, 100}, Case{999, 1}, Case{990, 50}, Case{1000, 8},
                 Case{5000, 8}, Case{0xFFFFFFF0u, 64}, Case{10, 0}}) {
    SCOPED_TRACE(testing::Message() << c.start << "+" << c.count);
    Bytes out(c.count + 16, 0xAA);
    EXPECT_EQ(LoadEntrySlice("maps.dat", out.data(), c.start, c.count), 1);
    // The size reported is the window asked for, even where the entry ends inside it or before it.
    EXPECT_EQ(LastEntrySize(), c.count);
    Bytes expect(c.count + 16, 0xAA);
    // For 990+50 only the first 10 bytes are expected to change and the other 40 stay 0xAA. The
    // data holds values below 90, so a copied byte can't be mistaken for an untouched one. The
    // 64-bit sum keeps this loop itself from wrapping.
    for (uint64_t k = c.start; k < uint64_t{c.start} + c.count && k < bytes.size(); ++k) {
      expect[k - c.start] = bytes[k];
    }
    EXPECT_EQ(out, expect);
  }
  Bytes out(8, 0xAA);
  EXPECT_EQ(LoadEntrySlice("other.dat", out.data(), 0, 8), 0);
  EXPECT_EQ(out, Bytes(8, 0xAA));
}

TEST_F(ArchiveTest, MissingAndEmptyEntriesBothMeasureZero) {
  Open("a", {{"empty.bin", {}}}, 0);
  EXPECT_EQ(EntrySize("empty.bin"), 0u);
  EXPECT_EQ(EntrySize("missing.bin"), 0u);
  // EntrySize gives 0 for both, so only the result of LoadEntry tells an empty entry from a
  // missing one.
  int result = 0;
  Bytes out = Load("empty.bin", 0, &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(LastEntrySize(), 0u);
  out = Load("missing.bin", 4, &result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(out, Bytes(20, 0xAA));
}

TEST_F(ArchiveTest, LoadStopsAtTheDestinationsCapacity) {
  std::mt19937 random(5);
  Bytes bytes = RandomBytes(random, 5000, 256);
  Open("a", {{"big.tga", bytes}}, 0);
  // A buffer that is too small is not a failure: the load returns 1 and LastEntrySize reports the
  // bytes written, not the 5000 of the full entry. Even a capacity of 0 succeeds.
  for (size_t capacity : {0u, 1u, 9u, 4096u, 4999u}) {
    int result = 0;
    Bytes out = Load("big.tga", capacity, &result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(LastEntrySize(), capacity);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + capacity), Bytes(bytes.begin(), bytes.begin() + capacity));
    EXPECT_EQ(Bytes(out.begin() + capacity, out.end()), Bytes(16, 0xAA));
  }
}

TEST_F(ArchiveTest, ExtractReplacesAnOldFile) {
  Bytes sound = Text("RIFF....WAVEfmt ");
  Open("s", {{"click.wav", sound}, {"empty.wav", {}}}, 0);
  std::string target = Path("temp.wav");
  // The old file is far longer than the 16-byte sound, so any part of it left behind would show in
  // the comparison.
  WriteFile(target, Bytes(4000, 'o'));
  EXPECT_EQ(ExtractEntry("click.wav", target.c_str()), 1);
  EXPECT_EQ(ReadFile(target), sound);
  EXPECT_EQ(LastEntrySize(), sound.size());
  EXPECT_EQ(ExtractEntry("empty.wav", target.c_str()), 1);
  EXPECT_EQ(ReadFile(target), Bytes());

  WriteFile(target, Text("kept"));
  // The lookup has to fail before the target is opened for writing, or the old contents would
  // already be lost.
  EXPECT_EQ(ExtractEntry("missing.wav", target.c_str()), 0);
  EXPECT_EQ(ReadFile(target), Text("kept"));
  // A file that cannot be made is not the lookup's failure.
  EXPECT_EQ(ExtractEntry("click.wav", Path("no/such/folder.wav").c_str()), 1);
}

// Root with two leaves: each bit is a byte. Three bytes are wanted; the
// stream's other five bits must not be decoded.
TEST_F(ArchiveTest, DecodingStopsAtTheUnpackedSize) {
  // Bits are taken from the low end of the byte: 0, 1, 0 give 'x', 'y', 'x', and the fourth bit
  // would give a 'y' where 0xAA must remain.
  Bytes entry = RawEntry(1, 3, {'x', 'y', 3}, {0b10101010});
  OpenRaw({{"bits", 0, static_cast<uint32_t>(entry.size())}}, entry);
  int result = 0;
  Bytes out = Load("bits", 8, &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(LastEntrySize(), 3u);
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 4), Bytes({'x', 'y', 'x', 0xAA}));
}

TEST_F(ArchiveTest, StreamShorterThanItsSizeEndsEarly) {
  // 0xFF gives eight 'y' and 0x00 eight 'x'. Running out of stream is not damage, so the load
  // returns 1 with 16 of the claimed 100 bytes.
  Bytes entry = RawEntry(1, 100, {'x', 'y', 3}, {0xFF, 0x00});
  OpenRaw({{"short", 0, static_cast<uint32_t>(entry.size())}}, entry);
  EXPECT_EQ(EntrySize("short"), 16u);  // no more than its 16 bits can give
  int result = 0;
  Bytes out = Load("short", 100, &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(LastEntrySize(), 16u);
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 17), Bytes({'y', 'y', 'y', 'y', 'y', 'y', 'y', 'y', 'x', 'x',
                                                        'x', 'x', 'x', 'x', 'x', 'x', 0xAA}));
}

// Damaged entries behave as missing ones: nothing decoded, nothing extracted.
TEST_F(ArchiveTest, DamagedEntriesAreMissing) {
  // Bits 0 and 1 of 0x02 decode to 'a' and 'b'. The three record cases below reuse this sound
  // entry, so only the offset or size in the index is at fault.
  Bytes good = RawEntry(1, 2, {'a', 'b', 3}, {0x02});
  struct Case {
    const char* what;
    Bytes entry;
    uint32_t offset;      // where the record points; the entry is stored at 0
    uint32_t storedSize;  // 0: the entry's own size
    uint32_t entrySize;   // EntrySize reads the head only
  };
  // The root is the last node. With two nodes it is node 1, whose branch 0 names node 5; with one
  // node it is node 0, whose branch 0 names node 1. Neither target exists. In the wrapping case 4
  // + 0xFFFFFFFF is 3 in 32 bits, which would look like an end inside the 9 bytes of data.
  const Case cases[] = {
      {"no nodes", RawEntry(0, 2, {}, {0x02}), 0, 0, 0},
      {"branch to a node past the end", RawEntry(2, 2, {1, 'b', 2, 5, 0, 0}, {0x00}), 0, 0, 2},
      {"root branch to itself past the count", RawEntry(1, 2, {1, 'b', 2}, {0x00}), 0, 0, 2},
      {"nodes cut off", RawEntry(3, 2, {'a', 'b'}, {}), 0, 0, 0},
      {"shorter than its head", Bytes({1, 2, 0}), 0, 0, 0},
      {"offset past the data", good, 100, 0, 0},
      {"size past the data", good, 0, 100, 0},
      {"offset and size wrapping", good, 4, 0xFFFFFFFFu, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    uint32_t stored = c.storedSize ? c.storedSize : static_cast<uint32_t>(c.entry.size());
    OpenRaw({{"bad", c.offset, stored}}, c.entry);
    int result = 1;
    Bytes out = Load("bad", 8, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(out, Bytes(24, 0xAA));
    // A bad branch is met only when the tree is checked or walked, so those two entries still
    // measure 2; the others fail before a size can be trusted.
    EXPECT_EQ(EntrySize("bad"), c.entrySize);
    EXPECT_EQ(LoadEntrySlice("bad", out.data(), 0, 8), 0);
    EXPECT_EQ(out, Bytes(24, 0xAA));
    // Clears the target so that the check below sees only what this case's extraction did.
    std::filesystem::remove(Path("out.bin"));
    EXPECT_EQ(ExtractEntry("bad", Path("out.bin").c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(Path("out.bin")));
  }
  // The same bytes with a sound record are read.
  OpenRaw({{"bad", 0, static_cast<uint32_t>(good.size())}}, good);
  int result = 0;
  Bytes out = Load("bad", 8, &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 3), Bytes({'a', 'b', 0xAA}));
}

// An entry claiming 4 GB in a 3-byte stream costs at most 24 bytes.
TEST_F(ArchiveTest, HugeClaimedSizeIsBoundedByTheStream) {
  // Each code takes at least one bit, so 3 stream bytes bound the output at 3 * 8 = 24. From the
  // low bit up, 0x0F reads as four ones and four zeros, \"bbbbaaaa\", and 0x55 alternates starting
  // with a one.
  Bytes entry = RawEntry(1, 0xFFFFFFFFu, {'a', 'b', 3}, {0x0F, 0xF0, 0x55});
  OpenRaw({{"huge", 0, static_cast<uint32_t>(entry.size())}}, entry);
  EXPECT_EQ(EntrySize("huge"), 24u);
  EXPECT_EQ(ExtractEntry("huge", Path("huge.bin").c_str()), 1);
  EXPECT_EQ(ReadFile(Path("huge.bin")), Text("bbbbaaaa" "aaaabbbb" "babababa"));
  EXPECT_EQ(LastEntrySize(), 24u);
}

// Names fill all 20 bytes without a NUL: compared over those 20 only.
TEST_F(ArchiveTest, NamesWithoutNulEndAfterTwentyBytes) {
  Bytes entry = RawEntry(1, 1, {'a', 'b', 3}, {0x01});
  std::string full = "abcdefghijklmnopqrst";  // 20 characters
  // RawIndex cuts the second name to its first 20 characters, leaving no room for a NUL. Its zero
  // offset and size do no harm here, since FindEntry is only asked whether the name is there.
  OpenRaw({{"abc", 0, static_cast<uint32_t>(entry.size())}, {full + "GARBAGE", 0, 0}}, entry);
  EXPECT_NE(FindEntry(full.c_str()), nullptr);
  // The first 20 characters match the record, so the longer name is told apart only by its not
  // ending there.
  EXPECT_EQ(FindEntry((full + "u").c_str()), nullptr);
  EXPECT_EQ(FindEntry(full.substr(0, 19).c_str()), nullptr);
  EXPECT_NE(FindEntry("abc"), nullptr);
}

TEST_F(ArchiveTest, WriterSortsNamesAsTheReaderComparesThem) {
  // Given out of order on purpose. The 19-character name is the longest that still leaves room for
  // its NUL in the 20-byte field.
  std::vector<ArchiveEntryData> entries = {
      {"\xe9t\xe9.tga", Text("1")}, {"zebra", Text("2")}, {"ab", Text("3")}, {"a", Text("4")},
      {"Zebra", Text("5")},        {"a.b", Text("6")},  {"1234567890123456789", Text("7")}};
  Open("s", entries, 0);
  Bytes index = ReadFile(Path("s.idx"));
  ASSERT_EQ(index.size(), entries.size() * kIndexRecordSize);
  std::vector<std::string> order;
  for (size_t i = 0; i < entries.size(); ++i) {
    // Reads each name up to its NUL, which the writer's limit of 19 characters guarantees.
    order.emplace_back(reinterpret_cast<const char*>(index.data() + i * kIndexRecordSize));
  }
  // Plain unsigned byte order: digits, capitals, small letters, then 0xE9, which would come first
  // if characters were compared as signed. A name also sorts before any longer one it begins, as
  // \"a\" does before \"a.b\".
  EXPECT_EQ(order, (std::vector<std::string>{"1234567890123456789", "Zebra", "a", "a.b", "ab", "zebra",
                                             "\xe9t\xe9.tga"}));
  for (const ArchiveEntryData& entry : entries) {
    int result = 0;
    // One byte is enough, as each entry holds a different digit; it shows that sorting kept every
    // name with its own data.
    Bytes out = Load(entry.name.c_str(), 1, &result);
    EXPECT_EQ(result, 1) << entry.name;
    EXPECT_EQ(out[0], entry.bytes[0]) << entry.name;
  }
}

TEST_F(ArchiveTest, WriterRefusesNamesTheIndexCannotHold) {
  // In order: an empty name, one of 20 characters with no room for a NUL, one with a NUL inside,
  // and a duplicate. The third is built with an explicit length because a plain literal would end
  // at the NUL.
  const std::vector<ArchiveEntryData> bad[] = {
      {{"", Text("x")}},
      {{"12345678901234567890", Text("x")}},
      {{std::string("a\0b", 3), Text("x")}},
      {{"same", Text("x")}, {"same", Text("y")}},
  };
  for (const auto& entries : bad) {
    std::string error;
    EXPECT_EQ(WriteArchive(Path("w.idx").c_str(), Path("w.dat").c_str(), entries, &error), 0);
    EXPECT_FALSE(error.empty());
  }
  // The error string is optional, and a data file that cannot be created is reported through the
  // result as well.
  EXPECT_EQ(WriteArchive(Path("w.idx").c_str(), Path("no/such/w.dat").c_str(), {{"a", Text("x")}}), 0);
}

TEST_F(ArchiveTest, WriterIsDeterministic) {
  std::mt19937 random(11);
  std::vector<ArchiveEntryData> entries = {{"b", RandomBytes(random, 3000, 40)},
                                           {"a", RandomBytes(random, 3000, 256)}};
  ASSERT_EQ(WriteArchive(Path("1.idx").c_str(), Path("1.dat").c_str(), entries), 1);
  // Swapping moves names and bytes together, so both calls get the same set in a different order.
  // Equal files then show that neither the index nor the data layout depends on the order given.
  std::swap(entries[0], entries[1]);
  ASSERT_EQ(WriteArchive(Path("2.idx").c_str(), Path("2.dat").c_str(), entries), 1);
  EXPECT_EQ(ReadFile(Path("1.idx")), ReadFile(Path("2.idx")));
  EXPECT_EQ(ReadFile(Path("1.dat")), ReadFile(Path("2.dat")));
}

}  // namespace
