/*
 * Turns a decimal seed into a map record, stores the encoded record and its thumbnail, then hands
 * the same record to BuildInto, which builds the terrain and writes the other pictures.
 */
#include "map_random.h"

#include <cstdlib>
#include <vector>

#include "map_tool_common.h"
#include "platform/platform.h"
#include "terrain/map_record.h"
#include "terrain/random_map.h"

namespace {
// Indexed by the value RandomMapKindOf returns, so the order must follow that enum.
const char* const kKindNames[] = {"islands", "hills", "valley", "shore"};
}  // namespace

int RandomMap(const std::string& seed, const std::string& outDir) {
  char* end = nullptr;
  const unsigned long long value = std::strtoull(seed.c_str(), &end, 10);
  // strtoull accepts a minus sign and wraps the number, so "-18446744073709551615" would come out
  // as 1 without the sign check.
  if (seed.empty() || seed[0] == '-' || *end || value > 0xFFFFFFFFull) return Usage("SEED must be 0 ... 4294967295");
  if (!MakeFolder(outDir)) return Failure("cannot make " + outDir);
  const uint32_t s = static_cast<uint32_t>(value);
  static MapRecord map;
  MakeRandomMapRecord(s, &map);
  std::vector<uint8_t> stored(kMapRecordBytes);
  EncodeMapRecord(map, stored.data());
  const std::string dir = WithSlash(outDir);
  if (!WriteBytes(dir + "map.dat", stored) ||
      !WritePng565((dir + "preview.png").c_str(), map.preview, kRecordSize, kRecordSize, 4)) {
    return Failure("cannot write into " + outDir);
  }
  const std::string name = "random map " + seed + " (" + kKindNames[static_cast<int>(RandomMapKindOf(s))] + ")";
  return BuildInto(map, CountLibraryMaps(), outDir, name);
}
