// The fire tab, the heart of a turn: aiming and charging (or the computer
// playing back its plan), the shot in flight, the damage tally that ends the
// turn and hands it on, and the victory or draw screen.
#pragma once

#include <cstdint>

constexpr int32_t kTallyFrames = 50;  // the tally and end screen wait this long

// One frame of the fire tab.
void FireTabFrame();
// A battle that starts or resumes on the computer's turn has no plan yet:
// it thinks in its first aiming frame.
void RequestComputerPlan();
