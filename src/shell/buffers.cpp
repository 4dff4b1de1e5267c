#include "shell/buffers.h"

#include <cstdlib>
#include <type_traits>

#include "battle/blast_sheets.h"
#include "core/frame_clock.h"
#include "resources/image.h"
#include "resources/pictures.h"
#include "resources/screen_background.h"
#include "terrain/landscape_images.h"
#include "terrain/terrain_maps.h"
#include "view/panel_cache.h"
#include "view/renderer.h"

const void* failReservationOf = nullptr;

namespace {
// Every buffer of the table, in its order, with its size in bytes.
template <class Visit>
void ForEachBuffer(Visit visit) {
  visit(ViewCache, 61952);
  visit(DepthCache, 123904);
  visit(ColourMap, 524288);
  visit(PanelCache, 15488);
  visit(HeightMap, 262144);
  visit(DepthBuffer, 123904);
  visit(SkyImage, 65536);
  visit(WaterTexture, 32768);
  for (uint16_t*& sheet : BlastSheets) visit(sheet, kBlastSheetBytes);
  visit(BackImage, 77440);
  visit(ScreenBackground, 77440);
  visit(FrontPage, 77440);
  visit(Logo, 10880);
  visit(TickImage, 288);
  visit(CrossImage, 4290);
  for (uint16_t*& arrow : ListArrowImages) visit(arrow, 450);
  for (uint16_t*& tab : TabImages) visit(tab, 11616);
  for (uint16_t*& arrow : TurnArrowImages) visit(arrow, 2048);
  for (uint16_t*& button : ButtonImages) visit(button, 2160);
  visit(RedSprites.pixels, kSpritePixelBytes);
  visit(BlueSprites.pixels, kSpritePixelBytes);
}
}  // namespace

void ReserveBuffers() {
  ForEachBuffer([](auto*& pointer, size_t bytes) {
    using Element = std::remove_reference_t<decltype(*pointer)>;
    const bool refused = static_cast<const void*>(&pointer) == failReservationOf;
    pointer = refused ? nullptr : static_cast<Element*>(std::calloc(bytes, 1));
    if (!pointer) LowMemory = 1;
  });
}

void ReleaseBuffers() {
  ForEachBuffer([](auto*& pointer, size_t) {
    std::free(pointer);
    pointer = nullptr;
  });
}
