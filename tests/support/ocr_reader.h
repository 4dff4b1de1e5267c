// An independent reader for the game's pictures: a region of a shot
// magnified by a whole factor (nearest pixel, as the window magnifies),
// turned into dark ink on white paper with a white margin, written as a PNG
// and read by Debian's tesseract.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <png.h>

#include "png_read.h"
#include "run_process.h"

// A box of a picture, [x0, x1) x [y0, y1).
struct PictureBox {
  int x0, y0, x1, y1;
};

// How the reader sees a pixel: ink where its colour lies in one of the
// ranges, each channel between the low colour's and the high one's
// (0xRRGGBB); everything else is paper.
struct InkRange {
  unsigned low, high;
};
struct InkRule {
  std::vector<InkRange> ranges;
};

inline bool IsInk(const unsigned char* p, const InkRule& rule) {
  for (const InkRange& range : rule.ranges) {
    bool inside = true;
    for (int c = 0; c < 3; ++c) {
      const int shift = 16 - 8 * c;
      inside = inside && p[c] >= (range.low >> shift & 255) && p[c] <= (range.high >> shift & 255);
    }
    if (inside) return true;
  }
  return false;
}

// Ink the reader is shown: an ink pixel beside another one in its row. The
// game's strokes are at least two pixels wide, so a lone lit pixel is a
// star or a glint of the picture behind the words.
inline bool IsStroke(RgbImage& image, int x, int y, const InkRule& rule) {
  if (!IsInk(image.At(x, y), rule)) return false;
  return (x > 0 && IsInk(image.At(x - 1, y), rule)) || (x + 1 < image.width && IsInk(image.At(x + 1, y), rule));
}

// The box of `image` magnified `factor` times, black ink on white, with a
// white margin of `margin` magnified pixels all round; 1 when written.
inline bool WriteReadablePng(RgbImage& image, PictureBox box, int factor, int margin, const InkRule& rule,
                             const std::string& path) {
  if (box.x0 < 0 || box.y0 < 0 || box.x1 > image.width || box.y1 > image.height || box.x0 >= box.x1 ||
      box.y0 >= box.y1 || factor < 1 || margin < 0) {
    return false;
  }
  const int width = (box.x1 - box.x0) * factor + 2 * margin;
  const int height = (box.y1 - box.y0) * factor + 2 * margin;
  std::vector<unsigned char> grey(static_cast<size_t>(width) * height, 255);
  for (int y = box.y0; y < box.y1; ++y) {
    for (int x = box.x0; x < box.x1; ++x) {
      if (!IsStroke(image, x, y, rule)) continue;
      for (int dy = 0; dy < factor; ++dy) {
        unsigned char* row = &grey[static_cast<size_t>(margin + (y - box.y0) * factor + dy) * width];
        for (int dx = 0; dx < factor; ++dx) row[margin + (x - box.x0) * factor + dx] = 0;
      }
    }
  }
  png_image png = {};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(width);
  png.height = static_cast<png_uint_32>(height);
  png.format = PNG_FORMAT_GRAY;
  return png_image_write_to_file(&png, path.c_str(), 0, grey.data(), 0, nullptr) != 0;
}

// Whether the tesseract command is on this machine.
inline bool TesseractPresent() { return RunProcess({"tesseract", "--version"}).exitCode == 0; }

// What tesseract reads in the picture at `path`, page segmentation `psm`
// (6: one block of text, 7: one line), written beside it; empty if it fails.
inline std::string ReadText(const std::string& path, int psm) {
  const std::string base = path + ".read";
  ProcessResult run = RunProcess(
      {"tesseract", path, base, "--dpi", "300", "--psm", std::to_string(psm), "-l", "eng"}, "OMP_THREAD_LIMIT=1");
  if (run.exitCode != 0) return {};
  FILE* file = std::fopen((base + ".txt").c_str(), "rb");
  if (!file) return {};
  std::string text;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  std::fclose(file);
  return text;
}

// The words of `text`: runs of characters that are not blanks.
inline std::vector<std::string> WordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text + " ") {
    if (c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  return words;
}
