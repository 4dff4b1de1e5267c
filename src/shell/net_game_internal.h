// What the parts of the network game share: the session record both sides
// keep from the handshake to the last frame, and the functions one part
// calls in another. Included only by the network game's own files:
// net_game.cpp (the entry points and the link's sends), net_handshake.cpp
// (the greeting, the host's game and the spectators' admission),
// net_frames.cpp (the frames in lockstep, their digests and a peer's end)
// and net_recording.cpp (--record's script of the game).
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/net.h"
#include "platform/net/net_message.h"
#include "platform/platform.h"
#include "shell/command_line.h"

namespace NetPlay {
using Clock = std::chrono::steady_clock;

// Each data slot's archive, its index and its data, as the join compares them.
constexpr const char* const kArchiveFiles[kNetDataSlots][2] = {
    {"dravlen.idx", "dravlen.dat"}, {"dravlen1.idx", "dravlen1.dat"},
    {"dravlen2.idx", "dravlen2.dat"}, {"dravlen3.idx", "dravlen3.dat"}};

struct NetSession {
  NetLink* link = nullptr;
  bool host = false;
  bool active = false;
  uint32_t frame = 0;        // the frame being played (from its first pump on)
  int64_t lastFrame = -1;    // the last frame the peer sent
  int64_t lastDigest = -1;   // the frame of the last digest the peer sent
  std::deque<NetMessage> frames, digests;
  std::deque<std::pair<uint32_t, std::string>> states;  // (frame, state JSON) at digests
  int32_t lastTeam = -1, lastTurnOver = -1, lastScreen = -1;
  // The peer left (or its link went) after the frames still queued: they
  // are played first, as it played them.
  std::string gone;
  bool spectator = false;  // this side only watches
  int peer = 0;            // the other player (the host for a guest or a spectator)
  // The host's: who watches, what the guest was welcomed with, and every
  // frame and digest message of the game so far, for those who come later.
  std::vector<int> spectators;
  NetMessage welcome;
  std::vector<std::vector<uint8_t>> log;
  // --record: the whole game as a script, both players' keys as the game
  // got them and the frame lengths it used.
  std::string recordPath, record;
  int32_t recordedMillis = 30;
};
// The one network game of this run (StartNetGame resets it).
extern NetSession gNet;

// ---- the link (net_game.cpp) ----

// Milliseconds of the steady clock since `start` (waits only, never the game).
uint32_t MillisSince(Clock::time_point start);
// Sends `message` to `peer` at once; false when it cannot be encoded or sent.
bool SendTo(int peer, const NetMessage& message);
// Sends `message` to the other player, as SendTo.
bool Send(const NetMessage& message);
// The host keeps a frame's or digest's message and passes it to whoever
// watches; nothing on other sides.
void Record(const std::vector<uint8_t>& bytes);
// Sends a frame or digest to the other player and records it as Record does;
// false when it cannot be encoded or sent (then nothing is recorded).
bool SendRecorded(const NetMessage& message);
// Refuses `peer`'s join, saying why (cut to what a message holds).
void RefuseTo(int peer, const std::string& why);
// Refuses the other player's join, as RefuseTo.
void Refuse(const std::string& why);
// Closes the link, waiting up to `waitMillis` for the peer to hear it.
void CloseLink(uint32_t waitMillis);

// ---- the handshake (net_handshake.cpp) ----

// The host hosting `game` waits for its player, checks it and welcomes it
// with the seed, settings, --battle and saved game (into `battleMap`); 0
// then, else 1 with a line on stderr.
int HostGame(const GameOptions& game, int32_t* battleMap);
// Joins (or with `spectator` watches) the host `game` names and takes its
// game as HostGame gives it; 0 then, else 1 with a line on stderr.
int JoinGame(const GameOptions& game, int32_t* battleMap, bool spectator);
// The host hears from someone who is not its player: a spectator coming,
// going or (cut off) misbehaving. Nothing of it touches the game.
void FromOther(const NetEvent& event);

// ---- the frames (net_frames.cpp) ----

// The frame keys hook while a network game is open: this frame's keys are
// the controller's, sent by this side or played from the peer's.
void FrameKeys(std::vector<PlatformEvent>* keys);
// The digest of a state report and the landscape.
uint64_t StateDigest(const std::string& json);
// A peer's question for this side's state at a digest's frame: answered
// with it, or with nothing when that frame is no longer kept.
void AnswerStateAsk(int peer, uint32_t frame);

// ---- the recording (net_recording.cpp) ----

// Starts the recording (when --record asked for one) with the game both
// sides play: its seed, settings and the saved game `welcome` carries.
void RecordStart(uint32_t seed, const int32_t settings[kScriptSettingsCount], const NetMessage& welcome);
// Adds `frame`'s keys, and the length of the frame before when it changed.
void RecordFrame(uint32_t frame, const std::vector<PlatformEvent>& keys);
// Ends the recording with a quit at `quitFrame` and writes it (a line on
// stderr when it cannot be written); nothing when none runs.
void RecordEnd(uint32_t quitFrame);
}  // namespace NetPlay
