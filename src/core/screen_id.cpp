/*
 * Keeps the current screen number and one table pairing each screen with its script name; both
 * lookups walk that table, so a screen left out of it has no name and is absent from the list.
 */
#include "core/screen_id.h"

int32_t ScreenId = Screen::Splash;

namespace {
struct NamedScreen {
  int32_t id;
  const char* name;
};

// Rows stay in ascending id order, because AllScreenNames returns them as they stand.
const NamedScreen kScreens[] = {
    {Screen::Battle, "Battle"},       {Screen::Shop, "Shop"},
    {Screen::MapSelect, "MapSelect"}, {Screen::Settings, "Settings"},
    {Screen::Splash, "Splash"},       {Screen::MainMenu, "MainMenu"},
    {Screen::FadeToMenu, "FadeToMenu"}, {Screen::FadeAndQuit, "FadeAndQuit"},
    {Screen::MenuIntro, "MenuIntro"}, {Screen::About, "About"},
    {Screen::Quit, "Quit"},
};
}  // namespace

const char* ScreenName(int32_t id) {
  for (const NamedScreen& screen : kScreens) {
    if (screen.id == id) return screen.name;
  }
  return nullptr;
}

std::vector<std::string> AllScreenNames() {
  std::vector<std::string> names;
  for (const NamedScreen& screen : kScreens) names.push_back(screen.name);
  return names;
}
