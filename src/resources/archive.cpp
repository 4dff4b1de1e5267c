// The archive slots, lookups by name and the loads built on them.
#include "resources/archive.h"

#include <cstdlib>

#include "platform/platform.h"

ResourceArchive ArchiveSlots[kArchiveSlotCount];
EntryLocation FoundEntry;

namespace {

uint32_t LastSize = 0;

// Names compare byte by byte up to the first NUL; a record's name ends after
// its 20 bytes even without one.
int CompareName(const char* name, const uint8_t* record) {
  for (uint32_t i = 0; i < kIndexNameSize; ++i) {
    uint8_t a = static_cast<uint8_t>(name[i]);
    uint8_t b = record[i];
    if (a != b) return a < b ? -1 : 1;
    if (a == 0) return 0;
  }
  return name[kIndexNameSize] == 0 ? 0 : 1;
}

uint32_t RecordField(const uint8_t* record, uint32_t at) {
  const uint8_t* bytes = record + at;
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// The record holding `name` in this slot, or nullptr.
const uint8_t* SearchSlot(const ResourceArchive& slot, const char* name) {
  if (slot.entryCount == 0) return nullptr;
  uint32_t lo = 0;
  uint32_t hi = slot.entryCount;
  uint32_t mid = hi / 2;
  for (;;) {
    const uint8_t* record = slot.records + static_cast<size_t>(mid) * kIndexRecordSize;
    int order = CompareName(name, record);
    if (order == 0) return record;
    if (order < 0) hi = mid; else lo = mid;
    uint32_t next = (lo + hi) / 2;
    if (next == mid) return nullptr;
    mid = next;
  }
}

// The whole stored entry FindEntry just found, read into a new buffer the
// caller frees; nullptr when it cannot be held. *length is what was read.
uint8_t* ReadFoundEntry(PlatformFile* data, size_t* length) {
  uint8_t* stored = static_cast<uint8_t*>(std::malloc(FoundEntry.storedSize));
  if (!stored) return nullptr;
  *length = PlatformRead(data, stored, FoundEntry.storedSize);
  return stored;
}

// The shared body of the loads: find, read, decode bytes skip ... end - 1.
int LoadWindow(const char* name, uint8_t* out, uint32_t skip, uint64_t end, uint32_t* produced) {
  *produced = 0;
  PlatformFile* data = FindEntry(name);
  if (!data) return 0;
  size_t length = 0;
  uint8_t* stored = ReadFoundEntry(data, &length);
  if (!stored) return 0;
  int ok = DecodeStoredEntry(stored, length, skip, end, out, DecodeMethod::Auto, produced);
  std::free(stored);
  return ok;
}

// The file is made anew at `path`: a link planted there is removed, never
// written through.
void WriteWholeFile(const char* path, const uint8_t* bytes, uint32_t count) {
  PlatformFile* file = PlatformCreateScratch(path);
  if (!file) return;
  PlatformWrite(file, bytes, count);
  PlatformClose(file);
}

}  // namespace

void ResetArchives() {
  for (int slot = 0; slot < kArchiveSlotCount; ++slot) CloseArchive(slot);
}

void OpenArchive(const char* indexPath, const char* dataPath, int slot) {
  if (slot < 0 || slot >= kArchiveSlotCount) return;
  CloseArchive(slot);
  ResourceArchive& archive = ArchiveSlots[slot];
  PlatformFile* index = PlatformOpenRead(indexPath);
  if (!index) return;
  int64_t size = PlatformFileSize(index);
  // One byte at least, so an empty index is an empty slot, not a failed one.
  size_t bytes = size > 0 ? static_cast<size_t>(size) : 0;
  uint8_t* records = size >= 0 ? static_cast<uint8_t*>(std::malloc(bytes > 0 ? bytes : 1)) : nullptr;
  if (!records) {
    PlatformClose(index);
    return;
  }
  size_t got = PlatformRead(index, records, bytes);
  archive.indexFile = index;
  archive.records = records;
  archive.entryCount = static_cast<uint32_t>(got / kIndexRecordSize);
  archive.dataFile = PlatformOpenRead(dataPath);
  int64_t dataSize = archive.dataFile ? PlatformFileSize(archive.dataFile) : -1;
  archive.dataSize = dataSize > 0 ? static_cast<uint64_t>(dataSize) : 0;
}

void CloseArchive(int slot) {
  if (slot < 0 || slot >= kArchiveSlotCount) return;
  ResourceArchive& archive = ArchiveSlots[slot];
  if (archive.indexFile) PlatformClose(archive.indexFile);
  if (archive.dataFile) PlatformClose(archive.dataFile);
  std::free(archive.records);
  archive = ResourceArchive{};
}

PlatformFile* FindEntry(const char* name) {
  FoundEntry = EntryLocation{0, 0};
  for (const ResourceArchive& slot : ArchiveSlots) {
    if (!slot.indexFile) continue;
    const uint8_t* record = SearchSlot(slot, name);
    if (!record) continue;
    // The first slot holding the name decides, even when its entry is unusable.
    uint32_t offset = RecordField(record, kIndexNameSize);
    uint32_t storedSize = RecordField(record, kIndexNameSize + 4);
    if (!slot.dataFile || offset > slot.dataSize || storedSize > slot.dataSize - offset) {
      return nullptr;
    }
    if (!PlatformSeek(slot.dataFile, offset)) return nullptr;
    FoundEntry = EntryLocation{storedSize, offset};
    return slot.dataFile;
  }
  return nullptr;
}

int LoadEntry(const char* name, void* destination, size_t capacity) {
  uint32_t produced = 0;
  int ok = LoadWindow(name, static_cast<uint8_t*>(destination), 0, capacity, &produced);
  LastSize = produced;
  return ok;
}

int LoadEntrySlice(const char* name, void* destination, uint32_t start, uint32_t count) {
  uint32_t produced = 0;
  uint64_t end = static_cast<uint64_t>(start) + count;
  int ok = LoadWindow(name, static_cast<uint8_t*>(destination), start, end, &produced);
  LastSize = ok ? count : 0;
  return ok;
}

uint32_t EntrySize(const char* name) {
  PlatformFile* data = FindEntry(name);
  if (!data) return 0;
  uint8_t head[10];
  uint32_t want = FoundEntry.storedSize < sizeof head ? FoundEntry.storedSize : sizeof head;
  if (PlatformRead(data, head, want) != want) return 0;
  return StoredEntrySize(head, FoundEntry.storedSize);
}

int ExtractEntry(const char* name, const char* path) {
  LastSize = 0;
  PlatformFile* data = FindEntry(name);
  if (!data) return 0;
  size_t length = 0;
  uint8_t* stored = ReadFoundEntry(data, &length);
  if (!stored) return 0;
  uint32_t size = StoredEntrySize(stored, length);
  uint8_t* out = static_cast<uint8_t*>(std::malloc(size > 0 ? size : 1));
  uint32_t produced = 0;
  int ok = out && DecodeStoredEntry(stored, length, 0, size, out, DecodeMethod::Auto, &produced);
  std::free(stored);
  if (ok) {
    LastSize = produced;
    WriteWholeFile(path, out, produced);
  }
  std::free(out);
  return ok;
}

uint32_t LastEntrySize() { return LastSize; }
