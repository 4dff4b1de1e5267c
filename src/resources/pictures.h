// The pictures loaded once at start-up and shared by the screens and the
// battle: everything but the fonts, the soldiers and the weapons' sheets.
#pragma once

#include <cstddef>
#include <cstdint>

// 176 x 220 "frontpage.tga": the main menu's background.
extern uint16_t* FrontPage;
// 160 x 34 "velmologo.tga": the maker's mark on the splash and the about screen.
extern uint16_t* Logo;
// 12 x 12 "tick.tga": the options tab's tick.
extern uint16_t* TickImage;
// 39 x 55 "cross.tga": where a soldier fell.
extern uint16_t* CrossImage;
// 132 x 44 "tab1.tga" ... "tab5.tga": the battle panel's tabs.
extern uint16_t* TabImages[5];
// 32 x 32 "arrowred.tga", "arrowblue.tga": over the soldier whose turn it is.
extern uint16_t* TurnArrowImages[2];
// 15 x 15 list arrows: "pylup1.tga", "pylup2.tga" (more above), "pylaf1.tga",
// "pylaf2.tga" (more below), normal then highlighted.
extern uint16_t* ListArrowImages[4];

// Loads every picture above, with "back.tga" and the buttons, in the game's
// start-up order, into buffers that are already reserved.
void LoadStartupPictures();

// The bytes the buffer at `slot` (one of the pointers above, BackImage or a
// ButtonImages entry) must hold for its picture; 0 for any other pointer.
// Start-up reserves exactly this, so a picture and its buffer cannot disagree.
size_t StartupPictureBytes(uint16_t* const* slot);
