/*
 * Fills the start-up picture buffers from the archives, driven by one table of entry name, size
 * and pointer variable. Nothing is allocated here: the buffers must be in place before
 * LoadStartupPictures runs, and StartupPictureBytes gives the size each one needs.
 */
#include "resources/pictures.h"

#include "resources/image.h"
#include "resources/screen_background.h"

uint16_t* FrontPage = nullptr;
uint16_t* Logo = nullptr;
uint16_t* TickImage = nullptr;
uint16_t* CrossImage = nullptr;
uint16_t* TabImages[5] = {};
uint16_t* TurnArrowImages[2] = {};
uint16_t* ListArrowImages[4] = {};

namespace {
struct StartupPicture {
  const char* name;
  int width;
  int height;
  // Address of the pointer variable, not of the buffer, so the table can be constant while buffers
  // are set later.
  uint16_t** pixels;
};

const StartupPicture kStartupPictures[] = {
    {"back.tga", 176, 220, &BackImage},
    {"velmologo.tga", 160, 34, &Logo},
    {"frontpage.tga", 176, 220, &FrontPage},
    {"tick.tga", 12, 12, &TickImage},
    {"cross.tga", 39, 55, &CrossImage},
    {"tab1.tga", 132, 44, &TabImages[0]},
    {"tab2.tga", 132, 44, &TabImages[1]},
    {"tab3.tga", 132, 44, &TabImages[2]},
    {"tab4.tga", 132, 44, &TabImages[3]},
    {"tab5.tga", 132, 44, &TabImages[4]},
    {"arrowred.tga", 32, 32, &TurnArrowImages[0]},
    {"arrowblue.tga", 32, 32, &TurnArrowImages[1]},
    {"button1.tga", 60, 18, &ButtonImages[0]},
    {"button2.tga", 60, 18, &ButtonImages[1]},
    {"pylup1.tga", 15, 15, &ListArrowImages[0]},
    {"pylup2.tga", 15, 15, &ListArrowImages[1]},
    {"pylaf1.tga", 15, 15, &ListArrowImages[2]},
    {"pylaf2.tga", 15, 15, &ListArrowImages[3]},
};
}  // namespace

void LoadStartupPictures() {
  for (const StartupPicture& picture : kStartupPictures) {
    // A null buffer is skipped, and a failed load leaves the buffer as it was.
    if (*picture.pixels) LoadImage(picture.name, picture.width, picture.height, *picture.pixels);
  }
}

size_t StartupPictureBytes(uint16_t* const* slot) {
  for (const StartupPicture& picture : kStartupPictures) {
    // Compares addresses of variables: &TickImage gives 12 * 12 * 2 = 288 bytes, and a variable
    // outside the table gives 0.
    if (picture.pixels == slot) return static_cast<size_t>(picture.width) * picture.height * sizeof(uint16_t);
  }
  return 0;
}
