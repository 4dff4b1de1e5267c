/*
 * Maps a screen's number to its frame function, runs that one function and then records whose
 * picture the frame buffer holds.
 */
#include "shell/screens.h"

#include "core/display.h"
#include "frontend/about.h"
#include "frontend/battle_screen.h"
#include "frontend/fades.h"
#include "frontend/main_menu.h"
#include "frontend/map_select.h"
#include "frontend/settings_screen.h"
#include "frontend/shop.h"
#include "frontend/splash.h"

void RunScreenFrame(int32_t id) {
  switch (id) {
    // Each screen's frame function is called from here once it exists
    // (case Screen::Splash: SplashFrame(); break; and so on).
    case Screen::Battle: BattleScreenFrame(); break;
    case Screen::Shop: ShopFrame(); break;
    case Screen::MapSelect: MapSelectFrame(); break;
    case Screen::Settings: SettingsFrame(); break;
    case Screen::Splash: SplashFrame(); break;
    // The flag says whether the main menu also drew the previous picture, which is why the owner
    // is noted only after the switch.
    case Screen::MainMenu: MainMenuFrame(FramePictureOwner() == Screen::MainMenu); break;
    case Screen::FadeToMenu: FadeToMenuFrame(); break;
    case Screen::FadeAndQuit: FadeAndQuitFrame(); break;
    case Screen::MenuIntro: MenuIntroFrame(); break;
    case Screen::About: AboutFrame(); break;
    default:
      break;
  }
  // Uses the id that was run, even if the frame has just changed ScreenId.
  NoteFramePictureOwner(id);
}
