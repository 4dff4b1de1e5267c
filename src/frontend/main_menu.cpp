/*
 * Slides the menu entries in one after another, then runs the menu and acts on the chosen entry.
 * MenuIntroFrame hands over to MainMenuFrame through ScreenId, and a choice moves on the same way.
 * Both frames depend on resumeState to show or skip "RESUME GAME", so CheckForSaveGame has to run
 * before they use it. MainMenuFrame redraws the picture only when it must and lays the flickering
 * cursor over it each frame.
 */
#include "frontend/main_menu.h"

#include "battle/battle_state.h"
#include "battle/save_game.h"
#include "core/display.h"
#include "core/keys.h"
#include "core/screen_id.h"
#include "frontend/battle_screen.h"
#include "frontend/front_end.h"
#include "frontend/map_select.h"
#include "resources/blit.h"
#include "resources/font.h"
#include "resources/pictures.h"
#include "sound/sound.h"
#include "view/panel_cache.h"

int32_t resumeState = -1;
MenuStateRecord MenuState = {0, 0, 0};

namespace {
struct MenuEntryPlace {
  const char* text;
  int x, y;
  int32_t slideEnd;  // the entry stops sliding once introOffset reaches this
};

// Indexed by MenuEntry. Each x is the slide's formula at slideEnd, so the two must change
// together: for "NEW GAME" (240 - 179) * 0.73 = 44.53, cut to 44.
const MenuEntryPlace kEntries[4] = {
    {"NEW GAME", 44, 115, 179},
    {"RESUME GAME", 27, 136, 203},
    {"ABOUT", 58, 156, 160},
    {"EXIT", 64, 176, 152},
};
constexpr int32_t kLastEntry = MenuEntry::Exit;
constexpr int32_t kSlideStep = 8;

void DrawEntry(int32_t entry, int x) {
  DrawScaledText(kEntries[entry].text, kTitleGlyphWidth, kTitleGlyphHeight, x, kEntries[entry].y,
                 GetFrameBuffer());
}

// The save file is looked for again whenever the answer is "none", so a game
// saved in a battle shows up on the next visit.
void CheckForSaveGame() {
  if (resumeState == -1) resumeState = SaveGameExists();
}

void DrawCursor() {
  // One entry down is 30 * 0.68 = 20.4 rows: cursor 0 spans rows 110 to 130, cursor 3 rows 171 to
  // 191.
  const int y0 = static_cast<int>(MenuState.menuCursor * 30 * 0.68 + 110.16);
  const int y1 = static_cast<int>(MenuState.menuCursor * 30 * 0.68 + 130.56);
  DrawFrame(GetFrameBuffer(), 21, y0, 151, y1, kFrameHeight, FlickerColour());
}

void MoveCursor() {
  int32_t& cursor = MenuState.menuCursor;
  if (KeyDownReleased()) {
    if (cursor < kLastEntry) ++cursor;
    // A missing "RESUME GAME" is passed over in the direction of travel: Down from 0 lands on 2,
    // Up from 2 on 0.
    if (cursor == MenuEntry::ResumeGame && resumeState == -1) cursor = MenuEntry::About;
  }
  if (KeyUpReleased()) {
    if (cursor > 0) --cursor;
    if (cursor == MenuEntry::ResumeGame && resumeState == -1) cursor = MenuEntry::NewGame;
  }
}

void Choose() {
  PlaySoundEffect(kSelectSound);
  switch (MenuState.menuCursor) {
    case MenuEntry::NewGame: ScreenId = Screen::Settings; break;
    case MenuEntry::ResumeGame: ResumeSavedGame(); break;
    case MenuEntry::About: ScreenId = Screen::About; break;
    case MenuEntry::Exit: ScreenId = Screen::FadeAndQuit; break;
  }
}

// What the menu's last frame drew under its cursor's colour.
struct MenuPicture {
  int32_t cursor;
  bool resumeShown;
};
// No cursor is ever -1, so the first comparison fails and the whole picture is drawn.
MenuPicture gDrawn = {-1, false};

// The menu but for its cursor: the front page, the entries and the version.
void DrawMenuPicture(bool resumeShown) {
  uint16_t* screen = GetFrameBuffer();
  Blit(screen, FrontPage, kFrameWidth, kFrameHeight, 0, 0, 0);
  DrawEntry(MenuEntry::NewGame, kEntries[MenuEntry::NewGame].x);
  if (resumeShown) DrawEntry(MenuEntry::ResumeGame, kEntries[MenuEntry::ResumeGame].x);
  DrawEntry(MenuEntry::About, kEntries[MenuEntry::About].x);
  DrawEntry(MenuEntry::Exit, kEntries[MenuEntry::Exit].x);
  DrawSmallText("V1.0", 4, 205, kWhite, screen);
}

// Whatever the menu did not use must not act on the next screen.
void DiscardKeys() {
  KeyRightReleased();
  KeyStartPressed();
  KeyLeftReleased();
  KeyBPressed();
  KeyAPressed();
}
}  // namespace

int ResumeSavedGame() {
  if (!LoadGame(PanelCache)) return 0;
  ScreenId = Screen::Battle;
  BattleState.phase = BattlePhase::FireTab;
  BattleState.outcome = OutcomeOfTeams();  // a decided battle shows its end
  BattleState.currentWeapon = 0;
  // Comes after the load because it sets the dials from the current soldier's aim.
  BeginBattleScreen();
  return 1;
}

void MenuIntroFrame() {
  // Without a save "ABOUT" takes over in this same frame, its offset still 0.
  if (MenuState.introItem == MenuEntry::ResumeGame) {
    CheckForSaveGame();
    if (resumeState == -1) MenuState.introItem = MenuEntry::About;
  }
  uint16_t* screen = GetFrameBuffer();
  Blit(screen, FrontPage, kFrameWidth, kFrameHeight, 0, 0, 0);
  for (int32_t entry = 0; entry < MenuState.introItem; ++entry) {
    if (entry == MenuEntry::ResumeGame && resumeState == -1) continue;
    DrawEntry(entry, kEntries[entry].x);
  }
  DrawEntry(MenuState.introItem, static_cast<int>((240 - MenuState.introOffset) * 0.73));
  MenuState.introOffset += kSlideStep;
  // "NEW GAME" is last drawn sliding at offset 176, x 46; then 184 passes 179, and the next frame
  // draws it at its resting x, 44.
  if (MenuState.introOffset < kEntries[MenuState.introItem].slideEnd) return;
  MenuState.introOffset = 0;
  if (++MenuState.introItem > kLastEntry) {
    MenuState.introItem = 0;
    ScreenId = Screen::MainMenu;
  }
}

void MainMenuFrame(bool pictureKept) {
  CheckForSaveGame();
  const MenuPicture wanted = {MenuState.menuCursor, resumeState != -1};
  // A moved cursor needs the whole picture too, since that is what wipes its old frame.
  if (!pictureKept || wanted.cursor != gDrawn.cursor || wanted.resumeShown != gDrawn.resumeShown) {
    DrawMenuPicture(wanted.resumeShown);
  }
  gDrawn = wanted;
  // Tells MapSelectFrame that its next run is a new visit, with a new random map.
  mapPage = kMapPageNotChosen;
  DrawCursor();
  MoveCursor();
  // The test stops at the first key it finds; a second one pressed in the same frame is left for
  // DiscardKeys.
  if (KeyStartPressed() || KeyAPressed() || KeyBPressed()) Choose();
  DiscardKeys();
}
