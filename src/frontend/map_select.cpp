#include "frontend/map_select.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "battle/battle_state.h"
#include "battle/build_terrain.h"
#include "core/display.h"
#include "core/frame_clock.h"
#include "core/keys.h"
#include "core/screen_id.h"
#include "frontend/front_end.h"
#include "frontend/shop.h"
#include "resources/archive.h"
#include "resources/blit.h"
#include "resources/font.h"
#include "resources/pictures.h"
#include "resources/screen_background.h"
#include "sound/sound.h"
#include "core/random.h"
#include "terrain/map_record.h"
#include "terrain/random_map.h"
#include "view/panel_cache.h"

int32_t selectedMap = 0;
int32_t mapPage = kMapPageNotChosen;
int32_t mapCount = 0;
int32_t mapPending = -1;
int32_t randomMapSeed = 0;
int32_t randomMapMade = 0;

namespace {

constexpr int kMapBackgroundLayout = 1;
constexpr int kPendingDone = 2;
constexpr int kPendingBack = 3;
constexpr uint32_t kPreviewOffset = 8192;  // the preview's place inside a stored record

struct CellBox {
  int x0, y0, x1, y1;
};

// The cell's column and row offsets in the layout's units.
void CellOffsets(int cell, double* u, double* w) {
  *u = 76.0 * (cell % 3);
  *w = 76.0 * (cell / 3);
}

CellBox PreviewBox(int cell) {
  double u, w;
  CellOffsets(cell, &u, &w);
  return {static_cast<int>((u + 11) * 0.73), static_cast<int>((w + 51) * 0.68),
          static_cast<int>((u + 73) * 0.73), static_cast<int>((w + 113) * 0.68)};
}

CellBox FrameBox(int cell) {
  double u, w;
  CellOffsets(cell, &u, &w);
  return {static_cast<int>((u + 11) * 0.73 - 2.0), static_cast<int>((w + 51) * 0.68 - 1.0),
          static_cast<int>((u + 73) * 0.73 + 1.0), static_cast<int>((w + 113) * 0.68 + 1.0)};
}

void LibraryEntryName(int entry, char name[16]) { std::snprintf(name, 16, "maplib%d.dat", entry); }

// The stored preview of a record (its words still coded) into plain colours.
void DecodePreview(const uint8_t* stored, uint16_t preview[kRecordCells]) {
  const uint8_t* words = stored + kPreviewOffset;
  for (int j = 0; j < kRecordCells; ++j) {
    preview[j] = static_cast<uint16_t>((words[2 * j] | words[2 * j + 1] << 8) - j);
  }
}

// Stored records whose previews decode to the key colour throughout, so the
// part of a slice that a short entry leaves unwritten draws nothing.
void FillWithKeyedPreviews(uint8_t* records, int count) {
  for (int r = 0; r < count; ++r) {
    uint8_t* words = records + static_cast<size_t>(r) * kMapRecordBytes + kPreviewOffset;
    for (int j = 0; j < kRecordCells; ++j) {
      const uint16_t coded = static_cast<uint16_t>(kKeyColour + j);
      words[2 * j] = static_cast<uint8_t>(coded);
      words[2 * j + 1] = static_cast<uint8_t>(coded >> 8);
    }
  }
}

void DrawPreview(int32_t map, const uint8_t* stored) {
  uint16_t preview[kRecordCells];
  DecodePreview(stored, preview);
  const CellBox box = PreviewBox(map - mapPage);
  DrawScaledKeyed(GetFrameBuffer(), preview, kRecordSize, kRecordSize, box.x0, box.y0, box.x1, box.y1);
}

// Maps first ... first + count - 1, all of library entry `entry`, read in
// slices of at most `capacity` records into `records`.
void DrawEntryPreviews(int entry, int32_t first, int32_t count, uint8_t* records, int capacity) {
  char name[16];
  LibraryEntryName(entry, name);
  for (int32_t done = 0; done < count;) {
    const int32_t slice = count - done < capacity ? count - done : capacity;
    const int32_t map = first + done;
    const uint32_t offset = static_cast<uint32_t>(map - MapLibraryIndex[entry - 1]) * kMapRecordBytes;
    FillWithKeyedPreviews(records, slice);
    if (LoadEntrySlice(name, records, offset, static_cast<uint32_t>(slice) * kMapRecordBytes) == 1) {
      for (int32_t r = 0; r < slice; ++r) DrawPreview(map + r, records + static_cast<size_t>(r) * kMapRecordBytes);
    }
    done += slice;
  }
}

// The page's maps, one slice for each library entry they lie in. Without
// room for the page's records they are read one at a time instead.
void DrawPagePreviews(int32_t last) {
  uint8_t* page = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(kMapsPerPage) * kMapRecordBytes));
  uint8_t single[kMapRecordBytes];
  uint8_t* records = page ? page : single;
  const int capacity = page ? kMapsPerPage : 1;
  for (int32_t n = mapPage; n < last;) {
    int entry = 1;
    while (entry < kLibraryEntryCount && MapLibraryIndex[entry] < n + 1) ++entry;
    const int32_t end = MapLibraryIndex[entry] < last ? MapLibraryIndex[entry] : last;
    DrawEntryPreviews(entry, n, end - n, records, capacity);
    n = end;
  }
  std::free(page);
}

// The random cell's map, made once a visit.
MapRecord randomMap;

// The random cell's map of this visit, made when first needed. Its seed is
// drawn from the game's generator only then (when its page is first drawn,
// or it is built unseen), not when the screen is entered, so a game that
// never comes near the random cell draws exactly what it always drew.
const MapRecord& RandomCellMap() {
  if (!randomMapMade) {
    const int high = NextRandom();
    randomMapSeed = high << 15 | NextRandom();
    MakeRandomMapRecord(static_cast<uint32_t>(randomMapSeed), &randomMap);
    randomMapMade = 1;
  }
  return randomMap;
}

void DrawRandomCellPreview() {
  const CellBox box = PreviewBox(mapCount - mapPage);
  DrawScaledKeyed(GetFrameBuffer(), RandomCellMap().preview, kRecordSize, kRecordSize, box.x0, box.y0, box.x1,
                  box.y1);
}

void DrawListArrow(const uint16_t* arrow, int y) {
  if (arrow) Blit(GetFrameBuffer(), arrow, 15, 15, 161, y, 0);
}

void TryMove(int released, int allowed, int32_t step) {
  if (!released || !allowed) return;
  DrawMapFrame(selectedMap, kBlack);
  PlaySoundEffect(kClickSound);
  selectedMap += step;
}

void TurnToSelectedPage() {
  if (selectedMap < mapPage) {
    mapPage -= kMapsPerPage;
    BuildMapPage();
    DrawMapScreenTop();
  }
  if (selectedMap > mapPage + kMapsPerPage - 1) {
    mapPage += kMapsPerPage;
    BuildMapPage();
    DrawMapScreenTop();
  }
}

// "GENERATING" stays on the screen while the landscape is made, which takes
// longer than a frame. A map that cannot be read builds nothing: the page is
// drawn again and the player can choose another.
void BuildChosenMap() {
  PlaySoundEffect(kSelectSound);
  DrawBigText("GENERATING", 8, 90, GetFrameBuffer());
  DrawBigText("GRAPHICS..", 8, 115, GetFrameBuffer());
  PumpMessages(true);
  if (!BuildMapAndOpenShop(selectedMap)) {
    BuildMapPage();
    DrawMapScreenTop();
  }
}

void RunPendingAction() {
  const int32_t pending = mapPending;
  if (KeyBPressed() || KeyStartPressed()) {
    mapPending = kPendingDone;
    return;
  }
  if (KeyAPressed()) {
    mapPending = kPendingBack;
    return;
  }
  mapPending = -1;
  if (pending == kPendingDone) {
    BuildChosenMap();
  } else if (pending == kPendingBack) {
    PlaySoundEffect(kSelectSound);
    ScreenId = Screen::Settings;
  }
}

}  // namespace

void DrawScaledKeyed(uint16_t* destination, const uint16_t* picture, int width, int height, int x0, int y0,
                     int x1, int y1) {
  const int stepX = width * 256 / (x1 - x0 + 1);
  const int stepY = height * 256 / (y1 - y0 + 1);
  int fy = 0;
  for (int y = y0; y <= y1; ++y, fy += stepY) {
    const uint16_t* row = picture + static_cast<size_t>((fy >> 8) % height) * width;
    int fx = 0;
    for (int x = x0; x <= x1; ++x, fx += stepX) {
      if (x < 0 || x >= kFrameWidth || y < 0 || y >= kFrameHeight) continue;
      const uint16_t pixel = row[(fx >> 8) % width];
      if (pixel != kKeyColour) destination[y * kFrameWidth + x] = pixel;
    }
  }
}

void DrawMapFrame(int32_t map, uint16_t colour) {
  if (map < 0 || map >= MapCellCount() || map < mapPage || map > mapPage + kMapsPerPage - 1) return;
  const CellBox box = FrameBox(map - mapPage);
  DrawFrame(GetFrameBuffer(), box.x0, box.y0, box.x1, box.y1, kFrameHeight, colour);
}

void BuildMapPage() {
  BuildScreenBackground(kMapBackgroundLayout);
  if (ScreenBackground) std::memcpy(GetFrameBuffer(), ScreenBackground, kFramePixels * sizeof(uint16_t));
  mapCount = CountLibraryMaps();
  const int32_t cells = MapCellCount();
  const int32_t last = mapPage + kMapsPerPage < cells ? mapPage + kMapsPerPage : cells;
  DrawPagePreviews(last < mapCount ? last : mapCount);
  if (mapCount < last) DrawRandomCellPreview();
  for (int32_t n = mapPage; n < last; ++n) DrawMapFrame(n, kBlack);
}

void DrawMapScreenTop() {
  DrawScaledText("MAP SELECTION", kTitleGlyphWidth, kTitleGlyphHeight, 11, 6, GetFrameBuffer());
  if (mapPage > 0) DrawListArrow(ListArrowImages[0], 18);
  if (mapPage + kMapsPerPage < MapCellCount()) DrawListArrow(ListArrowImages[2], 182);
  // The buttons never light up here: an action runs in the frame after its key.
  DrawSoftKey(102, 0, "Done", 120, 119);
  DrawSoftKey(14, 0, "Back", 32, 32);
}

void MapSelectFrame() {
  if (mapPage == kMapPageNotChosen) {
    randomMapMade = 0;  // a new visit: a new random map
    mapPage = selectedMap / kMapsPerPage * kMapsPerPage;
    BuildMapPage();
  }
  DrawMapScreenTop();
  DrawMapFrame(selectedMap, FlickerColour());
  const int32_t cells = MapCellCount();
  TryMove(KeyRightReleased(), selectedMap + 1 < cells, 1);
  TryMove(KeyLeftReleased(), selectedMap > 0, -1);
  TryMove(KeyUpReleased(), selectedMap - 3 >= 0, -3);
  TryMove(KeyDownReleased(), selectedMap + 3 < cells, 3);
  TurnToSelectedPage();
  RunPendingAction();
}

// Without a library there is nothing to make a map of either.
int32_t MapCellCount() { return mapCount > 0 ? mapCount + 1 : 0; }

int BuildMapAndOpenShop(int32_t map) {
  const int32_t maps = CountLibraryMaps();
  if (maps > 0 && map == maps) {
    BuildTerrainFromRecord(RandomCellMap(), map, PanelCache);
  } else if (!BuildTerrain(map, PanelCache)) {
    return 0;
  }
  selectedMap = map;
  BattleState.currentTeam = Team::Red;  // Red shops first
  ShopScreen.shopTop = 0;
  ScreenId = Screen::Shop;
  return 1;
}
