// `pack`: a player's imported maps into a pack of their own. The game's maps
// fill library entries maplib1 ... maplib5; a player's go into maplib6, which
// comes after them in the library's numbering, so they never replace one.
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "archive_writer.h"
#include "map_own.h"
#include "map_pictures.h"
#include "resources/archive.h"
#include "terrain/map_record.h"

namespace {
constexpr int kFirstPlayerEntry = 6;
constexpr size_t kMostRecordsBytes = 1u << 30;

bool IsPlayerMapEntry(const std::string& name) {
  for (int k = kFirstPlayerEntry; k <= kLibraryEntryCount; ++k) {
    if (name == "maplib" + std::to_string(k) + ".dat") return true;
  }
  return false;
}

std::string DataPathFor(const std::string& indexPath) { return indexPath.substr(0, indexPath.size() - 4) + ".dat"; }

// The entries of the pack already there but a player's maps; empty when
// there is none, else why it cannot be read.
std::string KeptEntries(const std::string& indexPath, std::vector<ArchiveEntryData>* kept) {
  std::error_code error;
  if (!std::filesystem::exists(indexPath, error)) return {};
  ResetArchives();
  OpenArchive(indexPath.c_str(), DataPathFor(indexPath).c_str(), 0);
  const ResourceArchive& pack = ArchiveSlots[0];
  if (!pack.indexFile || !pack.dataFile) return indexPath + " or its data file cannot be read";
  for (uint32_t i = 0; i < pack.entryCount; ++i) {
    const char* record = reinterpret_cast<const char*>(pack.records + static_cast<size_t>(i) * kIndexRecordSize);
    const std::string name(record, strnlen(record, kIndexNameSize));
    if (IsPlayerMapEntry(name)) continue;
    ArchiveEntryData entry{name, std::vector<uint8_t>(EntrySize(name.c_str()))};
    if (!IsArchiveName(name) || !LoadEntry(name.c_str(), entry.bytes.data(), entry.bytes.size()) ||
        LastEntrySize() != entry.bytes.size()) {
      ResetArchives();
      return indexPath + ": its entry '" + name + "' is damaged";
    }
    kept->push_back(std::move(entry));
  }
  ResetArchives();
  return {};
}
}  // namespace

int PackMaps(const std::vector<std::string>& folders, const std::string& indexPath) {
  ArchiveEntryData maps{"maplib" + std::to_string(kFirstPlayerEntry) + ".dat", {}};
  for (const std::string& folder : folders) {
    std::vector<uint8_t> record;
    const std::string path = WithSlash(folder) + "map.dat";
    if (!ReadRegularFile(path, kMapRecordBytes, &record) || record.size() != kMapRecordBytes) {
      return Failure(path + " is not a map record (" + std::to_string(kMapRecordBytes) + " bytes, made by import)");
    }
    if (maps.bytes.size() + record.size() > kMostRecordsBytes) return Failure("too many maps for one pack");
    maps.bytes.insert(maps.bytes.end(), record.begin(), record.end());
  }
  std::vector<ArchiveEntryData> entries;
  if (std::string wrong = KeptEntries(indexPath, &entries); !wrong.empty()) return Failure(wrong);
  entries.push_back(std::move(maps));
  const std::filesystem::path parent = std::filesystem::path(indexPath).parent_path();
  if (!parent.empty() && !MakeFolder(parent.string())) return Failure("cannot make " + parent.string());
  // Both files are made beside the pack first, then put in its place.
  const std::string newIndex = indexPath + ".new", newData = DataPathFor(indexPath) + ".new";
  std::string why;
  std::error_code error;
  if (!WriteArchive(newIndex.c_str(), newData.c_str(), std::move(entries), &why)) {
    std::filesystem::remove(newIndex, error);
    std::filesystem::remove(newData, error);
    return Failure(why);
  }
  std::filesystem::rename(newData, DataPathFor(indexPath), error);
  if (!error) std::filesystem::rename(newIndex, indexPath, error);
  if (error) return Failure("cannot put the pack in place: " + error.message());
  std::printf("%s: %zu maps in maplib%d.dat\n", indexPath.c_str(), folders.size(), kFirstPlayerEntry);
  return 0;
}
