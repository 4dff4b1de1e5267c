// The how-to-play pages in a run: while they show the game waits, so a run
// with them open in the middle ends where the same run without them does,
// and a recording made with them open replays to the game the player had.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "run_process.h"
#include "temp_folder.h"

namespace {
// Human against human, one soldier a team, no wind: a script's line and a
// settings file's fields.
const char kSettings[] = "settings 2 2 0 70 0 2 0 0 0 0 2\n";
const int32_t kHumanSettings[11] = {2, 2, 0, 70, 0, 2, 0, 0, 0, 0, 2};

ProcessResult PlayBattle(const TempFolder& home, const std::string& name, const std::string& script) {
  home.Write(name, std::string(kSettings) + script);
  return RunProcess({DRAVLENS_GAME, "--headless", "--home", home.path, "--seed", "3", "--battle", "1", "--script",
                     home.File(name)});
}

// Both teams' shops done, UP held from frame 15. With the pages: the help key
// at frame 20 opens them after that frame; Right, UP's repeat and release,
// Left, then START closes them at frame 30, repeats and is let go only at 36
// (none of it reaches the game, but UP's release when they close); the ten
// frames between are not the game's, so everything after them comes ten
// frames later. A shot taken meanwhile is the game's picture, without them.
TEST(HelpRun, TheGameWaitsWhileThePagesShow) {
  TempFolder home;
  const std::string with =
      "4 tap B\n10 tap B\n15 down UP\n20 help\n22 tap RIGHT\n23 repeat UP\n25 up UP\n25 shot with.png\n"
      "26 tap LEFT\n"
      "30 down START\n31 expect Battle\n33 repeat START\n36 up START\n60 down START\n90 up START\n"
      "220 state STATE\n221 quit\n";
  const std::string without =
      "4 tap B\n10 tap B\n15 down UP\n21 up UP\n21 shot without.png\n21 expect Battle\n50 down START\n"
      "80 up START\n"
      "210 state without.json\n211 quit\n";
  auto named = [](std::string script, const std::string& state) { return script.replace(script.find("STATE"), 5, state); };
  ProcessResult a = PlayBattle(home, "without.txt", without);
  ASSERT_EQ(a.exitCode, 0) << a.output;
  ProcessResult b = PlayBattle(home, "with.txt", named(with, "with.json"));
  ASSERT_EQ(b.exitCode, 0) << b.output;
  ASSERT_TRUE(home.Exists("with.json")) << b.output;
  EXPECT_EQ(home.Read("with.json"), home.Read("without.json"));
  // A shot while the pages show is the game's own picture, as it stood.
  ASSERT_TRUE(home.Exists("with.png") && home.Exists("without.png"));
  EXPECT_TRUE(home.Read("with.png") == home.Read("without.png"));
  // The same keys with no pages to take them play another game.
  std::string keys = named(with, "keys.json");
  keys.erase(keys.find("20 help\n"), 8);
  ProcessResult c = PlayBattle(home, "keys.txt", keys);
  ASSERT_EQ(c.exitCode, 0) << c.output;
  ASSERT_TRUE(home.Exists("keys.json")) << c.output;
  EXPECT_NE(home.Read("keys.json"), home.Read("without.json"));
}

// A battle played in a window on a virtual X display, recorded: UP held a
// few frames (the aim rises, well short of its top), the help key pressed,
// UP let go, the pages turned with Right, Right, Left and closed with Z (the
// game's A, held a while), then UP again and the pause menu's Save. The keys
// the pages took are not in the recording, and its headless replay saves the
// very battle the window saved: UP stayed down for the game no longer than
// until the pages opened.
const char kRecordedSession[] = R"(game=$1 home=$2
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$home/display" >/dev/null 2>&1 &
xvfb=$!
for i in $(seq 100); do [ -s "$home/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n1 "$home/display")
# The X libraries SDL opens at run time and closes again keep a little
# memory the leak check can name no owner of; this copy's leaks go unchecked.
env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "$game" --home "$home" --battle 1 \
  --record "$home/rec.txt" >"$home/game.txt" 2>&1 &
copy=$!
win=
for i in $(seq 100); do
  win=$(xdotool search --name '^Dravlens' 2>/dev/null | head -n1)
  [ -n "$win" ] && break
  sleep 0.1
done
echo "window: ${win:-none}"
xdotool windowfocus "$win"
sleep 1
k() { xdotool key --delay 150 "$@"; sleep 0.3; }
k Tab; k Tab; sleep 2
xdotool keydown Up; sleep 0.1
k h
xdotool keyup Up; sleep 0.3
k Right; k Right; k Left
xdotool keydown z; sleep 0.5; xdotool keyup z; sleep 0.3
k Up
k Escape; k Up; k Down; k Down; k Down; k Down; k Down; k Up; k Return
sleep 1
kill -TERM $copy
wait $copy
echo "exit: $?"
cat "$home/game.txt"
kill $xvfb
)";

TEST(HelpRun, ARecordingWithThePagesOpenReplaysToTheSameBattle) {
  TempFolder home, replay;
  home.Write("settings.dat", std::string(reinterpret_cast<const char*>(kHumanSettings), sizeof kHumanSettings));
  home.Write("session.sh", kRecordedSession);
  const ProcessResult run =
      RunProcess({"sh", home.File("session.sh"), DRAVLENS_GAME, home.path}, "timeout -s KILL 90");
  ASSERT_NE(run.output.find("exit: 0\n"), std::string::npos) << run.output;
  ASSERT_TRUE(home.Exists("savegame.dat")) << run.output;
  const std::string recording = home.Read("rec.txt");
  // UP reached the game; what the pages took did not.
  EXPECT_NE(recording.find(" down UP\n"), std::string::npos) << recording;
  for (const char* taken : {" LEFT\n", " RIGHT\n", " A\n"}) EXPECT_EQ(recording.find(taken), std::string::npos) << taken;
  // The recording started with no save; replayed in a home without one it
  // saves where the player's own would go.
  std::string script = recording;
  script.erase(script.find("nosave\n"), 7);
  replay.Write("play.txt", script);
  const ProcessResult played = RunProcess(
      {DRAVLENS_GAME, "--headless", "--home", replay.path, "--battle", "1", "--script", replay.File("play.txt")});
  ASSERT_EQ(played.exitCode, 0) << played.output;
  ASSERT_TRUE(replay.Exists("savegame.dat")) << played.output;
  EXPECT_TRUE(replay.Read("savegame.dat") == home.Read("savegame.dat"));
}
}  // namespace
