// The real game's window on a virtual X display with no window manager: its
// size with the status strip under the picture and without it, fullscreen
// where no manager answers the request, and screenshots that stay the
// game's picture alone while the strip shows; headless shots likewise.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "png_read.h"
#include "run_process.h"
#include "temp_folder.h"

namespace {
constexpr int kScreenWidth = 640, kScreenHeight = 480;

// The game window's place and title, as the X server has them.
struct WindowInfo {
  std::string id;
  std::string title;
  int x = 0, y = 0, w = 0, h = 0;
};

// The display's root pixels through libX11, opened at run time as the game
// opens it (the tests link no X library).
struct RootGrab {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBB
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

bool GrabRoot(const std::string& display, RootGrab* grab) {
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (!x11) return false;
  auto open = reinterpret_cast<decltype(&XOpenDisplay)>(dlsym(x11, "XOpenDisplay"));
  auto close = reinterpret_cast<decltype(&XCloseDisplay)>(dlsym(x11, "XCloseDisplay"));
  auto root = reinterpret_cast<decltype(&XDefaultRootWindow)>(dlsym(x11, "XDefaultRootWindow"));
  auto get = reinterpret_cast<decltype(&XGetImage)>(dlsym(x11, "XGetImage"));
  Display* d = open && close && root && get ? open(display.c_str()) : nullptr;
  XImage* image = d ? get(d, root(d), 0, 0, kScreenWidth, kScreenHeight, AllPlanes, ZPixmap) : nullptr;
  if (image) {
    grab->width = image->width;
    grab->height = image->height;
    grab->pixels.resize(static_cast<size_t>(grab->width) * grab->height);
    for (int y = 0; y < grab->height; ++y) {
      for (int x = 0; x < grab->width; ++x) {
        grab->pixels[static_cast<size_t>(y) * grab->width + x] = static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF;
      }
    }
    XDestroyImage(image);
  }
  if (d) close(d);
  dlclose(x11);
  return image != nullptr;
}

// The smallest box of the grab holding every pixel that is not black.
struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};
Box Inked(const RootGrab& grab) {
  Box box;
  for (int y = 0; y < grab.height; ++y) {
    for (int x = 0; x < grab.width; ++x) {
      if (grab.At(x, y) == 0) continue;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x + 1);
      box.bottom = std::max(box.bottom, y + 1);
    }
  }
  return box;
}

void Pause(int millis) { std::this_thread::sleep_for(std::chrono::milliseconds(millis)); }

class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(xvfb.Start({"/usr/bin/Xvfb", "-displayfd", "1", "-screen", "0",
                            std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24", "-nolisten",
                            "tcp"},
                           home.path, home.File("xvfb.txt")));
    // The display's number comes on a line of its own, maybe after words
    // on displays it found taken.
    for (int i = 0; i < 600 && display.empty(); ++i) {
      std::istringstream in(xvfb.Output());
      for (std::string line; std::getline(in, line) && display.empty();) {
        if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) display = ":" + line;
      }
      if (display.empty()) Pause(50);
    }
    ASSERT_FALSE(display.empty()) << xvfb.Output();
  }
  // The server is asked to end, so that it takes its socket along.
  void TearDown() override {
    game.Kill();
    if (xvfb.pid > 0) ::kill(xvfb.pid, SIGTERM);
    xvfb.Wait(10);
  }

  // Starts the game in a window on the display with `args`.
  void StartGame(const std::vector<std::string>& args) {
    std::vector<std::string> command = {"/usr/bin/env", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER",
                                        "DISPLAY=" + display, "SDL_AUDIODRIVER=dummy", DRAVLENS_GAME,
                                        "--home", home.path};
    command.insert(command.end(), args.begin(), args.end());
    game.Kill();
    ASSERT_TRUE(game.Start(command, home.path, home.File("game.txt")));
  }

  std::string X(const std::string& command) {
    return RunProcess({"sh", "-c", command}, "env DISPLAY=" + display + " timeout -s KILL 20").output;
  }

  // The game's window as the server has it; false while there is none.
  bool Find(WindowInfo* info) {
    std::istringstream in(X("xwininfo -root -children"));
    for (std::string line; std::getline(in, line);) {
      if (line.find("(\"dravlens\" \"dravlens\")") == std::string::npos) continue;
      std::istringstream words(line);
      words >> info->id;
      const size_t open = line.find('"'), close = line.find("\": (");
      info->title = open == std::string::npos || close == std::string::npos ? "" : line.substr(open + 1, close - open - 1);
      const std::string geometry = line.substr(line.find(")  ") + 3);
      return std::sscanf(geometry.c_str(), "%dx%d+%d+%d", &info->w, &info->h, &info->x, &info->y) == 4;
    }
    return false;
  }

  // Waits until the window's title has `words` in it (the screen's name).
  bool WaitForTitle(const std::string& words, WindowInfo* info) {
    for (int i = 0; i < 600; ++i) {
      if (Find(info) && info->title.find(words) != std::string::npos) return true;
      Pause(100);
    }
    return false;
  }

  // Waits until the window is `w` x `h`.
  bool WaitForSize(int w, int h, WindowInfo* info) {
    for (int i = 0; i < 50; ++i) {
      if (Find(info) && info->w == w && info->h == h) return true;
      Pause(100);
    }
    return false;
  }

  // One key pressed and let go over the window, held long enough for a frame to see it.
  void Press(const WindowInfo& window, const std::string& key) {
    X("xdotool mousemove --window " + window.id + " 5 5 keydown " + key + " sleep 0.15 keyup " + key);
    Pause(600);
  }

  TempFolder home;
  ChildProcess xvfb;
  ChildProcess game;
  std::string display;
};

// The window is the picture at its scale and, unless --no-status, the
// strip's rows under it, the status line's words in them.
TEST_F(Window, TheStatusStripGoesUnderThePictureUnlessTurnedOff) {
  const struct {
    std::vector<std::string> args;
    int w, h, pictureRows;
  } cases[] = {
      {{"--scale", "1"}, 176, 236, 220},
      {{"--scale", "2"}, 352, 456, 440},
      {{"--scale", "2", "--no-status"}, 352, 440, 440},
  };
  for (const auto& c : cases) {
    ASSERT_NO_FATAL_FAILURE(StartGame(c.args));
    WindowInfo window;
    ASSERT_TRUE(WaitForTitle("Main menu", &window)) << c.args.back() << "\n" << game.Output();
    EXPECT_EQ(window.w, c.w) << c.args.back();
    EXPECT_EQ(window.h, c.h) << c.args.back();
    Pause(500);  // the strip follows the title within a frame
    RootGrab grab;
    ASSERT_TRUE(GrabRoot(display, &grab));
    int inked = 0;
    for (int y = window.y + c.pictureRows; y < window.y + window.h; ++y) {
      for (int x = window.x; x < window.x + window.w; ++x) inked += grab.At(x, y) != 0;
    }
    EXPECT_EQ(inked > 0, c.h > c.pictureRows) << c.args.back() << ": " << inked;
  }
}

// Where no window manager makes the window fullscreen, the window covers the
// screen all the same, the picture and its strip centred in it, and comes
// back to its own size.
TEST_F(Window, FullscreenWithoutAWindowManagerCentresThePictureOnTheScreen) {
  ASSERT_NO_FATAL_FAILURE(StartGame({"--scale", "1"}));
  WindowInfo window;
  ASSERT_TRUE(WaitForTitle("Main menu", &window)) << game.Output();
  ASSERT_EQ(window.w, 176);
  Press(window, "F11");
  ASSERT_TRUE(WaitForSize(kScreenWidth, kScreenHeight, &window)) << window.w << "x" << window.h;
  EXPECT_EQ(window.x, 0);
  EXPECT_EQ(window.y, 0);
  Pause(500);
  RootGrab grab;
  ASSERT_TRUE(GrabRoot(display, &grab));
  // At twice its size: 352 x 440 and 16 rows of strip, centred in 640 x 480.
  const Box inked = Inked(grab);
  EXPECT_EQ(inked.left, 144);
  EXPECT_EQ(inked.right, 496);
  EXPECT_EQ(inked.top, 12);
  EXPECT_GT(inked.bottom, 12 + 440);  // the status line's words
  EXPECT_LE(inked.bottom, 12 + 456);
  Press(window, "F11");
  EXPECT_TRUE(WaitForSize(176, 236, &window)) << window.w << "x" << window.h;
}

// F12 writes the game's 176 x 220 picture as the window shows it, the
// strip under it left out.
TEST_F(Window, AScreenshotIsThePictureWithoutTheStrip) {
  ASSERT_NO_FATAL_FAILURE(StartGame({"--scale", "1"}));
  WindowInfo window;
  ASSERT_TRUE(WaitForTitle("Main menu", &window)) << game.Output();
  Press(window, "Down");
  Press(window, "Return");
  ASSERT_TRUE(WaitForTitle("About", &window)) << game.Output();  // a picture that stands still
  ASSERT_EQ(window.h, 236);
  Press(window, "F12");
  RootGrab grab;
  ASSERT_TRUE(GrabRoot(display, &grab));
  const std::string output = game.Output();
  const size_t said = output.find("screenshot ");
  ASSERT_NE(said, std::string::npos) << output;
  const std::string path = output.substr(said + 11, output.find('\n', said) - said - 11);
  RgbImage shot;
  ASSERT_TRUE(ReadPng(path, &shot)) << path;
  ASSERT_EQ(shot.width, 176);
  ASSERT_EQ(shot.height, 220);
  int differ = 0;
  for (int y = 0; y < 220; ++y) {
    for (int x = 0; x < 176; ++x) {
      const unsigned char* p = shot.At(x, y);
      const uint32_t rgb = static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
      differ += grab.At(window.x + x, window.y + y) != rgb;
    }
  }
  EXPECT_EQ(differ, 0);
}

// Headless, the strip is kept but never drawn: the shots are the same bytes
// with the status line on and off.
TEST(StatusStrip, HeadlessShotsAreThePictureAloneWithTheStatusLineOn) {
  TempFolder home;
  const std::vector<std::string> shot = {DRAVLENS_GAME, "--headless", "--home", home.path, "--frames", "400", "--shot",
                                         "380"};
  std::vector<std::string> on = shot, off = shot;
  on.insert(on.end(), {home.File("on.png"), "--scale", "2"});
  off.insert(off.end(), {home.File("off.png"), "--scale", "2", "--no-status"});
  for (const auto& args : {on, off}) {
    ProcessResult run = RunProcess(args);
    ASSERT_EQ(run.exitCode, 0) << run.output;
  }
  RgbImage picture;
  ASSERT_TRUE(ReadPng(home.File("on.png"), &picture));
  EXPECT_EQ(picture.width, 176);
  EXPECT_EQ(picture.height, 220);
  EXPECT_EQ(home.Read("on.png"), home.Read("off.png"));
}
}  // namespace
