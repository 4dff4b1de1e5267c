// A network game: two copies of the game play one game in lockstep. The host
// chooses the game (seed, settings, --battle, its saved game) and both run
// it; at every frame one side is in control, decided from the game's own
// state alike on both (the host, but in Blue's shop and on Blue's turns the
// guest), and sends that frame's length and key events; the other plays
// them. A peer that goes away ends the network game: a running battle is
// saved as the pause menu saves it and the game goes back to the main menu.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/command_line.h"

// Opens the network game the command line asks for (nothing without one)
// before the game starts: the host waits for its guest, the guest joins, and
// both check the other runs the same protocol, game version and data. On
// success both sides have the host's seed and settings, and `battleMap` holds
// the host's --battle (-1 none); 0 then, else the exit code (a line on
// stderr said why).
int StartNetGame(const GameOptions& game, int32_t* battleMap);
// Says goodbye to the peer and closes the link (nothing without a game).
void EndNetGame();
// Whether a network game drives the frames now (it may end in mid-run).
bool NetGameRunning();

// Who plays a frame whose game state is this: true for Blue's keys (its
// shop and its turns in the battle, with the tally and pause menu they open).
bool BluesKeysPlay(int32_t screenId, int32_t currentTeam);

// The user-folder file a guest keeps the host's saved game in while it plays
// the host's game.
constexpr const char* kNetSaveFileName = "netgame.dat";
// The user-folder file a side that finds its game differing from the
// controller's writes its own state into ...
constexpr const char* kDesyncFileName = "desync.json";
// ... and the controller's state at that frame, which it asks for.
constexpr const char* kDesyncPeerFileName = "desync-theirs.json";

// A digest of the battle's state and landscape, as both sides compare them.
uint64_t GameDigest();

// What the join of a guest with `guest`'s protocol, version and data
// digests to a host with `host`'s lacks; empty when they agree.
std::string JoinMismatch(uint16_t hostProtocol, const std::string& hostVersion,
                         const std::vector<uint8_t>& hostData, uint16_t guestProtocol,
                         const std::string& guestVersion, const std::vector<uint8_t>& guestData);
