// The pictures and the settings file a map maker edits: a record's heights
// and materials as PNG pictures any paint program opens, read back at any
// size, and its tiles, sky and water tile as a few lines of text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "terrain/map_record.h"

// Pictures are read only from this many pixels on each side up to the most.
constexpr int kLeastPictureSide = 16;
constexpr int kMostPictureSide = 4096;
// `export` draws each coarse cell as this many pixels square, so that a
// picture is big enough to paint on and reads back exactly.
constexpr int kExportScale = 4;

// A picture as read: one value a pixel (a grey 0 ... 255) or three (RGB).
struct ReadPicture {
  int width = 0, height = 0;
  std::vector<float> grey;   // width * height, 0 ... 255
  std::vector<uint8_t> rgb;  // width * height * 3
};

// Reads the PNG at `path` (a regular file) as grey (colours by their
// luminance) or, with `colour`, as RGB. Empty on success, else one line
// saying what is wrong (unreadable, not a PNG, too small or too large).
std::string ReadPicturePng(const std::string& path, bool colour, ReadPicture* picture);

// The 64 x 64 coarse values of a grey picture: the area average of the
// pixels a cell covers along a side of 64 pixels or more, bilinear along a
// shorter side.
std::vector<double> ResampleToRecord(const ReadPicture& picture);

// The colour `export` paints material m (0 ... 4) with, and the material a
// colour stands for: the nearest of the five.
void MaterialColour(int m, uint8_t rgb[3]);
int NearestMaterial(const uint8_t rgb[3]);
// The record's materials from an RGB picture: each cell the material most of
// its pixels stand for (the lowest on a tie), the nearest pixel's when the
// picture is smaller than the record along a side.
void MaterialsFromPicture(const ReadPicture& picture, uint8_t materials[kRecordCells]);

// PNG bytes of a picture kExportScale times the record's size: the heights
// as greys, or the materials in their colours. Empty when libpng fails.
std::vector<uint8_t> HeightsPng(const MapRecord& record);
std::vector<uint8_t> MaterialsPng(const MapRecord& record);

// A record's sky, water tile and tile numbers as text, and read back from
// it into `record`: empty on success, else the line at fault and why.
std::string SettingsText(const MapRecord& record);
std::string ReadSettings(const std::string& text, MapRecord* record);

// The file at `path` replaced by `bytes` as a whole or not at all.
bool ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes);
// A regular file's bytes, at most `most`; false when it cannot be read.
bool ReadRegularFile(const std::string& path, size_t most, std::vector<uint8_t>* bytes);
