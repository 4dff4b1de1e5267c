// Archives from outside: the input is an index and a data file (the first two
// bytes give the index's length). Every lookup and load runs on the names the
// index holds and a few fixed ones; the two decoders must agree on each entry.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/platform.h"
#include "resources/archive.h"

namespace {

uint32_t Le32(const uint8_t* bytes) {
  return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// Reads the offset and stored length that follow the name in an index record, and aborts if the
// two decoders differ in result, count or output.
void CompareDecoders(const uint8_t* data, size_t dataSize, const uint8_t* record) {
  uint32_t offset = Le32(record + kIndexNameSize);
  uint32_t stored = Le32(record + kIndexNameSize + 4);
  // Subtracting after the first test avoids a sum that could wrap. With 10 data bytes and offset
  // 4, a stored length of 7 exceeds the 6 left and is passed over.
  if (offset > dataSize || stored > dataSize - offset) return;
  uint32_t size = StoredEntrySize(data + offset, stored);
  uint32_t skip = size / 3;
  // Equal fill makes unwritten bytes compare equal, and the extra last byte shows when just one
  // decoder writes beyond the wanted range.
  std::vector<uint8_t> plain(size - skip + 1, 0x55), fast(size - skip + 1, 0x55);
  uint32_t plainCount = 0, fastCount = 0;
  int plainOk = DecodeStoredEntry(data + offset, stored, skip, size, plain.data(), DecodeMethod::Plain, &plainCount);
  int fastOk = DecodeStoredEntry(data + offset, stored, skip, size, fast.data(), DecodeMethod::Fast, &fastCount);
  if (plainOk != fastOk || plainCount != fastCount || plain != fast) std::abort();
}

void Exercise(const char* name) {
  FindEntry(name);
  uint32_t size = EntrySize(name);
  std::vector<uint8_t> out(size + 8);
  LoadEntry(name, out.data(), size);
  LoadEntry(name, out.data(), size / 2);
  uint8_t slice[64];
  LoadEntrySlice(name, slice, 0, sizeof slice);
  // For a size of 20 the slices start at 0, 12 and 21: the front, a run across the end, and a
  // start beyond it.
  LoadEntrySlice(name, slice, size > 8 ? size - 8 : 0, sizeof slice);
  LoadEntrySlice(name, slice, size + 1, sizeof slice);
  ExtractEntry(name, (ScratchFolder() + "/out.bin").c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size < 2) return 0;
  size_t indexSize = input[0] | input[1] << 8;
  // A claimed length beyond the input is cut to what is there, leaving the data file empty.
  if (indexSize > size - 2) indexSize = size - 2;
  const uint8_t* index = input + 2;
  const uint8_t* data = index + indexSize;
  size_t dataSize = size - 2 - indexSize;
  std::string indexPath = ScratchFolder() + "/a.idx";
  std::string dataPath = ScratchFolder() + "/a.dat";
  WriteScratchFile(indexPath, index, indexSize);
  WriteScratchFile(dataPath, data, dataSize);

  ResetArchives();
  OpenArchive(indexPath.c_str(), dataPath.c_str(), 0);
  OpenArchive(indexPath.c_str(), (ScratchFolder() + "/none.dat").c_str(), 4);
  // Takes whole records only, at most 16, which bounds the work for one input.
  for (size_t at = 0; at + kIndexRecordSize <= indexSize && at < 16 * kIndexRecordSize; at += kIndexRecordSize) {
    // The extra zero byte ends a name that fills its whole field.
    char name[kIndexNameSize + 1] = {};
    std::memcpy(name, index + at, kIndexNameSize);
    Exercise(name);
    CompareDecoders(data, dataSize, index + at);
  }
  for (const char* name : {"", "a", "font.tga", "zzzzzzzzzzzzzzzzzzzzzzzz", "\xff"}) Exercise(name);
  ResetArchives();
  return 0;
}
