/*
 * A single list of buffers drives both reserving and releasing. ForEachBuffer hands every pointer,
 * by reference and with its byte size, to a visitor, and the two public functions differ only in
 * the visitor they pass. A buffer added to the list is therefore released as well as reserved. The
 * pointers are globals shared with other modules, and null marks a buffer that is not held.
 */
#include "shell/buffers.h"

#include <cstdlib>
#include <type_traits>

#include "battle/blast_sheets.h"
#include "core/frame_clock.h"
#include "core/reservation.h"
#include "resources/image.h"
#include "resources/pictures.h"
#include "resources/screen_background.h"
#include "terrain/landscape_images.h"
#include "terrain/terrain_maps.h"
#include "view/camera.h"
#include "view/panel_cache.h"
#include "view/renderer.h"

namespace {
template <class Element>
constexpr size_t Bytes(size_t count) {
  return count * sizeof(Element);
}

// Every buffer of the table, in its order, with its size in bytes.
template <class Visit>
void ForEachBuffer(Visit visit) {
  visit(ViewCache, Bytes<uint16_t>(kViewPixels));
  visit(DepthCache, Bytes<uint32_t>(kViewPixels));
  visit(ColourMap, Bytes<uint16_t>(kMapCells));
  visit(PanelCache, Bytes<uint16_t>(kPanelWidth * kPanelHeight));
  visit(HeightMap, Bytes<uint8_t>(kMapCells));
  visit(DepthBuffer, Bytes<uint32_t>(kViewPixels));
  visit(SkyImage, Bytes<uint16_t>(kSkyWidth * kSkyHeight));
  visit(WaterTexture, Bytes<uint16_t>(kTilePixels));
  for (uint16_t*& sheet : BlastSheets) visit(sheet, kBlastSheetBytes);
  visit(BackImage, StartupPictureBytes(&BackImage));
  // 176 x 220 pixels of two bytes each: 77,440 bytes.
  visit(ScreenBackground, Bytes<uint16_t>(kBackgroundWidth * kBackgroundHeight));
  visit(FrontPage, StartupPictureBytes(&FrontPage));
  visit(Logo, StartupPictureBytes(&Logo));
  visit(TickImage, StartupPictureBytes(&TickImage));
  visit(CrossImage, StartupPictureBytes(&CrossImage));
  // StartupPictureBytes recognises a picture by the address of its pointer, so these loops must
  // bind by reference; a copy's address would give size 0.
  for (uint16_t*& arrow : ListArrowImages) visit(arrow, StartupPictureBytes(&arrow));
  for (uint16_t*& tab : TabImages) visit(tab, StartupPictureBytes(&tab));
  for (uint16_t*& arrow : TurnArrowImages) visit(arrow, StartupPictureBytes(&arrow));
  for (uint16_t*& button : ButtonImages) visit(button, StartupPictureBytes(&button));
  visit(RedSprites.pixels, kSpritePixelBytes);
  visit(BlueSprites.pixels, kSpritePixelBytes);
}
}  // namespace

void ReserveBuffers() {
  ForEachBuffer([](auto*& pointer, size_t bytes) {
    using Element = std::remove_reference_t<decltype(*pointer)>;
    pointer = static_cast<Element*>(ReserveZeroed(&pointer, bytes));
    if (!pointer) LowMemory = 1;
  });
}

void ReleaseBuffers() {
  ForEachBuffer([](auto*& pointer, size_t) {
    // free accepts null, so failed reservations and repeated calls do no harm once the pointers
    // are emptied.
    std::free(pointer);
    pointer = nullptr;
  });
}
