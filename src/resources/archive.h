// Module resources, above core: archives, pictures, blits, screen
// backgrounds, fonts and text. It may use platform and core.
//
// The resource archives: every picture, font, sound, tune and map library the
// game uses is a named entry in one of ten archive slots. An archive is an
// index file (".idx", 28-byte records sorted by name) and a data file (".dat")
// holding each entry packed with its own prefix-code tree.
//
// Archives come from outside (a player may drop in a pack of their own), so
// every read is checked: a damaged entry behaves like a missing one and no
// load ever writes past the capacity its caller gives.
#pragma once

#include <cstddef>
#include <cstdint>

struct PlatformFile;

constexpr int kArchiveSlotCount = 10;
constexpr uint32_t kIndexRecordSize = 28;
constexpr uint32_t kIndexNameSize = 20;  // NUL-terminated, at most 19 characters
constexpr uint32_t kMaxCodeNodes = 255;
constexpr uint32_t kStoredHeaderSize = 5;  // node count, unpacked size
constexpr uint32_t kCodeNodeSize = 3;

struct ResourceArchive {
  PlatformFile* indexFile;  // none: the slot is absent
  PlatformFile* dataFile;
  uint32_t entryCount;
  uint8_t* records;   // the whole index file, entryCount records
  uint64_t dataSize;  // bytes in the data file; entries must lie inside it
};
extern ResourceArchive ArchiveSlots[kArchiveSlotCount];

// Where the last lookup found its entry (both 0 after a failed lookup).
struct EntryLocation {
  uint32_t storedSize;
  uint32_t offset;
};
extern EntryLocation FoundEntry;

// A node of an entry's code tree: for branch b, bit b of flags set means
// value[b] is a decoded byte, clear means it is the next node's number.
struct CodeNode {
  uint8_t value[2];
  uint8_t flags;
};
static_assert(sizeof(CodeNode) == kCodeNodeSize, "nodes are stored as 3 bytes");

// The one code tree table, filled from the entry being decoded.
struct CodeTreeTable {
  uint32_t nodeCount;
  CodeNode nodes[kMaxCodeNodes];
};
extern CodeTreeTable CodeTree;

void ResetArchives();
// Opens the pair read-only into the slot; a missing index leaves it absent.
void OpenArchive(const char* indexPath, const char* dataPath, int slot);
void CloseArchive(int slot);

// The data file of the first slot holding `name`, positioned at the entry, or
// nullptr. Records the entry's place in FoundEntry.
PlatformFile* FindEntry(const char* name);
// Decodes the entry into destination, at most `capacity` bytes. 1 on success;
// LastEntrySize() is then the number of bytes written.
int LoadEntry(const char* name, void* destination, size_t capacity);
// Decodes bytes start ... start + count - 1 of the entry into destination[0 ...
// count - 1]; bytes past the entry's end are not written. 1 when the entry was
// found and read; LastEntrySize() is then count.
int LoadEntrySlice(const char* name, void* destination, uint32_t start, uint32_t count);
// The unpacked size (never more than the entry's stream can yield), 0 for a
// missing or damaged entry. Reads the entry's head only; nothing is decoded.
uint32_t EntrySize(const char* name);
// Decodes the entry into a plain file at path, replacing any old one. 1 when
// the entry was found and decoded, also if the file could not be made.
int ExtractEntry(const char* name, const char* path);
uint32_t LastEntrySize();

// ---- decoding a stored entry held in memory --------------------------------
enum class DecodeMethod : int {
  Plain,  // bit by bit, walking the tree: the reference
  Fast,   // root lookups of several codes, lanes of the stream side by side
  Auto,   // Fast when the stream is long enough to pay for its table
};

// Whether the fast decoder may use instructions not every processor of its
// family has, where this one has them (the default). Tests turn them off to
// check the loops built for any processor.
void AllowNewerDecoderInstructions(bool allow);

// The unpacked size a stored entry of `length` bytes claims, limited to what
// its bit stream can produce (a byte a bit at most); 0 when its head is
// damaged. Reads only the first five bytes.
uint32_t StoredEntrySize(const uint8_t* stored, size_t length);

// Fills CodeTree from the stored entry and decodes bytes skip ... end - 1 of
// it (end limited to the unpacked size) into out[0 ... end - skip - 1].
// *produced is how many bytes were decoded from the entry's start. Returns 0
// for a bad tree (no nodes, nodes cut off, a branch to a node that does not
// exist); nothing has then been written.
int DecodeStoredEntry(const uint8_t* stored, size_t length, uint32_t skip, uint64_t end,
                      uint8_t* out, DecodeMethod method, uint32_t* produced);
