// "dravlen3": the map libraries, and a sheet of every map to judge them by.
//
// The maps are designed in catalogue.cpp. Each is coloured by the
// game's own synthesis from the landscape tiles (taken from their entries'
// painters, so the landscape textures must be registered first) and checked
// for room for a full battle; a map that fails stops the generator.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "art/maps/design.h"
#include "art/modules.h"
#include "registry.h"

namespace {

// The tiles as the game will load them, each painted and quantised once.
struct TilePainter {
  std::function<Picture()> draw;
  PictureFormat format;
};

struct TileCache {
  std::map<int, TilePainter> painters;
  std::map<int, std::vector<uint16_t>> made;

  const std::vector<uint16_t>* Get(int number) {
    auto found = made.find(number);
    if (found != made.end()) return &found->second;
    auto painter = painters.find(number);
    if (painter == painters.end()) return nullptr;
    IndexedPicture picture;
    std::string ignored;
    if (!QuantisePicture(painter->second.draw(), painter->second.format, &picture, &ignored)) return nullptr;
    return &(made[number] = DecodeIndexed(picture));
  }
};

// A library of maps first ... first + count - 1; every map must pass its check.
std::function<int(std::vector<uint8_t>*, std::string*)> Library(int first, int count,
                                                               const std::shared_ptr<TileCache>& tiles) {
  return [first, count, tiles](std::vector<uint8_t>* bytes, std::string* why) {
    const TileSource source = [&](int n) { return tiles->Get(n); };
    return MakeLibrary(first, count, source, bytes, why);
  };
}

}  // namespace

void RegisterMaps(ContentRegistry* registry) {
  auto tiles = std::make_shared<TileCache>();
  for (const ContentEntry& entry : registry->entries) {
    int number = 0;
    char tail = 0;
    if (entry.archive == "dravlen3" && entry.isPicture &&
        std::sscanf(entry.name.c_str(), "tile%d.tg%c", &number, &tail) == 2 && tail == 'a') {
      tiles->painters[number] = {entry.draw, entry.format};
    }
  }
  const int total = static_cast<int>(MapCatalogue().size());
  AddCheckedBytes(registry, "dravlen3", "maplib1.dat", Library(0, kMapsInFirstLibrary, tiles));
  AddCheckedBytes(registry, "dravlen3", "maplib2.dat", Library(kMapsInFirstLibrary, kMapsInSecondLibrary, tiles));
  AddCheckedBytes(registry, "dravlen3", "maplib3.dat",
                  Library(kMapsInFirstLibrary + kMapsInSecondLibrary,
                          total - kMapsInFirstLibrary - kMapsInSecondLibrary, tiles));
  AddPreview(registry, "maps-check", DrawMapsSheet);
}
