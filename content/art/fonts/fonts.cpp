// The game's two fonts: the large title font ("font.tga", 45 capital glyphs
// with a light face and a dark outline) and the small label font
// ("antique.fnt", 8 x 16 bit rows drawn squeezed to 6 columns), with sample
// sheets drawn by the game's own text code.
#include <cstdint>
#include <cstring>
#include <vector>

#include "art/modules.h"
#include "registry.h"
#include "resources/font.h"

namespace {

// ---------------------------------------------------------------------------
// Large font. Each glyph is designed as a face of up to 13 x 17 pixels ('#'),
// centred across the cell and set one row down; a one-pixel dark outline is
// grown around it, so a glyph with its outline keeps to columns 0 ... 14 and
// rows 0 ... 18 of the 16 x 20 design and leaves the last column and row to
// the shadow the game adds. Strokes are three pixels thick so that they
// survive the nearest-pixel shrink to 11 x 13 and 10 x 10, which drops up to
// every third column and every other row.
constexpr int kFaceRows = 17;
// Also sets the pitch of the row strings: with the blank between neighbours, glyph n of a block
// starts at column 14 * n. A change here means redrawing the blocks in kBigBlocks to match.
constexpr int kFaceColumns = 13;
// Counted in design rows, not picture rows: DrawLargeFont writes each one twice, so a design
// covers 40 rows of the picture.
constexpr int kDesignRows = 20;
constexpr int kDesignColumns = 16;
// DesignGlyph centres across these 15 columns instead of the full 16. The widest faces, M and W at
// 13 columns, just fit with an outline column on each side: 1 + 13 + 1.
constexpr int kInkColumns = 15;  // the last column is the shadow's

// A strip of neighbouring faces kept as text, so that the shapes can be seen and edited in place.
// A character's position in `characters` picks its columns in `rows`, so the two have to stay in
// step.
struct BigBlock {
  const char* characters;  // the glyphs of the block, left to right
  // A strip of n glyphs needs strings of 14 * n - 1 characters, 83 for six glyphs. DesignGlyph
  // reads 13 characters from the glyph's start without looking for the end of the string, so a
  // short row would be read past its end.
  const char* rows[kFaceRows];  // each glyph 13 columns, one blank between
};

// The order of blocks and glyphs here is free, because FindFace looks each character up; glyph
// numbers come from kLargeCharacters. A face whose character is not listed there is not drawn, and
// a listed character without a face, such as the space, leaves its cell empty.
const BigBlock kBigBlocks[] = {
    {"ABCDEF",
     {
      "....####..... ##########... ...########.. ########..... ###########.. ###########..",
      "...######.... ###########.. .##########.. #########.... ###########.. ###########..",
      "..########... ############. ###########.. ##########... ###########.. ###########..",
      ".####..####.. ###......###. ####......... ###....####.. ###.......... ###..........",
      ".###....###.. ###......###. ###.......... ###.....####. ###.......... ###..........",
      "###......###. ###.....####. ###.......... ###......###. ###.......... ###..........",
      "###......###. ###########.. ###.......... ###......###. ###.......... ###..........",
      "###......###. ##########... ###.......... ###......###. #########.... #########....",
      "###......###. ###########.. ###.......... ###......###. #########.... #########....",
      "############. ###.....####. ###.......... ###......###. #########.... #########....",
      "############. ###......###. ###.......... ###......###. ###.......... ###..........",
      "############. ###......###. ###.......... ###......###. ###.......... ###..........",
      "###......###. ###......###. ###.......... ###.....####. ###.......... ###..........",
      "###......###. ###.....####. ####......... ###....####.. ###.......... ###..........",
      "###......###. ############. ###########.. ##########... ###########.. ###..........",
      "###......###. ###########.. .##########.. #########.... ###########.. ###..........",
      "###......###. ##########... ...########.. ########..... ###########.. ###..........",
     }},
    {"GHIJKL",
     {
      "...########.. ###......###. #########.... ........###.. ###......###. ###..........",
      ".###########. ###......###. #########.... ........###.. ###.....####. ###..........",
      "############. ###......###. #########.... ........###.. ###....####.. ###..........",
      "####......... ###......###. ...###....... ........###.. ###...####... ###..........",
      "###.......... ###......###. ...###....... ........###.. ###..####.... ###..........",
      "###.......... ###......###. ...###....... ........###.. ###.####..... ###..........",
      "###.......... ###......###. ...###....... ........###.. #######...... ###..........",
      "###...######. ############. ...###....... ........###.. ######....... ###..........",
      "###...######. ############. ...###....... ........###.. #####........ ###..........",
      "###...######. ############. ...###....... ........###.. ######....... ###..........",
      "###......###. ###......###. ...###....... ###.....###.. #######...... ###..........",
      "###......###. ###......###. ...###....... ###.....###.. ###.####..... ###..........",
      "###......###. ###......###. ...###....... ###.....###.. ###..####.... ###..........",
      "####.....###. ###......###. ...###....... ####...####.. ###...####... ###..........",
      "############. ###......###. #########.... ###########.. ###....####.. ###########..",
      ".###########. ###......###. #########.... .#########... ###.....####. ###########..",
      "...#########. ###......###. #########.... ...#####..... ###......###. ###########..",
     }},
    {"MNOPQR",
     {
      "###.......### ####.....###. ...######.... ##########... ...######.... ##########...",
      "####.....#### #####....###. .##########.. ###########.. .##########.. ###########..",
      "#####...##### #####....###. ############. ############. ############. ############.",
      "######.###### ######...###. ####....####. ###.....####. ####....####. ###.....####.",
      "############# ######...###. ###......###. ###......###. ###......###. ###......###.",
      "###.#####.### #######..###. ###......###. ###......###. ###......###. ###......###.",
      "###.#####.### #######..###. ###......###. ###.....####. ###......###. ###.....####.",
      "###..###..### ###.####.###. ###......###. ############. ###......###. ############.",
      "###..###..### ###.####.###. ###......###. ###########.. ###......###. ###########..",
      "###..###..### ###..#######. ###......###. ##########... ###.##...###. ##########...",
      "###...#...### ###..#######. ###......###. ###.......... ###.###..###. ###...####...",
      "###.......### ###...######. ###......###. ###.......... ###..###.###. ###....####..",
      "###.......### ###...######. ###......###. ###.......... ###...######. ###....####..",
      "###.......### ###....#####. ####....####. ###.......... ####...#####. ###.....####.",
      "###.......### ###....#####. ############. ###.......... ############. ###.....####.",
      "###.......### ###.....####. .##########.. ###.......... .###########. ###......###.",
      "###.......### ###.....####. ...######.... ###.......... ...######.##. ###......###.",
     }},
    {"STUVWX",
     {
      "..#########.. ############. ###......###. ###......###. ###.......### ###......###.",
      ".###########. ############. ###......###. ###......###. ###.......### ####....####.",
      "############. ############. ###......###. ###......###. ###.......### .###....###..",
      "###.......... ....####..... ###......###. ###......###. ###.......### .####..####..",
      "###.......... ....####..... ###......###. ####....####. ###...#...### ..###..###...",
      "###.......... ....####..... ###......###. .###....###.. ###..###..### ..########...",
      "####......... ....####..... ###......###. .###....###.. ###..###..### ...######....",
      "###########.. ....####..... ###......###. .####..####.. ###..###..### ....####.....",
      "############. ....####..... ###......###. ..###..###... ###.#####.### ....####.....",
      ".###########. ....####..... ###......###. ..###..###... ###.#####.### ....####.....",
      "........####. ....####..... ###......###. ..########... ###.#####.### ...######....",
      ".........###. ....####..... ###......###. ...######.... ############# ..########...",
      ".........###. ....####..... ###......###. ...######.... ############# ..###..###...",
      "........####. ....####..... ####....####. ....####..... ######.###### .####..####..",
      "############. ....####..... ############. ....####..... #####...##### .###....###..",
      "###########.. ....####..... .##########.. ....####..... ####.....#### ####....####.",
      ".#########... ....####..... ...######.... ....####..... ###.......### ###......###.",
     }},
    {"YZ0123",
     {
      "###......###. ############. ..######..... ...###....... ..########... ..########...",
      "###......###. ############. .########.... ..####....... .##########.. .##########..",
      "####....####. ############. ##########... .#####....... ############. ############.",
      ".###....###.. ........####. ####..####... ######....... ###.....####. ###.....####.",
      ".####..####.. .......####.. ###....###... ##.###....... .........###. .........###.",
      "..###..###... ......####... ###....###... ...###....... .........###. .........###.",
      "..########... ......####... ###....###... ...###....... ........####. ........####.",
      "...######.... .....####.... ###....###... ...###....... ......#####.. ....#######..",
      "....####..... ....####..... ###....###... ...###....... ....######... ....#######..",
      "....####..... ...####...... ###....###... ...###....... ..######..... ....########.",
      "....####..... ..####....... ###....###... ...###....... .#####....... ........####.",
      "....####..... ..####....... ###....###... ...###....... ####......... .........###.",
      "....####..... .####........ ###....###... ...###....... ###.......... .........###.",
      "....####..... ####......... ####..####... ...###....... ###.......... ###.....####.",
      "....####..... ############. ##########... #########.... ############. ############.",
      "....####..... ############. .########.... #########.... ############. .##########..",
      "....####..... ############. ..######..... #########.... ############. ..########...",
     }},
    {"456789",
     {
      "......####... ############. ..#########.. ############. ..########... ...######....",
      ".....#####... ############. .##########.. ############. .##########.. .##########..",
      "....######... ############. ############. ############. ####....####. ############.",
      "...###.###... ###.......... ####......... ........####. ###......###. ####....####.",
      "..###..###... ###.......... ###.......... ........###.. ###......###. ###......###.",
      ".###...###... ###.......... ###.......... .......####.. ####....####. ###......###.",
      "###....###... ##########... ##########... .......###... .##########.. ###......###.",
      "###....###... ###########.. ###########.. ......####... ..########... ####.....###.",
      "###....###... ############. ############. ......###.... .##########.. ############.",
      "############. ........####. ###.....####. .....####.... ####....####. .###########.",
      "############. .........###. ###......###. .....###..... ###......###. ..##########.",
      "############. .........###. ###......###. ....####..... ###......###. .........###.",
      ".......###... .........###. ###......###. ....###...... ###......###. .........###.",
      ".......###... ###.....####. ####....####. ....###...... ####....####. ........####.",
      ".......###... ############. ############. ....###...... ############. ############.",
      ".......###... .##########.. .##########.. ....###...... .##########.. .##########..",
      ".......###... ..########... ...######.... ....###...... ..########... .#########...",
     }},
    {".,'!()*",
     {
      "............. ............. ####......... ####......... ...###....... ###.......... .............",
      "............. ............. ####......... ####......... ..###........ .###......... ....##.......",
      "............. ............. ####......... ####......... .###......... ..###........ ....##.......",
      "............. ............. .###......... ####......... .###......... ..###........ ##..##..##...",
      "............. ............. .##.......... ####......... ###.......... ...###....... ###.##.###...",
      "............. ............. ##........... ####......... ###.......... ...###....... .########....",
      "............. ............. ............. ####......... ###.......... ...###....... ...####......",
      "............. ............. ............. ####......... ###.......... ...###....... .########....",
      "............. ............. ............. ####......... ###.......... ...###....... ###.##.###...",
      "............. ............. ............. ####......... ###.......... ...###....... ##..##..##...",
      "............. ............. ............. .##.......... ###.......... ...###....... ....##.......",
      "............. ####......... ............. ............. ###.......... ...###....... ....##.......",
      "............. ####......... ............. ............. ###.......... ...###....... .............",
      "####......... ####......... ............. ####......... .###......... ..###........ .............",
      "####......... .###......... ............. ####......... .###......... ..###........ .............",
      "####......... .##.......... ............. ####......... ..###........ .###......... .............",
      "####......... ##........... ............. ####......... ...###....... ###.......... .............",
     }},
};

// The large font's characters in glyph order (glyph i + 1 is character i);
// the zero appears twice and both cells hold it.
constexpr char kLargeCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234567890.,'!()* ";

// A glyph's face: kFaceRows strings of kFaceColumns, or false if none.
bool FindFace(char character, const char* const** rows, int* column) {
  // strchr counts the terminating zero as part of the string, so a 0 would match at the end of the
  // first block: index 6 of "ABCDEF", column 84, beyond its 83-character rows.
  if (character == 0) return false;
  for (const BigBlock& block : kBigBlocks) {
    // The offset of the match is the glyph's place in the strip: 'C' is at 2 in "ABCDEF", so its
    // face begins at column 2 * 14 = 28.
    const char* at = std::strchr(block.characters, character);
    if (!at) continue;
    *rows = block.rows;
    *column = static_cast<int>(at - block.characters) * (kFaceColumns + 1);
    // The caller gets a pointer into the static table and reads the face as rows[r][column + c];
    // nothing is copied and nothing has to be freed.
    return true;
  }
  // Neither output is written on this path. The space ends up here, and DesignGlyph then returns
  // its design still clear.
  return false;
}

// kClear has to stay the zero value, since the empty initialiser in GlyphDesign relies on it. The
// outline pass treats the three differently: just kFace grows an outline, and just kClear can turn
// into one.
enum Ink : uint8_t { kClear, kOutline, kFace };

// One glyph in design pixels, indexed by row and then column. It starts clear, so a character
// without a face is still a valid design, one from which DrawLargeFont draws nothing.
struct GlyphDesign {
  Ink ink[kDesignRows][kDesignColumns] = {};
};

// The face set into the design, centred on its own width, then outlined.
GlyphDesign DesignGlyph(char character) {
  GlyphDesign design;
  const char* const* rows = nullptr;
  int column = 0;
  if (!FindFace(character, &rows, &column)) return design;
  // Starts as an empty range with left beyond right: the first '#' sets both ends, and a right
  // still at -1 after the scan means that the face has no ink.
  int left = kFaceColumns, right = -1;
  // The face is read twice: here to find its outermost lit columns, and below to copy it, because
  // its place in the cell depends on the full width.
  for (int r = 0; r < kFaceRows; ++r) {
    for (int c = 0; c < kFaceColumns; ++c) {
      if (rows[r][column + c] != '#') continue;
      if (c < left) left = c;
      if (c > right) right = c;
    }
  }
  // A face without ink would otherwise go on with a width of -1 - 13 + 1 = -13 and a shift that
  // means nothing.
  if (right < 0) return design;
  int width = right - left + 1;
  // Face and outline take width + 2 of the 15 ink columns. Half of what remains, rounded down,
  // goes to the left, one more column is kept for the outline, and subtracting left drops blank
  // columns ahead of the face. The full stop is 4 wide: (15 - 6) / 2 + 1 = 5, so it fills columns
  // 5 ... 8. M is 13 wide: 0 + 1 = 1, columns 1 ... 13.
  int shift = (kInkColumns - (width + 2)) / 2 + 1 - left;
  for (int r = 0; r < kFaceRows; ++r) {
    for (int c = left; c <= right; ++c) {
      // The extra row leaves design row 0 to the outline above the face; FaceColour takes the same
      // 1 off again.
      if (rows[r][column + c] == '#') design.ink[r + 1][c + shift] = kFace;
    }
  }
  // The outline can be grown in place because the neighbour test asks for kFace: cells already
  // turned to kOutline in this pass do not count, which keeps the outline one pixel thick. It has
  // to follow the copy, as it looks at rows below the current one too.
  for (int y = 0; y < kDesignRows; ++y) {
    for (int x = 0; x < kDesignColumns; ++x) {
      // The 3 x 3 neighbourhood searched below includes the cell itself, so without this test each
      // face pixel would find itself and become outline.
      if (design.ink[y][x] != kClear) continue;
      // Diagonal neighbours count as well, which fills the corners of the outline instead of
      // leaving gaps at them.
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          int ny = y + dy, nx = x + dx;
          // Cells on the border of the design have neighbours outside the array; these are passed
          // over, as if they were clear.
          if (ny < 0 || ny >= kDesignRows || nx < 0 || nx >= kDesignColumns) continue;
          if (design.ink[ny][nx] == kFace) design.ink[y][x] = kOutline;
        }
      }
    }
  }
  return design;
}

// Plain RGB, like the colours FaceColour returns; DrawLargeFont adds the opaque alpha to both.
constexpr uint32_t kOutlineColour = 0x3A1C08;

// Goes part / whole of the way from a to b, separately for blue, green and red: part 0 gives a,
// part equal to whole gives exactly b. whole must not be 0, and part belongs in 0 ... whole, since
// a channel driven outside 0 ... 255 would spill into its neighbours. The top byte of the result
// is 0 for parts in that range.
uint32_t Mix(uint32_t a, uint32_t b, int part, int whole) {
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    int ca = (a >> shift) & 255, cb = (b >> shift) & 255;
    // Multiplying before dividing keeps the fraction, and the division rounds toward zero, so
    // toward a. From 255 to 160 at 4 of 8: -95 * 4 / 8 = -47, which gives 208.
    out |= static_cast<uint32_t>(ca + (cb - ca) * part / whole) << shift;
  }
  return out;
}

// White at the top of the face to warm gold at its foot.
uint32_t FaceColour(int designRow) {
  // Three stops give the face two gradients that meet in its middle row.
  const uint32_t top = 0xFFFFFF, middle = 0xFFF0A0, bottom = 0xFFB820;
  // Design row 0 can hold outline but no face, so the face's rows 1 ... 17 become 0 ... 16. The
  // caller asks for face pixels alone, which keeps this from going negative.
  int row = designRow - 1;
  // Design row 5, for example, is row 4 here, half of the way from white to the middle colour:
  // 0xFFF8D0.
  if (row < 8) return Mix(top, middle, row, 8);
  // The divisor is 17 - 1 - 8 = 8 again. Row 8 therefore starts exactly on the middle colour, and
  // row 16, the foot of the face, lands exactly on the bottom one.
  return Mix(middle, bottom, row - 8, kFaceRows - 1 - 8);
}

// Designs each character in turn and copies it into its cell, sixteen cells to a row: the 45
// glyphs fill two rows and 13 cells of a third.
Picture DrawLargeFont() {
  // The fill of 0 has zero alpha too, so pixels without ink stay distinct from the outline and the
  // face, which are written with full alpha.
  Picture picture(kLargeFontWidth, kLargeFontHeight, 0);
  // Glyph numbers count from 1, hence g - 1 for the string and the cells. Glyph 17, 'Q', opens the
  // second row of cells. The zero is designed twice from the same face, as glyphs 27 and 37.
  for (int g = 1; kLargeCharacters[g - 1] != 0; ++g) {
    GlyphDesign design = DesignGlyph(kLargeCharacters[g - 1]);
    int cellX = kLargeCellWidth * ((g - 1) % 16);
    int cellY = kLargeCellHeight * ((g - 1) / 16);
    for (int y = 0; y < kDesignRows; ++y) {
      for (int x = 0; x < kDesignColumns; ++x) {
        Ink ink = design.ink[y][x];
        if (ink == kClear) continue;
        // FaceColour gets the design row, not the picture row, so the gradient spans the face once
        // although its rows are doubled below.
        uint32_t argb = 0xFF000000u | (ink == kFace ? FaceColour(y) : kOutlineColour);
        // Each design row fills picture rows 2 * y and 2 * y + 1, so a design takes 16 x 40 pixels
        // from the corner of its cell. Writing just one of the two would leave every other row of
        // the picture empty.
        picture.At(cellX + x, cellY + 2 * y) = argb;
        picture.At(cellX + x, cellY + 2 * y + 1) = argb;
      }
    }
  }
  return picture;
}

// ---------------------------------------------------------------------------
// Small font. The game squeezes each row byte into 6 columns (from bits 7|6,
// 5, 4, 3|2, 1, 0) and draws the lit columns left to right, each two pixels
// wide with black on its right, a later column's colour covering an earlier
// one's black: a row's pixels are the pairs k, k + 1 of its lit columns k.
// Two strokes stay apart only with two unlit columns between them (columns 0
// and 2 make one run of pixels 0 ... 3), so a row holds at most two strokes.
// A glyph that keeps to columns 0 ... 3 (5 pixels) leaves a black pixel
// before the next one; reaching column 4 it touches a stroke in the next
// glyph's column 0, reaching column 5 it overlaps that stroke by a pixel and
// touches one in column 1. M, N, m and w are 7 pixels wide and show their
// third stroke across rows: M's V fills its top rows from a notch, N's
// diagonal steps from leg to leg without filling a row, w's two points split
// its bottom, m's middle leg joins the left one under a flat top. W and V
// reach column 4: W's middle rises to join its legs above two points, V's
// legs run down two thirds of the way before they meet. I has bars as wide
// as its neighbours (so that "AI" and "MI" are not "Al" and "Ml"); 5, 7 and
// Z carry a bar two rows thick on top, 2 one at the foot, 3, 6 and G a
// rounded top, so that none reads as another digit or a letter.
// Rows 3 ... 15 are designed; capitals stand on rows 4 ... 12, the small
// letters on 7 ... 12 and descenders reach row 15.
constexpr int kSmallColumns = 6;
constexpr int kSmallFirstRow = 3;
// 3 + 13 = 16, so the designed rows run to the glyph's last byte. A larger sum would write into
// the first bytes of the next character.
constexpr int kSmallDesignRows = 13;
// One byte a row, so the glyph of character code c starts at byte 16 * c of the font.
constexpr int kSmallGlyphBytes = 16;
// The bits to set for each design column, leftmost first. Columns 0 and 3 set both of the bits
// they are squeezed from; the six masks share no bit and together make 0xFF. The row "#..#.."
// becomes 0xC0 | 0x0C = 0xCC.
constexpr uint8_t kSmallColumnBits[kSmallColumns] = {0xC0, 0x20, 0x10, 0x0C, 0x02, 0x01};

// The small font's counterpart of BigBlock. It needs no list of characters because its glyphs are
// consecutive codes counted up from `first`.
struct SmallBlock {
  int first;  // character code of the leftmost glyph; the rest follow on
  // The rows of a block must have the same length: MakeSmallFont counts the glyphs from the first
  // row and reads the others at the same offsets.
  const char* rows[kSmallDesignRows];  // each glyph 6 columns, one blank between
};

// The blocks follow on without a gap: 32 + 12 = 44, then 56 and so on up to 116, whose eleven
// glyphs end at code 126. Adding or dropping a glyph inside a block moves each later glyph of that
// block to another character code.
const SmallBlock kSmallBlocks[] = {
    {32,  // space !"#$%&'()*+
     {
      "...... ...... ...... ...... .#.... ...... ...... ...... ..#... #..... ...... ......",
      "...... .#.... #..#.. ...... .###.. #..... .##... .#.... .#.... .#.... ...... ......",
      "...... .#.... #..#.. #..#.. #..... #..#.. #..#.. .#.... #..... ..#... ...... ......",
      "...... .#.... #..#.. ####.. #..... ...#.. #..#.. .#.... #..... ..#... #..#.. .#....",
      "...... .#.... ...... #..#.. .##... ..#... .##... ...... #..... ..#... .##... .#....",
      "...... .#.... ...... #..#.. ...#.. .#.... ##.... ...... #..... ..#... ####.. ####..",
      "...... .#.... ...... ####.. ...#.. #..... #.#... ...... #..... ..#... .##... .#....",
      "...... .#.... ...... #..#.. ###... #..#.. #..#.. ...... #..... ..#... #..#.. .#....",
      "...... ...... ...... ...... .#.... ...#.. #.#... ...... #..... ..#... ...... ......",
      "...... .#.... ...... ...... ...... ...... .#.#.. ...... .#.... .#.... ...... ......",
      "...... ...... ...... ...... ...... ...... ...... ...... ..#... #..... ...... ......",
      "...... ...... ...... ...... ...... ...... ...... ...... ...... ...... ...... ......",
      "...... ...... ...... ...... ...... ...... ...... ...... ...... ...... ...... ......",
     }},
    {44,  // ,-./01234567
     {
      "...... ...... ...... ...... ...... ...... ...... ...... ...... ...... ...... ......",
      "...... ...... ...... ...#.. .##... .#.... .##... .##... #..#.. ####.. .##... ####..",
      "...... ...... ...... ...#.. #..#.. ##.... #..#.. #..#.. #..#.. ####.. #..#.. ####..",
      "...... ...... ...... ..#... #..#.. .#.... ...#.. ...#.. #..#.. #..... #..... ...#..",
      "...... ...... ...... ..#... #..#.. .#.... ...#.. ...#.. #..#.. #..... #..... ...#..",
      "...... ###... ...... .#.... #..#.. .#.... ..#... ..#... ####.. ###... ###... ..#...",
      "...... ...... ...... .#.... #..#.. .#.... .#.... ...#.. ...#.. ...#.. #..#.. ..#...",
      "...... ...... ...... #..... #..#.. .#.... #..... ...#.. ...#.. ...#.. #..#.. ..#...",
      ".#.... ...... .#.... #..... #..#.. .#.... ####.. #..#.. ...#.. #..#.. #..#.. .#....",
      ".#.... ...... .#.... ...... .##... ###... ####.. .##... ...#.. .##... .##... .#....",
      "#..... ...... ...... ...... ...... ...... ...... ...... ...... ...... ...... ......",
      "...... ...... ...... ...... ...... ...... ...... ...... ...... ...... ...... ......",
      "...... ...... ...... ...... ...... ...... ...... ...... ...... ...... ...... ......",
     }},
    {56,  // 89:;<=>?@ABC
     {
      "...... ...... ...... ...... ...... ...... ...... ...... ...... ...... ...... ......",
      ".##... .##... ...... ...... ...... ...... ...... .##... .##... .##... ###... .###..",
      "#..#.. #..#.. ...... ...... ...#.. ...... #..... #..#.. #..#.. #..#.. #..#.. #.....",
      "#..#.. #..#.. ...... ...... ..#... ...... .#.... ...#.. #.##.. #..#.. #..#.. #.....",
      ".###.. #..#.. .#.... .#.... .#.... ####.. ..#... ...#.. #.##.. #..#.. #..#.. #.....",
      "###... .###.. .#.... .#.... #..... ...... ...#.. ..#... #.##.. ####.. ###... #.....",
      "#..#.. ...#.. ...... ...... .#.... ...... ..#... .#.... #..... ####.. #..#.. #.....",
      "#..#.. ...#.. ...... ...... ..#... ####.. .#.... .#.... #..... #..#.. #..#.. #.....",
      "#..#.. ...#.. .#.... .#.... ...#.. ...... #..... ...... .###.. #..#.. #..#.. #.....",
      ".##... .##... .#.... .#.... ...... ...... ...... .#.... ...... #..#.. ###... .###..",
      "...... ...... ...... #..... ...... ...... ...... ...... ...... ...... ...... ......",
      "...... ...... ...... ...... ...... ...... ...... ...... ...... ...... ...... ......",
      "...... ...... ...... ...... ...... ...... ...... ...... ...... ...... ...... ......",
     }},
    {68,  // DEFGHIJKLMNO
     {
      "...... ...... ...... ...... ...... ...... ...... ...... ...... ...... ...... ......",
      "###... ####.. ####.. .##... #..#.. ####.. ...#.. #..#.. #..... #....# #....# .##...",
      "#..#.. #..... #..... #..#.. #..#.. ..#... ...#.. #..#.. #..... ##..## ##...# #..#..",
      "#..#.. #..... #..... #..... #..#.. ..#... ...#.. #.#... #..... ###### ##...# #..#..",
      "#..#.. #..... #..... #..... #..#.. ..#... ...#.. ##.... #..... ###### ###..# #..#..",
      "#..#.. ###... ###... #..#.. ####.. ..#... ...#.. #..... #..... #....# #..### #..#..",
      "#..#.. #..... #..... #..#.. #..#.. ..#... ...#.. ##.... #..... #....# #..### #..#..",
      "#..#.. #..... #..... #..#.. #..#.. ..#... ...#.. #.#... #..... #....# #...## #..#..",
      "#..#.. #..... #..... #..#.. #..#.. ..#... #..#.. #..#.. #..... #....# #...## #..#..",
      "###... ####.. #..... .###.. #..#.. ####.. .##... #..#.. ####.. #....# #....# .##...",
      "...... ...... ...... ...... ...... ...... ...... ...... ...... ...... ...... ......",
      "...... ...... ...... ...... ...... ...... ...... ...... ...... ...... ...... ......",
      "...... ...... ...... ...... ...... ...... ...... ...... ...... ...... ...... ......",
     }},
    {80,  // PQRSTUVWXYZ[
     {
      "...... ...... ...... ...... ...... ...... ...... ...... ...... ...... ...... ###...",
      "###... .##... ###... .###.. ####.. #..#.. #...#. #...#. #..#.. #..#.. ####.. #.....",
      "#..#.. #..#.. #..#.. #..... .#.... #..#.. #...#. #...#. #..#.. #..#.. ####.. #.....",
      "#..#.. #..#.. #..#.. #..... .#.... #..#.. #...#. #...#. .##... #..#.. ...#.. #.....",
      "#..#.. #..#.. #..#.. #..... .#.... #..#.. #...#. #...#. .##... .##... ..#... #.....",
      "###... #..#.. ###... .##... .#.... #..#.. #...#. #...#. .##... .##... ..#... #.....",
      "#..... #..#.. #.#... ...#.. .#.... #..#.. #...#. #####. .##... ..#... .#.... #.....",
      "#..... #..#.. #..#.. ...#.. .#.... #..#.. .###.. #####. .##... ..#... .#.... #.....",
      "#..... #..#.. #..#.. ...#.. .#.... #..#.. .###.. .###.. #..#.. ..#... ####.. #.....",
      "#..... .###.. #..#.. ###... .#.... .##... ..#... #...#. #..#.. ..#... ####.. #.....",
      "...... ...#.. ...... ...... ...... ...... ...... ...... ...... ...... ...... ###...",
      "...... ...... ...... ...... ...... ...... ...... ...... ...... ...... ...... ......",
      "...... ...... ...... ...... ...... ...... ...... ...... ...... ...... ...... ......",
     }},
    {92,  // \]^_`abcdefg
     {
      "...... ###... ...... ...... ...... ...... ...... ...... ...... ...... ...... ......",
      "#..... ..#... .##... ...... #..... ...... #..... ...... ...#.. ...... ..##.. ......",
      "#..... ..#... #..#.. ...... .#.... ...... #..... ...... ...#.. ...... .#.... ......",
      ".#.... ..#... ...... ...... ...... ...... #..... ...... ...#.. ...... .#.... ......",
      ".#.... ..#... ...... ...... ...... ###... ###... .###.. .###.. .##... ###... .###..",
      "..#... ..#... ...... ...... ...... ...#.. #..#.. #..... #..#.. #..#.. .#.... #..#..",
      "..#... ..#... ...... ...... ...... .###.. #..#.. #..... #..#.. ####.. .#.... #..#..",
      "...#.. ..#... ...... ...... ...... #..#.. #..#.. #..... #..#.. #..... .#.... #..#..",
      "...#.. ..#... ...... ...... ...... #..#.. #..#.. #..... #..#.. #..... .#.... #..#..",
      "...... ..#... ...... ...... ...... .###.. ###... .###.. .###.. .###.. .#.... .###..",
      "...... ###... ...... ...... ...... ...... ...... ...... ...... ...... ...... ...#..",
      "...... ...... ...... #.#.#. ...... ...... ...... ...... ...... ...... ...... ...#..",
      "...... ...... ...... ...... ...... ...... ...... ...... ...... ...... ...... ###...",
     }},
    {104,  // hijklmnopqrs
     {
      "...... ...... ...... ...... ...... ...... ...... ...... ...... ...... ...... ......",
      "#..... ...... ...... #..... ##.... ...... ...... ...... ...... ...... ...... ......",
      "#..... .#.... ..#... #..... .#.... ...... ...... ...... ...... ...... ...... ......",
      "#..... ...... ...... #..... .#.... ...... ...... ...... ...... ...... ...... ......",
      "###... ##.... .##... #..#.. .#.... #####. ###... .##... ###... .###.. #.##.. .###..",
      "#..#.. .#.... ..#... #.#... .#.... ###..# #..#.. #..#.. #..#.. #..#.. ##.... #.....",
      "#..#.. .#.... ..#... ##.... .#.... ###..# #..#.. #..#.. #..#.. #..#.. #..... ##....",
      "#..#.. .#.... ..#... #.#... .#.... ###..# #..#.. #..#.. #..#.. #..#.. #..... .##...",
      "#..#.. .#.... ..#... #..#.. .#.... ###..# #..#.. #..#.. #..#.. #..#.. #..... ...#..",
      "#..#.. ###... ..#... #..#.. ###... ###..# #..#.. .##... ###... .###.. #..... ###...",
      "...... ...... ..#... ...... ...... ...... ...... ...... #..... ...#.. ...... ......",
      "...... ...... ..#... ...... ...... ...... ...... ...... #..... ...#.. ...... ......",
      "...... ...... ##.... ...... ...... ...... ...... ...... #..... ...#.. ...... ......",
     }},
    {116,  // tuvwxyz{|}~
     {
      "...... ...... ...... ...... ...... ...... ...... ..#... .#.... #..... ......",
      "...... ...... ...... ...... ...... ...... ...... .#.... .#.... .#.... ......",
      ".#.... ...... ...... ...... ...... ...... ...... .#.... .#.... .#.... ......",
      ".#.... ...... ...... ...... ...... ...... ...... .#.... .#.... .#.... ......",
      "###... #..#.. #...#. #....# #..#.. #..#.. ####.. .#.... .#.... .#.... ##....",
      ".#.... #..#.. #...#. #....# #..#.. #..#.. ...#.. #..... .#.... ..#... ..##..",
      ".#.... #..#.. #...#. #....# .##... #..#.. ..#... .#.... .#.... .#.... ......",
      ".#.... #..#.. .#.#.. ##..## .##... #..#.. .#.... .#.... .#.... .#.... ......",
      ".#.... #..#.. .#.#.. ###### #..#.. #..#.. #..... .#.... .#.... .#.... ......",
      "..##.. .###.. ..#... .#..#. #..#.. .###.. ####.. .#.... .#.... .#.... ......",
      "...... ...... ...... ...... ...... ...#.. ...... ..#... .#.... #..... ......",
      "...... ...... ...... ...... ...... ...#.. ...... ...... ...... ...... ......",
      "...... ...... ...... ...... ...... ###... ...... ...... ...... ...... ......",
     }},
};

// Turns the drawn rows into the font's bytes, placing each glyph by its character code. Codes
// below 32 and above 126 have no design and keep rows of zeros.
std::vector<uint8_t> MakeSmallFont() {
  // Has to hold at least 127 * 16 = 2032 bytes, because '~', code 126, is written up to byte 2031.
  std::vector<uint8_t> font(kSmallFontBytes, 0);
  for (const SmallBlock& block : kSmallBlocks) {
    // The last glyph has no blank after it, so the added 1 makes the length a multiple of 7: (83 +
    // 1) / 7 = 12 glyphs, and (76 + 1) / 7 = 11 in the last block.
    int count = static_cast<int>((std::strlen(block.rows[0]) + 1) / (kSmallColumns + 1));
    for (int i = 0; i < count; ++i) {
      // 'A', code 65, is glyph 9 of the block that starts at 56, so its bytes are 1040 ... 1055.
      uint8_t* glyph = font.data() + static_cast<size_t>(block.first + i) * kSmallGlyphBytes;
      for (int r = 0; r < kSmallDesignRows; ++r) {
        // Skips the glyphs to the left, seven characters each: 'A' is read from offset 63 of its
        // row strings.
        const char* row = block.rows[r] + i * (kSmallColumns + 1);
        uint8_t bits = 0;
        for (int k = 0; k < kSmallColumns; ++k) {
          // Columns add up by OR. The top stroke of 'A', ".##...", gives 0x20 | 0x10 = 0x30.
          if (row[k] == '#') bits |= kSmallColumnBits[k];
        }
        // Design row r goes to byte 3 + r, so that top stroke, design row 1, is stored in byte 4
        // of the glyph.
        glyph[kSmallFirstRow + r] = bits;
      }
    }
  }
  return font;
}

// ---------------------------------------------------------------------------
// Sample sheets: screens of 176 x 220 drawn with the game's own text code.
constexpr int kScreenWidth = 176;
// The text functions below are handed a pixel pointer and no size, so a screen has to keep the
// dimensions that they draw for.
constexpr int kScreenHeight = 220;
// Nothing paints the gap itself; the fill colour that Compose gives the sheet shows through it.
constexpr int kSheetGap = 4;
// 16-bit 565 colours: five bits of red on top, six of green, five of blue. Yellow is full red and
// green with no blue.
constexpr uint16_t kWhite = 0xFFFF, kYellow = 0xFFE0, kGreen = 0x07E0;

// One screen in the 16-bit format the text functions write to. The member initialiser gives each
// element of a vector of screens its own black buffer, so none needs setting up before it is
// painted.
struct Screen {
  std::vector<uint16_t> pixels = std::vector<uint16_t>(kScreenWidth * kScreenHeight, 0);
};

// A dark blue night or a mid-toned landscape of sky, hills and dithered
// grass, the two kinds of ground the game writes on.
void PaintBackground(Screen* screen, bool mid) {
  // Each pixel is overwritten, so the background has to be painted before the text goes on.
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      uint32_t rgb;
      if (!mid) {
        // y stops at 219 of 220, so the last row comes close to the lower colour without quite
        // reaching it.
        rgb = Mix(0x101830, 0x081008, y, kScreenHeight);
      } else {
        // 7 * x wraps at 50 about every seven columns, which makes a row of narrow teeth along the
        // horizon.
        int saw = (x * 7) % 50;
        // Folding saw at 25 turns the sawtooth into a triangle, and halving it keeps the hill line
        // within 120 ... 132. At x = 3 saw is 21, so the line is at 130; at x = 7 it is 49, folded
        // to 1, so 120. The line thus stays clear of 0 and 220, and neither divisor below can be
        // 0.
        int hill = 120 + (saw < 25 ? saw : 50 - saw) / 2;
        // Each column has two gradients that meet at its own hill line: sky from the top down to
        // it, ground from it to the foot of the screen.
        rgb = y < hill ? Mix(0x6890C0, 0xA8B8C8, y, hill) : Mix(0x70883C, 0x8C6C40, y - hill, kScreenHeight - hill);
        // True where x and y agree in their two lowest bits, which is one pixel in four, in
        // diagonals that repeat every 4 x 4. Those pixels lose an eighth of their brightness, in
        // the sky as well as on the ground.
        if (((x ^ y) & 3) == 0) rgb = Mix(rgb, 0x000000, 1, 8);
      }
      // The casts keep the low byte of each shifted value, so green and blue need no masks.
      screen->pixels[y * kScreenWidth + x] =
          Rgb565(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb));
    }
  }
}

// Several screens side by side in rows, with a dark grey gap between.
Picture Compose(const std::vector<Screen>& screens, int perRow) {
  // Rounds up, so a part-filled last row still gets its full height: 10 screens at 5 to a row make
  // 2 rows, and so would 7. At least one screen is needed; with none, rows is 0 and the height
  // below comes to -4.
  int rows = (static_cast<int>(screens.size()) + perRow - 1) / perRow;
  // There is one gap fewer than there are screens in each direction. Three across and two down
  // make 3 * 176 + 2 * 4 = 536 by 2 * 220 + 4 = 444.
  Picture sheet(perRow * kScreenWidth + (perRow - 1) * kSheetGap, rows * kScreenHeight + (rows - 1) * kSheetGap,
                0xFF303030u);
  for (size_t i = 0; i < screens.size(); ++i) {
    // Places run left to right, then down. With three to a row, screen 4 is the second of the
    // second row: left 180, top 224.
    int left = static_cast<int>(i % perRow) * (kScreenWidth + kSheetGap);
    int top = static_cast<int>(i / perRow) * (kScreenHeight + kSheetGap);
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        uint8_t r, g, b;
        // The sheet holds 32-bit pixels, so the 565 ones are widened here. The sheet therefore
        // shows the colours as rounded to 16 bits, not the ones first mixed.
        Expand565(screens[i].pixels[y * kScreenWidth + x], &r, &g, &b);
        sheet.At(left + x, top + y) = 0xFF000000u | (r << 16) | (g << 8) | b;
      }
    }
  }
  return sheet;
}

// A line of large-font text. w and h are the size each glyph is drawn at, x and y its place on the
// screen; the tables below give the size first.
struct ScaledLine {
  const char* text;
  int w, h, x, y;
};

// N is deduced from the array, so the tables need neither a count nor an end mark. A bare pointer
// would not compile here.
template <size_t N>
void DrawLines(Screen* screen, const ScaledLine (&lines)[N]) {
  for (const ScaledLine& line : lines) {
    // 16 x 20 is the font's natural size and goes through DrawBigText; other sizes go through the
    // scaler. One table can mix both, as the message screen's does.
    if (line.w == 16 && line.h == 20) {
      DrawBigText(line.text, line.x, line.y, screen->pixels.data());
    } else {
      DrawScaledText(line.text, line.w, line.h, line.x, line.y, screen->pixels.data());
    }
  }
}

// Every glyph at natural size, then the start-up and busy messages.
void DrawBigGlyphScreen(Screen* screen) {
  // Ten glyphs a row from x = 8 end at 168 of 176. The 45 characters make five rows, at y = 2, 24,
  // 46, 68 and 90, and end at 110, just above the first message at 116; a sixth row would run into
  // it.
  for (int i = 0; kLargeCharacters[i] != 0; ++i) {
    // DrawBigText takes a string, so each character is given a terminator of its own.
    char text[2] = {kLargeCharacters[i], 0};
    DrawBigText(text, 8 + 16 * (i % 10), 2 + 22 * (i / 10), screen->pixels.data());
  }
  static const ScaledLine kLines[] = {
      {"LOADING..", 16, 20, 16, 116},   {"THINKING..", 16, 20, 8, 140},
      {"GENERATING", 16, 20, 8, 166},   {"GRAPHICS..", 16, 20, 8, 191},
  };
  DrawLines(screen, kLines);
}

// The low-memory screen at its own places, and the battle's 11 x 13 texts.
void DrawBigMessageScreen(Screen* screen) {
  static const ScaledLine kLines[] = {
      {"NOT ENOUGH", 16, 20, 5, 10},  {"FREE", 16, 20, 53, 35},        {"MEMORY", 16, 20, 37, 60},
      {"VICTORY", 11, 13, 46, 90},    {"FOR", 11, 13, 70, 107},        {"BLUE", 11, 13, 64, 124},
      {"RED AND BLUE", 11, 13, 17, 144}, {"DRAW", 11, 13, 64, 161},    {"LOST 12", 11, 13, 50, 180},
      {"SAVING...", 11, 13, 38, 200},
  };
  DrawLines(screen, kLines);
}

// Titles and menus: main menu, screen titles, pause menu.
void DrawMenuScreen(Screen* screen) {
  // Three sizes, 11 x 13, 10 x 10 and 11 x 10, shrink the same strokes differently in width and
  // height, so a stroke that holds at one size can be judged at the others.
  static const ScaledLine kLines[] = {
      {"GAME SETTINGS", 11, 13, 11, 6},     {"MAP SELECTION", 11, 13, 11, 24},
      {"WEAPON SELECTION", 10, 10, 5, 44},  {"ARM YOUR TEAM", 11, 10, 21, 60},
      {"GAME PAUSED", 11, 13, 27, 78},      {"SOUND OFF", 11, 13, 38, 96},
      {"NEW GAME", 11, 13, 44, 115},        {"RESUME GAME", 11, 13, 27, 136},
      {"ABOUT", 11, 13, 58, 156},           {"EXIT", 11, 13, 64, 176},
      {"(0123456789)", 10, 10, 28, 198},
  };
  DrawLines(screen, kLines);
}

// Needs the finished font files, since it draws through the game's loader and text code and not
// from the designs above. A mistake in the packing of the picture therefore shows up here as well.
Picture DrawFontSample() {
  // Has to come before the drawing: the text functions take no font argument and draw with what
  // was loaded here. The names are the ones RegisterFonts files the fonts under.
  LoadFonts("font.tga", "antique.fnt");
  std::vector<Screen> screens(6);
  // Screens 0 ... 2 get the night and 3 ... 5 the landscape, painted first because the background
  // covers the whole screen.
  for (int i = 0; i < 6; ++i) PaintBackground(&screens[i], i >= 3);
  // Both halves draw the same three screens. With three to a row in Compose, each one ends up
  // directly above its twin on the other background.
  for (int half = 0; half < 2; ++half) {
    DrawBigGlyphScreen(&screens[3 * half]);
    DrawBigMessageScreen(&screens[3 * half + 1]);
    DrawMenuScreen(&screens[3 * half + 2]);
  }
  Picture sheet = Compose(screens, 3);
  // The sheet has its own copy of the pixels by now, so the fonts can go before it is returned.
  FreeFonts();
  return sheet;
}

// Black one pixel to the right first, then the colour: the game's way of
// writing labels on its screens.
void Label(Screen* screen, const char* text, int x, int y, uint16_t colour) {
  // This copy has to be drawn first: afterwards it would blacken the right-hand pixel of each
  // coloured stroke, because a stroke is two pixels wide and the copies are one apart.
  DrawSmallText(text, x + 1, y, 0, screen->pixels.data());
  DrawSmallText(text, x, y, colour, screen->pixels.data());
}

// Every small glyph, a pangram both ways, digits and the game's labels.
void DrawSmallGlyphScreen(Screen* screen, uint16_t colour) {
  // Room for 24 characters and the terminator.
  char line[25];
  // Four rows of 24 codes: 32 ... 55, 56 ... 79, 80 ... 103 and 104 ... 126. The test against 127
  // cuts the last row to 23, as code 127 has no design.
  for (int row = 0; row < 4; ++row) {
    int n = 0;
    for (int c = 32 + 24 * row; c < 32 + 24 * (row + 1) && c < 127; ++c) line[n++] = static_cast<char>(c);
    // The end is set from n because the last row is shorter: with a fixed end, the 'g' left over
    // from the row before would appear after '~'.
    line[n] = 0;
    DrawSmallText(line, 4, 2 + 16 * row, colour, screen->pixels.data());
  }
  static const char* const kLines[] = {
      "the quick brown fox jumps", "over the lazy dog.",       "THE QUICK BROWN FOX JUMPS",
      "OVER THE LAZY DOG!",        "0123456789 V1.0 (50%)",    "Money left        1500",
      "Play against Computer AI",  "Human Easy Normal Hard",   "Dravlens Wind Yes No Back",
      "Sound FX Off SFX Music Done",
  };
  // The last row of the table covers y = 50 ... 65, so the two overlap by two rows, but no ink
  // meets because a glyph's top three rows are blank. The same holds for the step of 15 below. Ten
  // lines end at 64 + 9 * 15 + 16 = 215 of 220.
  int y = 64;
  for (const char* text : kLines) {
    DrawSmallText(text, 4, y, colour, screen->pixels.data());
    y += 15;
  }
}

// The shop's and the battle panel's weapon names, the other screens' labels
// and words that lean on M, N, W, m, n and w, which touch their neighbours.
void DrawWordScreen(Screen* screen) {
  static const char* const kLines[] = {
      "Rocket Shot gun Grenade",     "Bouncer Suicide Zapper",    "Cluster X3  Cluster X12",
      "Ground BX3  Ground BX12",     "Lazer Teleport Nuke",       "Heat Seeker  IR Locker",
      "Weapon Cost Units LOCKED",    "Money left Clear Auto Buy", "Now Done Back Presents",
      "Computer Money Wind Music",   "Normal Human Medium Mine",  "Homing Minigun Swarm Mirv",
      "Napalm Worm Mortar Warhead",  "MIT licence (c) 2026 --help",
  };
  // Fourteen lines fill the screen: the last starts at 2 + 13 * 15 = 197 and ends at 213. A
  // fifteenth would run to 228, past the end of the pixel buffer's 220 rows.
  int y = 2;
  for (const char* text : kLines) {
    DrawSmallText(text, 4, y, kWhite, screen->pixels.data());
    y += 15;
  }
}

// The game settings screen's labels and values at their places.
void DrawSettingsScreen(Screen* screen) {
  DrawScaledText("GAME SETTINGS", 11, 13, 11, 6, screen->pixels.data());
  static const struct {
    const char* text;
    int x, y;
  } kLabels[] = {
      {"Play against", 3, 31}, {"Computer AI", 3, 52}, {"Dravlens", 3, 72},
      {"Money", 3, 93},        {"Wind", 3, 113},       {"Sound FX", 3, 133},
  };
  // The labels get the black copy behind them, while the values that follow are drawn once,
  // without it.
  for (const auto& label : kLabels) Label(screen, label.text, label.x, label.y, kWhite);
  uint16_t* s = screen->pixels.data();
  DrawSmallText("Computer", 114, 31, kWhite, s);
  DrawSmallText("Normal", 122, 52, kWhite, s);
  DrawSmallText("2 on a team", 97, 72, kWhite, s);
  DrawSmallText("  5000", 126, 93, kWhite, s);
  DrawSmallText("Yes", 143, 113, kWhite, s);
  DrawSmallText("   Music", 114, 133, kWhite, s);
  // This line and the next hold values not chosen above, such as Human beside Computer or Off
  // beside Music, so that each wording is seen, and in the two other text colours.
  DrawSmallText("   Human  Easy  Hard", 3, 153, kYellow, s);
  DrawSmallText("     Off   SFX  No", 3, 170, kGreen, s);
  // The two button bars, 60 x 18 pixels, cover columns 14 ... 73 and 102 ... 161. Their first and
  // last rows, 197 and 214, get an edge colour; the sides do not. They are painted before the
  // captions, which they would otherwise cover.
  for (int x : {14, 102}) {
    for (int y = 197; y < 215; ++y) {
      for (int i = 0; i < 60; ++i) s[y * kScreenWidth + x + i] = (y == 197 || y == 214) ? 0x4208 : 0x3A4E;
    }
  }
  // The black copy, one row lower, comes first so that the white ones lie over it. The second
  // white copy is one column to the left of the first and is drawn over it in turn.
  DrawSmallText("Back", 32, 198, 0, s);
  DrawSmallText("Back", 32, 197, kWhite, s);
  DrawSmallText("Back", 31, 197, kWhite, s);
  // The same order as for the other button, but here the black copy is also one column to the
  // right of the nearer white one.
  DrawSmallText("Done", 120, 198, 0, s);
  DrawSmallText("Done", 119, 197, kWhite, s);
  DrawSmallText("Done", 118, 197, kWhite, s);
}

// Works like DrawFontSample, for the small font: load, paint and write ten screens, compose,
// release. LoadFonts brings in both fonts, and the settings screen needs the large one for its
// title.
Picture DrawSmallSample() {
  LoadFonts("font.tga", "antique.fnt");
  std::vector<Screen> screens(10);
  // One colour for each of the first three screens of a half, picked by i below.
  const uint16_t colours[3] = {kWhite, kYellow, kGreen};
  for (int half = 0; half < 2; ++half) {
    for (int i = 0; i < 5; ++i) {
      // Screens 0 ... 4 are the night half and 5 ... 9 the landscape half, in the same order.
      Screen* screen = &screens[5 * half + i];
      PaintBackground(screen, half == 1);
      // Screens 0 ... 2 show the glyphs, 3 the settings and 4 the words; the last two choose their
      // own colours.
      if (i < 3) {
        DrawSmallGlyphScreen(screen, colours[i]);
      } else if (i == 3) {
        DrawSettingsScreen(screen);
      } else {
        DrawWordScreen(screen);
      }
    }
  }
  // Five to a row puts the night half above the landscape half, on a sheet of 5 * 176 + 4 * 4 =
  // 896 by 444.
  Picture sheet = Compose(screens, 5);
  FreeFonts();
  return sheet;
}

}  // namespace

// Hands the registry the functions that make each entry, not finished data. The two font names
// must stay the same as those the sample functions pass to LoadFonts, or the samples would ask for
// entries that do not exist.
void RegisterFonts(ContentRegistry* registry) {
  // The keyed format goes with the way DrawLargeFont leaves its picture: a glyph's surroundings
  // stay at 0 with no alpha, while outline and face are opaque.
  PictureFormat largeFormat;
  largeFormat.key = kLargeFontKey;
  largeFormat.keyed = true;
  largeFormat.dither = false;
  AddPicture(registry, "dravlen1", "font.tga", largeFormat, DrawLargeFont);
  // The small font goes in as raw bytes, because it is a table of bit rows indexed by character
  // code and not a picture.
  AddBytes(registry, "dravlen1", "antique.fnt", MakeSmallFont);
  AddPreview(registry, "font-sample", DrawFontSample);
  AddPreview(registry, "small-sample", DrawSmallSample);
}
