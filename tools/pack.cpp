// dravlens-pack: lists, extracts and builds the game's resource archives, for
// people who make a pack of their own.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "archive_writer.h"
#include "core/version.h"
#include "platform/platform.h"
#include "resources/archive.h"

namespace {

const char kUsage[] =
    "usage: dravlens-pack list A.idx                 name, stored size, unpacked size of each entry\n"
    "       dravlens-pack extract A.idx NAME OUT     decode entry NAME into the file OUT\n"
    "       dravlens-pack create A.idx FILE...       pack the files (entry name = file name)\n"
    "       dravlens-pack -h | --help | -V | --version\n"
    "The data file is A.dat beside A.idx.\n";

// Its result goes straight back through main as the exit status, so scripts can tell bad arguments
// (2) from work that failed (1, from Failure).
int Usage(const char* why) {
  std::fprintf(stderr, "dravlens-pack: %s\nTry 'dravlens-pack --help'.\n", why);
  return 2;
}

int Failure(const std::string& why) {
  std::fprintf(stderr, "dravlens-pack: %s\n", why.c_str());
  return 1;
}

// Swaps a trailing ".idx" for ".dat", or appends it when there is none: "a/pack.idx" and "a/pack"
// both give "a/pack.dat". The match is case-sensitive, and the length test comes first because
// size() - 4 would wrap on a shorter path.
std::string DataPathFor(const std::string& indexPath) {
  std::string base = indexPath;
  if (base.size() >= 4 && base.compare(base.size() - 4, 4, ".idx") == 0) base.resize(base.size() - 4);
  return base + ".dat";
}

// Only '/' separates folders. A path that ends in one gives an empty name, which GameEntryName
// refuses.
std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The game asks for its entries by lower-case names of letters, digits, '.',
// '_' and '-'; a name of anything else would never be found.
bool GameEntryName(const std::string& name) {
  // Create relies on this check before it reads a file; "Tiles.bin" is refused, not lowered to
  // "tiles.bin".
  if (name.empty()) return false;
  for (char c : name) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    if (!allowed) return false;
  }
  return true;
}

// An index comes from outside: its names are shown with every byte outside
// printable ASCII (and the backslash) as \xNN.
std::string Printable(const char* name) {
  std::string shown;
  for (const char* c = name; *c; ++c) {
    // Plain char may be signed; without the cast a byte such as 0xE9 could go negative, and print
    // as more than two digits.
    const unsigned char byte = static_cast<unsigned char>(*c);
    // The space is escaped too, so a name never splits into two of the columns List prints: "a b"
    // shows as a\x20b.
    if (byte > 0x20 && byte < 0x7F && byte != '\\') {
      shown += *c;
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    }
  }
  return shown;
}

// Succeeds only when the whole file was read; a negative size or a short read fails, and the file
// is closed either way.
bool ReadWholeFile(const char* path, std::vector<uint8_t>* bytes) {
  PlatformFile* file = PlatformOpenRead(path);
  if (!file) return false;
  int64_t size = PlatformFileSize(file);
  bool ok = size >= 0;
  if (ok) {
    bytes->resize(static_cast<size_t>(size));
    ok = PlatformRead(file, bytes->data(), bytes->size()) == bytes->size();
  }
  PlatformClose(file);
  return ok;
}

// Opens the archive into slot 0, the only one the tool uses.
bool OpenPack(const std::string& indexPath) {
  ResetArchives();
  OpenArchive(indexPath.c_str(), DataPathFor(indexPath).c_str(), 0);
  // Success is read from the slot itself: both the index and the data file must be open.
  return ArchiveSlots[0].indexFile && ArchiveSlots[0].dataFile;
}

int List(const std::string& indexPath) {
  if (!OpenPack(indexPath)) return Failure("cannot open " + indexPath + " and its data file");
  const ResourceArchive& archive = ArchiveSlots[0];
  for (uint32_t i = 0; i < archive.entryCount; ++i) {
    const uint8_t* record = archive.records + static_cast<size_t>(i) * kIndexRecordSize;
    // One byte longer than the field and zeroed, so a name that fills all kIndexNameSize bytes
    // still ends in a null.
    char name[kIndexNameSize + 1] = {};
    std::memcpy(name, record, kIndexNameSize);
    // The stored size sits four bytes past the end of the name field.
    const uint8_t* stored = record + kIndexNameSize + 4;
    // Lowest byte first, whatever the host's byte order: 10 02 00 00 in hex is 0x210, or 528.
    uint32_t storedSize = static_cast<uint32_t>(stored[0]) | static_cast<uint32_t>(stored[1]) << 8 |
                          static_cast<uint32_t>(stored[2]) << 16 | static_cast<uint32_t>(stored[3]) << 24;
    // The lookup takes the raw name; the escaped one is for display only.
    std::printf("%s %u %u\n", Printable(name).c_str(), storedSize, EntrySize(name));
  }
  ResetArchives();
  return 0;
}

int Extract(const std::string& indexPath, const char* name, const char* outPath) {
  if (!OpenPack(indexPath)) return Failure("cannot open " + indexPath + " and its data file");
  int result = 0;
  std::vector<uint8_t> bytes(EntrySize(name));
  // FindEntry goes first, so a name not in the index never reaches LoadEntry. The output file is
  // created only after decoding worked, so a bad entry leaves an existing one untouched.
  if (!FindEntry(name) || !LoadEntry(name, bytes.data(), bytes.size())) {
    result = Failure(std::string("no usable entry ") + name);
  } else {
    PlatformFile* out = PlatformCreateWrite(outPath);
    bool ok = out && PlatformWrite(out, bytes.data(), LastEntrySize()) == LastEntrySize();
    // A failed close counts as a failed write, since buffered data may only reach the disk then.
    if (out && !PlatformClose(out)) ok = false;
    if (!ok) result = Failure(std::string("cannot write ") + outPath);
  }
  ResetArchives();
  return result;
}

// Reads every file into memory before WriteArchive runs, so a bad name or unreadable input returns
// before the archive is written.
int Create(const std::string& indexPath, int count, char** files) {
  std::vector<ArchiveEntryData> entries;
  for (int i = 0; i < count; ++i) {
    ArchiveEntryData entry;
    entry.name = BaseName(files[i]);
    if (!GameEntryName(entry.name)) {
      return Failure("the game looks entries up by lower-case names of a-z, 0-9, '.', '_' and '-': not " +
                     Printable(entry.name.c_str()));
    }
    if (!ReadWholeFile(files[i], &entry.bytes)) return Failure(std::string("cannot read ") + files[i]);
    entries.push_back(std::move(entry));
  }
  std::string error;
  if (!WriteArchive(indexPath.c_str(), DataPathFor(indexPath).c_str(), std::move(entries), &error)) {
    return Failure(error);
  }
  return 0;
}

// --help and --version alone on the line answer on stdout; 1 when one did.
bool AnswerHelpOrVersion(int argc, char** argv) {
  // With anything more on the line, main takes the first word as a command.
  if (argc != 2) return false;
  const std::string arg = argv[1];
  if (arg == "--help" || arg == "-h") {
    std::fputs(kUsage, stdout);
  } else if (arg == "--version" || arg == "-V") {
    std::printf("%s\n", VersionLine("dravlens-pack").c_str());
  } else {
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (AnswerHelpOrVersion(argc, argv)) return 0;
  // Past this check argv[1] and argv[2] exist. Help has to be answered earlier, or a lone --help
  // would be reported as a missing archive.
  if (argc < 3) return Usage(argc < 2 ? "missing command" : "missing archive");
  std::string command = argv[1];
  std::string indexPath = argv[2];
  if (command == "list") return argc == 3 ? List(indexPath) : Usage("list takes one archive");
  if (command == "extract") {
    return argc == 5 ? Extract(indexPath, argv[3], argv[4]) : Usage("extract takes A.idx NAME OUT");
  }
  // The files start after the program, command and archive: argc 6 means three of them.
  if (command == "create") return argc >= 4 ? Create(indexPath, argc - 3, argv + 3) : Usage("create needs files");
  return Usage(("unknown command " + command).c_str());
}
