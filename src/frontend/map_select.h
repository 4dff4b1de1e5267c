// The map selection: the library's maps as scaled previews, nine to a page
// in a 3 x 3 grid, a flickering frame over the chosen one, and "Done" turning
// it into the battle's landscape before the shop opens.
//
// Unlike the other screens it draws its page once and afterwards only what
// changes (title, arrows, buttons, the selection frame) over the picture the
// last frame left in the FrameBuffer.
#pragma once

#include <cstdint>

constexpr int32_t kMapsPerPage = 9;
// mapPage's value for "not chosen": the screen opens on selectedMap's page.
constexpr int32_t kMapPageNotChosen = 9999;

// The chosen map, numbered over the whole library; kept between visits and
// between games, so a new game opens on the map last played.
extern int32_t selectedMap;
// The first map of the page shown (a multiple of 9), or kMapPageNotChosen.
// The main menu and the settings screen's Done set kMapPageNotChosen.
extern int32_t mapPage;
// Maps in the library, counted again whenever a page is built.
extern int32_t mapCount;
// The action the last key chose, carried out in the next frame without an
// action key: 2 Done, 3 Back, -1 none.
extern int32_t mapPending;

// The seed of the random cell's map, drawn from the game's generator once a
// visit; randomMapMade is 1 once this visit's map is made.
extern int32_t randomMapSeed;
extern int32_t randomMapMade;

// The cells: the library's maps, then the random cell (number mapCount),
// whose map is made anew from the game's generator on each visit.
int32_t MapCellCount();
// The frame of ScreenId MapSelect.
void MapSelectFrame();
// Builds map `map` of the library (or, for mapCount, the random cell's map)
// for the battle and opens Red's shop, as Done does; 0 when its record cannot
// be read (nothing changes then).
int BuildMapAndOpenShop(int32_t map);
// The background of layout 1 and the previews of the nine cells from mapPage
// on, each with a black frame; recounts the library first.
void BuildMapPage();
// The title, the arrows telling that maps lie above or below the page, and
// the "Back" and "Done" buttons.
void DrawMapScreenTop();
// The frame around `map`'s cell, if the map is on the page shown.
void DrawMapFrame(int32_t map, uint16_t colour);
// A width x height picture scaled (nearest neighbour) into the rectangle
// (x0, y0)-(x1, y1) inclusive, skipping the key colour, clipped to the
// 176 x 220 screen.
void DrawScaledKeyed(uint16_t* destination, const uint16_t* picture, int width, int height, int x0, int y0,
                     int x1, int y1);
