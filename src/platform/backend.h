// What the platform's front (platform.cpp) asks of the backends, and the
// event queue they fill. A build has one window backend: the desktop's (SDL)
// or, in the browser build, the page's, with the same calls. Only src/platform/ includes this.
#pragma once

#include "platform/platform.h"

// Adds an event to the queue PlatformNextEvent takes from.
void PlatformQueueEvent(const PlatformEvent& event);
// Adds a key event (KeyDown, also a repeat, or KeyUp) as PlatformHoldGame
// routes it: for the game (true), as a PortKey while the game is held, or
// not at all (false for both).
bool PlatformQueueKey(const PlatformEvent& event);
const PlatformOptions& PlatformCurrentOptions();
// Back to the default key bindings: each platform session reads keys.conf
// anew (key_config.cpp).
void ResetKeyBindingsInUse();

// The game's own picture last presented while an overlay covers part of it
// (what a screenshot takes); null when no overlay is shown.
const uint16_t* PlatformGamePicture();

// Desktop backend (sdl/).
int SdlInit(const PlatformOptions& options);
void SdlShutdown();
int SdlOpenDisplay();
void SdlPresent(const uint16_t* pixels);
void SdlCloseDisplay();
void SdlSetTitle(const std::string& title);
// The picture's factor in the window now; 0 without a window or a strip.
int SdlStatusScale();
// The strip under the picture, as PlatformSetStatusStrip (already checked).
void SdlSetStatusStrip(const uint16_t* pixels, int width, int rows);
// A message box titled "Dravlens" with `message`, waiting for the player; 1
// when one showed (0: SDL or the desktop could show none).
int SdlShowMessage(const std::string& message);
void SdlSetIcon(const uint16_t* pixels, int width, int height, uint16_t key);
void SdlBeginFrame();
void SdlPumpEvents();
uint32_t SdlTicks();
void SdlWaitFrame(uint32_t mark, uint32_t minMillis);
void SdlSleep(uint32_t millis);
void SdlNoteSeed(uint32_t seed);
void SdlNoteSettings(const int32_t values[kScriptSettingsCount]);
void SdlNoteSave(const uint8_t* bytes, size_t size);
// The game held or let go (PlatformHoldGame): a recording leaves the held
// frames out; `letGo`, the keys the game now sees go up, go into it.
void SdlHoldGame(bool hold, const std::vector<GameKey>& letGo);
// A replay in the window: the port's keys pause it, step it a frame, play it
// faster and leave; the game's keys from the player do nothing. While
// paused, waits here (the window still redraws) until a step, the pause's
// end, or the window is closed or the replay left.
void SdlReplayBeginFrame();
// A replayed frame of `millis` virtual milliseconds has ended: waits out its
// real share at the replay's speed.
void SdlReplayWaitFrame(uint32_t millis);
// The audio queue (sdl_audio.cpp), as PlatformOpenAudioQueue and the rest.
int SdlOpenAudioQueue(int rate, int channels, int bits);
void SdlPlayAudioQueue(bool play);
uint32_t SdlQueuedAudio();
void SdlQueueAudio(const void* bytes, uint32_t count);
void SdlClearAudioQueue();
void SdlCloseAudioQueue();

// Browser backend (web/), in the browser build instead of the desktop's:
// the same calls as the Sdl ones above.
int WebInit(const PlatformOptions& options);
void WebShutdown();
int WebOpenDisplay();
void WebPresent(const uint16_t* pixels);
void WebCloseDisplay();
void WebSetTitle(const std::string& title);
// 0: the page shows its key table beside the canvas, not a status strip.
int WebStatusScale();
void WebSetStatusStrip(const uint16_t* pixels, int width, int rows);
int WebShowMessage(const std::string& message);
void WebSetIcon(const uint16_t* pixels, int width, int height, uint16_t key);
void WebBeginFrame();
void WebPumpEvents();
uint32_t WebTicks();
void WebWaitFrame(uint32_t mark, uint32_t minMillis);
void WebSleep(uint32_t millis);
void WebNoteSeed(uint32_t seed);
void WebNoteSettings(const int32_t values[kScriptSettingsCount]);
void WebNoteSave(const uint8_t* bytes, size_t size);
void WebHoldGame(bool hold, const std::vector<GameKey>& letGo);
void WebReplayBeginFrame();
void WebReplayWaitFrame(uint32_t millis);
int WebOpenAudioQueue(int rate, int channels, int bits);
void WebPlayAudioQueue(bool play);
uint32_t WebQueuedAudio();
void WebQueueAudio(const void* bytes, uint32_t count);
void WebClearAudioQueue();
void WebCloseAudioQueue();
// The user folder's file was replaced: the page keeps the folder.
void WebUserFileReplaced();

// Headless backend (headless/).
int HeadlessInit(const PlatformOptions& options);
void HeadlessShutdown();
int HeadlessRunFaults();
void HeadlessCountFault();
void HeadlessPresent(const uint16_t* pixels);
void HeadlessBeginFrame();
void HeadlessPumpEvents();
uint32_t HeadlessTicks();
void HeadlessWaitFrame(uint32_t mark, uint32_t minMillis);
void HeadlessSleep(uint32_t millis);
bool HeadlessScriptSeed(uint32_t* seed);
bool HeadlessWriteScriptFile(const std::string& name, const void* bytes, size_t size);
bool HeadlessScriptSettings(int32_t values[kScriptSettingsCount]);
bool HeadlessScriptSave(bool* exists, std::vector<uint8_t>* bytes);
// The length the script's `ms` lines set for frames now; 0: none.
uint32_t HeadlessFrameLength();
