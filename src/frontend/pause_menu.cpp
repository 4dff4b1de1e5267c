/*
 * Runs the battle's pause menu one frame at a time. When pauseShown differs from
 * BattleState.paused, the frame buffer is dimmed, the fixed items are written into it and the
 * result is stored in ScreenBackground. Each frame then starts from that stored picture and adds
 * the sound label and the cursor frame. A key moves the cursor or carries out its item in the same
 * frame, and closing clears both flags and copies BackImage into ScreenBackground.
 */
#include "frontend/pause_menu.h"

#include <cmath>
#include <cstring>

#include "battle/battle_state.h"
#include "battle/save_game.h"
#include "core/display.h"
#include "core/frame_clock.h"
#include "core/keys.h"
#include "core/random.h"
#include "core/screen_id.h"
#include "core/settings.h"
#include "frontend/front_end.h"
#include "resources/blit.h"
#include "resources/font.h"
#include "resources/screen_background.h"
#include "sound/sound.h"
#include "view/panel.h"

int32_t pauseShown = 0;

namespace {
enum PauseItem : int32_t { Resume = 0, Sound = 1, Save = 2, Abort = 3 };
constexpr int32_t kLastItem = Abort;

struct SoundLabel {
  const char* text;
  int x;
};
const SoundLabel kSoundLabels[] = {{"SOUND OFF", 38}, {"SOUND ON", 44}, {"MUSIC SFX", 38}};

void Text(const char* text, int x, int y) {
  DrawScaledText(text, kTitleGlyphWidth, kTitleGlyphHeight, x, y, GetFrameBuffer());
}

void CopyFrame(uint16_t* to, const uint16_t* from) {
  if (to && from) std::memcpy(to, from, kFramePixels * sizeof(uint16_t));
}

// The battle's last picture, dimmed, with the fixed items: kept in the
// ScreenBackground picture while the menu is open.
void FreezePicture() {
  PlaySoundEffect(kClickSound);
  pauseShown = BattleState.paused;
  DimFrameBuffer(GetFrameBuffer());
  Text("GAME PAUSED", 27, 34);
  Text("RESUME", 55, 95);
  Text("SAVE GAME", 38, 136);
  Text("ABORT", 61, 156);
  CopyFrame(ScreenBackground, GetFrameBuffer());
}

void CloseMenu() {
  BattleState.paused = 0;
  pauseShown = 0;
  CopyFrame(ScreenBackground, BackImage);
}

void Choose(int32_t item) {
  PlaySoundEffect(kSelectSound);
  switch (item) {
    case Resume:
      CloseMenu();
      break;
    case Sound:
      // The mode runs 0, 1, 2 and back to 0. The menu stays open here, and the new label appears
      // in the next frame.
      GameSettings.soundMode = (GameSettings.soundMode + 1) % 3;
      SetSoundMode(GameSettings.soundMode);
      PlaySoundEffect(kSelectSound);
      if (GameSettings.soundMode == 2) PlayMusic(1 + NextRandom() % 6);
      break;
    case Save:
      // A decided battle has no turn left to take up again.
      if (BattleState.outcome == BattleOutcome::Playing) {
        Text("SAVING...", 38, 190);
        PumpMessages(true);
        WriteSaveGame();
      }
      CloseMenu();
      break;
    default:
      // Abort lands here. The pause is ended first, so neither flag is still set when the screen
      // changes.
      CloseMenu();
      ScreenId = Screen::FadeToMenu;
      break;
  }
}
}  // namespace

void PauseMenuFrame() {
  BattleStateRecord& b = BattleState;
  // FreezePicture dims the buffer in place, so it must not run again while the menu is open; it
  // sets pauseShown equal to paused, which stops that.
  if (pauseShown != b.paused) FreezePicture();
  CopyFrame(GetFrameBuffer(), ScreenBackground);
  const int32_t mode = GameSettings.soundMode;
  // Any mode other than 0 or 1, even a negative one, takes the last label, so the index stays
  // inside the table.
  const SoundLabel& label = kSoundLabels[mode >= 0 && mode <= 1 ? mode : 2];
  Text(label.text, label.x, 115);
  // Cursor 1 gives 162 * 0.68 = 110 and 195 * 0.68 = 132, which encloses the sound label at y 115.
  const int y0 = static_cast<int>(std::trunc((b.pauseCursor * 30 + 132) * 0.68));
  const int y1 = static_cast<int>(std::trunc((b.pauseCursor * 30 + 165) * 0.68));
  DrawFrame(GetFrameBuffer(), 7, y0, 165, y1, kFrameHeight, static_cast<uint16_t>(NextRandom()));
  if (KeyUpReleased() && b.pauseCursor > 0) {
    b.pauseCursor -= 1;
  } else if (KeyDownReleased() && b.pauseCursor < kLastItem) {
    b.pauseCursor += 1;
  } else if (KeyAPressed() || KeyBPressed() || KeyStartPressed()) {
    Choose(b.pauseCursor);
  }
}
