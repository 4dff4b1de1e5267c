/*
 * Picks the folder for each of the four archive pairs, opens them into their slots and reports the
 * first fault found in the game's own three. OpenGameArchives must run before GameArchivesProblem,
 * which only inspects what the shared ArchiveSlots hold. The folder rule has its own function, so
 * a caller can ask for the same answer that opening uses.
 */
#include "resources/game_archives.h"

#include "platform/platform.h"
#include "resources/archive.h"

namespace {
const char* const kArchiveNames[kGameArchiveCount][2] = {
    {"dravlen.idx", "dravlen.dat"},
    {"dravlen1.idx", "dravlen1.dat"},
    {"dravlen2.idx", "dravlen2.dat"},
    {"dravlen3.idx", "dravlen3.dat"},
};

// Builds the value byte by byte, lowest first, so neither the record's alignment nor the machine's
// byte order matters.
uint32_t Field(const uint8_t* record, uint32_t at) {
  return static_cast<uint32_t>(record[at]) | static_cast<uint32_t>(record[at + 1]) << 8 |
         static_cast<uint32_t>(record[at + 2]) << 16 | static_cast<uint32_t>(record[at + 3]) << 24;
}

// The first entry of the slot whose bytes do not lie inside its data file.
std::string EntryPastTheEnd(const ResourceArchive& archive) {
  for (uint32_t i = 0; i < archive.entryCount; ++i) {
    const uint8_t* record = archive.records + static_cast<size_t>(i) * kIndexRecordSize;
    // The sum is taken in 64 bits: offset 0xFFFFFFF0 plus 0x20 bytes would wrap to 0x10 in 32 and
    // pass.
    const uint64_t offset = Field(record, kIndexNameSize), stored = Field(record, kIndexNameSize + 4);
    if (offset + stored <= archive.dataSize) continue;
    std::string name;
    // A name may fill its whole field without a closing zero. Unprintable bytes become '?' to keep
    // the message readable.
    for (uint32_t c = 0; c < kIndexNameSize && record[c]; ++c) {
      name += record[c] >= 0x20 && record[c] < 0x7F ? static_cast<char>(record[c]) : '?';
    }
    return "entry '" + name + "' lies past its end";
  }
  return {};
}
}  // namespace

const char* GameArchiveIndexName(int slot) { return kArchiveNames[slot][0]; }
const char* GameArchiveDataName(int slot) { return kArchiveNames[slot][1]; }

std::string GameArchiveFolder(int slot, const std::string& graphFolder, const std::string& userGraphFolder) {
  // Only the index is probed; the data file then comes from the same folder, so a pair is never
  // mixed.
  const bool own = slot == 0 && !userGraphFolder.empty() &&
                   PlatformCanRead((userGraphFolder + kArchiveNames[slot][0]).c_str());
  return own ? userGraphFolder : graphFolder;
}

void OpenGameArchives(const std::string& graphFolder, const std::string& userGraphFolder) {
  ResetArchives();
  for (int slot = 0; slot < kGameArchiveCount; ++slot) {
    const std::string folder = GameArchiveFolder(slot, graphFolder, userGraphFolder);
    OpenArchive((folder + kArchiveNames[slot][0]).c_str(), (folder + kArchiveNames[slot][1]).c_str(), slot);
  }
}

std::string GameArchivesProblem() {
  for (int slot = 1; slot < kGameArchiveCount; ++slot) {
    const ResourceArchive& archive = ArchiveSlots[slot];
    const std::string index = kArchiveNames[slot][0], data = kArchiveNames[slot][1];
    // The order matters: the entries are compared with the data size only once both files are
    // known to be open.
    if (!archive.indexFile) return index + ": missing";
    if (archive.entryCount == 0) return index + ": empty";
    if (!archive.dataFile) return data + ": missing";
    if (const std::string past = EntryPastTheEnd(archive); !past.empty()) return data + ": " + past;
  }
  return {};
}
