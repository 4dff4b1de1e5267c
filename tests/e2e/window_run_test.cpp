// The real game in a window on a virtual X display of its own: what it loads
// to show the picture, and that the picture reaches the screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "run_process.h"
#include "temp_folder.h"

namespace {

// Starts Xvfb (black root, its screen kept as an XWD file in the folder),
// the game on it until the main menu shows, then lists the files the game
// has mapped ("mapped: PATH") and keeps a copy of the screen as screen.xwd.
const char kMenuOnXvfb[] = R"(game=$1 home=$2
Xvfb -displayfd 3 -screen 0 640x480x24 -br -fbdir "$home" -nolisten tcp 3>"$home/display" >/dev/null 2>&1 &
xvfb=$!
for i in $(seq 100); do [ -s "$home/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n1 "$home/display")
env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u SDL_RENDER_DRIVER -u SDL_FRAMEBUFFER_ACCELERATION \
  "$game" --home "$home" --mute --scale 1 >"$home/game.txt" 2>&1 &
copy=$!
menu=no
for i in $(seq 150); do
  xdotool search --classname dravlens getwindowname %@ 2>/dev/null | grep -q 'Main menu' && menu=yes && break
  kill -0 $copy 2>/dev/null || break
  sleep 0.2
done
echo "menu: $menu"
sleep 1
awk 'NF >= 6 { print "mapped: " $6 }' /proc/$copy/maps | sort -u
cp "$home/Xvfb_screen0" "$home/screen.xwd"
kill $copy
wait $copy
kill $xvfb
cat "$home/game.txt"
)";

uint32_t BigEndianWord(const std::string& bytes, size_t index) {
  uint32_t word = 0;
  for (size_t i = 0; i < 4; ++i) word = word << 8 | static_cast<uint8_t>(bytes[index * 4 + i]);
  return word;
}

// How many bytes of an XWD file's pixels are not black.
size_t LitBytes(const std::string& xwd) {
  if (xwd.size() < 100) return 0;
  const size_t start = BigEndianWord(xwd, 0) + size_t{12} * BigEndianWord(xwd, 19);  // header, colours
  size_t lit = 0;
  for (size_t i = start; i < xwd.size(); ++i) lit += xwd[i] != 0;
  return lit;
}

// Drawing the 176 x 220 picture needs no GPU: the window takes its own
// pixels, and the GL driver (on a desktop without a GPU an emulated one, some
// 50 MiB of libLLVM and swrast) is never loaded, not even to ask its name.
TEST(WindowRun, ShowsThePictureWithoutLoadingAGlDriver) {
  if (std::system("command -v Xvfb >/dev/null && command -v xdotool >/dev/null") != 0) {
    GTEST_SKIP() << "no Xvfb or xdotool for a display of the test's own";
  }
  TempFolder home;
  home.Write("menu.sh", kMenuOnXvfb);
  const ProcessResult run = RunProcess({"sh", home.File("menu.sh"), DRAVLENS_GAME, home.path}, "timeout -s KILL 90");
  ASSERT_NE(run.output.find("menu: yes"), std::string::npos) << run.output;
  ASSERT_NE(run.output.find("libSDL2"), std::string::npos) << "no maps listed: " << run.output;
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("mapped: ", 0) != 0) continue;
    for (const char* gl : {"libGL", "libEGL", "libLLVM", "libgallium", "swrast", "/dri/"}) {
      EXPECT_EQ(line.find(gl), std::string::npos) << line;
    }
  }
  // At scale 1 the menu's picture covers 38720 of the screen's pixels.
  EXPECT_GT(LitBytes(home.Read("screen.xwd")), 10000u);
}

}  // namespace
