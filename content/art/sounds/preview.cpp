// The "sounds-check" sheet: every effect as the archive holds it, its
// waveform over a spectrogram, with its length and levels.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <string>

#include "art/sounds/effects.h"
#include "cairo_canvas.h"
#include "resources/archive.h"

namespace sfx {

namespace {
constexpr int kWidth = 790, kLabelWidth = 196, kPlotWidth = 586, kWaveHeight = 44, kSpectrumHeight = 40;
// A row takes 44 + 40 + 14 = 98 pixels: 2 of the 14 part the two plots, 12 part the rows.
constexpr int kRowHeight = kWaveHeight + kSpectrumHeight + 14, kTop = 34;
// Must be a power of two for Fft. At 11025 Hz a frame lasts 23 ms and a bin is 43 Hz wide.
constexpr int kFrame = 256;

// The samples of a WAV entry as -1 … 1 (8-bit unsigned or 16-bit signed).
std::vector<double> ReadEffect(const char* name) {
  std::vector<uint8_t> bytes(EntrySize(name));
  std::vector<double> out;
  // An entry too short for the header gives an empty vector, as a failed load does; DrawRow then
  // shows 0 ms and an empty plot.
  if (bytes.size() < 44 || !LoadEntry(name, bytes.data(), bytes.size())) return out;
  // The offsets are fixed, so the header must be the plain 44 bytes, with no further chunk before
  // the samples.
  const int bits = bytes[34];
  const uint32_t count = bytes[40] | bytes[41] << 8 | bytes[42] << 16 | static_cast<uint32_t>(bytes[43]) << 24;
  const size_t end = std::min<size_t>(bytes.size(), 44 + count);
  // A 16-bit sample needs its second byte in range too, so an odd byte at the end is left out.
  for (size_t i = 44; i + (bits == 16 ? 1 : 0) < end; i += bits / 8) {
    out.push_back(bits == 16 ? static_cast<int16_t>(bytes[i] | bytes[i + 1] << 8) / 32768.0 : (bytes[i] - 128) / 128.0);
  }
  return out;
}

// Radix-2 transform in place; the size must be a power of two. The result is not divided by n,
// which the callers can ignore because they use only ratios of its values.
void Fft(std::vector<std::complex<double>>* data) {
  const size_t n = data->size();
  // Bit-reversal order: j counts with its bits mirrored, so for n = 8, i = 1 pairs with j = 4 and
  // i = 3 with j = 6. Testing i < j swaps each pair once; a second swap would undo it.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap((*data)[i], (*data)[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> step = std::polar(1.0, -2 * kPi / static_cast<double>(len));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> w = 1;
      for (size_t k = 0; k < len / 2; ++k, w *= step) {
        const std::complex<double> a = (*data)[i + k], b = (*data)[i + k + len / 2] * w;
        (*data)[i + k] = a + b;
        (*data)[i + k + len / 2] = a - b;
      }
    }
  }
}

// Power in each of kFrame / 2 bins of a Hann window centred on `centre`.
std::vector<double> PowerAt(const std::vector<double>& s, long centre) {
  std::vector<std::complex<double>> frame(kFrame);
  for (int i = 0; i < kFrame; ++i) {
    const long at = centre - kFrame / 2 + i;
    const double window = 0.5 - 0.5 * std::cos(2 * kPi * i / kFrame);
    // Places outside the sound count as silence, so a window may hang over either end or lie
    // wholly past it.
    frame[i] = at >= 0 && at < static_cast<long>(s.size()) ? s[at] * window : 0.0;
  }
  Fft(&frame);
  std::vector<double> power(kFrame / 2);
  // The input is real, so the upper half of the transform only mirrors this one.
  for (int k = 0; k < kFrame / 2; ++k) power[k] = std::norm(frame[k]);
  return power;
}

// Black through violet, red and yellow to white, for 0 … 1.
uint32_t Heat(double v) {
  // Bins more than 60 dB down arrive as negative levels and turn black here.
  v = std::clamp(v, 0.0, 1.0);
  const double r = std::clamp(v * 2.2, 0.0, 1.0), g = std::clamp(v * 2.2 - 1.0, 0.0, 1.0);
  const double b = std::clamp(v < 0.35 ? v * 2.0 : (v > 0.8 ? (v - 0.8) * 5 : 0.7 - (v - 0.35) * 1.5), 0.0, 1.0);
  auto c = [](double x) { return static_cast<uint32_t>(std::lround(x * 255)); };
  return 0xFF000000u | c(r) << 16 | c(g) << 8 | c(b);
}

struct Measures {
  double seconds = 0, peak = 0, rms = 0, centroid = 0;
};

Measures Measure(const std::vector<double>& s) {
  Measures m;
  m.seconds = static_cast<double>(s.size()) / kOutRate;
  double sum = 0, weighted = 0, total = 0;
  for (double v : s) {
    m.peak = std::max(m.peak, std::abs(v));
    sum += v * v;
  }
  m.rms = s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
  // Windows step by half a frame, so that what one Hann window fades out the next fades in. The
  // centroid is the mean frequency weighted by magnitude over all of them, so loud stretches count
  // for more than the tail.
  for (long at = 0; at < static_cast<long>(s.size()); at += kFrame / 2) {
    const std::vector<double> power = PowerAt(s, at);
    for (int k = 0; k < kFrame / 2; ++k) {
      const double magnitude = std::sqrt(power[k]);
      weighted += magnitude * k * kOutRate / kFrame;
      total += magnitude;
    }
  }
  m.centroid = total > 0 ? weighted / total : 0;
  return m;
}

// Silence has no logarithm, so -99 stands for it; 0.5 gives -6.0.
double Db(double v) { return v > 0 ? 20 * std::log10(v) : -99; }

void Text(cairo_t* cr, double x, double y, double size, uint32_t colour, const std::string& text) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  SetColour(cr, colour);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text.c_str());
}

// Labels and waveform are drawn through Cairo, then the spectrogram is written straight into the
// surface's pixels. The measures cover the whole sound, though the plots stop at the end of their
// time span.
void DrawRow(CairoCanvas* canvas, int top, const char* name, const std::vector<double>& s) {
  cairo_t* cr = canvas->cr;
  const Measures m = Measure(s);
  char line[64];
  Text(cr, 8, top + 16, 14, 0xFFE070, name);
  std::snprintf(line, sizeof line, "%.0f ms", m.seconds * 1000);
  Text(cr, 8, top + 34, 11, 0xD0D0D0, line);
  std::snprintf(line, sizeof line, "peak %.1f dB  rms %.1f dB", Db(m.peak), Db(m.rms));
  Text(cr, 8, top + 50, 11, 0xD0D0D0, line);
  std::snprintf(line, sizeof line, "centroid %.0f Hz", m.centroid);
  Text(cr, 8, top + 66, 11, 0xD0D0D0, line);
  // Short sounds are shown over 0.3 s, the rest over 1.5 s.
  const double span = m.seconds <= 0.3 ? 0.3 : 1.5;
  std::snprintf(line, sizeof line, "%.1f s", span);
  Text(cr, kLabelWidth + kPlotWidth - 34, top + 12, 10, 0x80A0C0, line);
  const double x0 = kLabelWidth, middle = top + kWaveHeight / 2.0;
  SetColour(cr, 0x182028);
  cairo_rectangle(cr, x0, top, kPlotWidth, kWaveHeight);
  cairo_fill(cr);
  SetColour(cr, 0x405060);
  cairo_rectangle(cr, x0, middle, kPlotWidth, 1);
  cairo_fill(cr);
  // 5.6 samples to a column over 0.3 s, 28.2 over 1.5 s.
  const double perColumn = span * kOutRate / kPlotWidth;
  SetColour(cr, 0x60E0A0);
  for (int x = 0; x < kPlotWidth; ++x) {
    const size_t from = static_cast<size_t>(x * perColumn), to = static_cast<size_t>((x + 1) * perColumn);
    if (from >= s.size()) break;
    double low = 0, high = 0;
    // Reads one sample into the next column, so that neighbouring bars join up on steep slopes.
    for (size_t i = from; i < std::min(to + 1, s.size()); ++i) {
      low = std::min(low, s[i]);
      high = std::max(high, s[i]);
    }
    cairo_rectangle(cr, x0 + x, middle - high * kWaveHeight / 2, 1, std::max(1.0, (high - low) * kWaveHeight / 2));
    cairo_fill(cr);
  }
  // Spectrogram: 0 Hz at the bottom, 5.5 kHz at the top, 60 dB of range.
  const int specTop = top + kWaveHeight + 2;
  std::vector<std::vector<double>> columns;
  // The loudest bin must be known before any pixel is coloured, hence two passes. The tiny start
  // value keeps the division below defined for a silent sound.
  double loudest = 1e-12;
  for (int x = 0; x < kPlotWidth; ++x) {
    columns.push_back(PowerAt(s, static_cast<long>((x + 0.5) * perColumn)));
    for (double p : columns.back()) loudest = std::max(loudest, p);
  }
  // Cairo must finish its pending drawing before the pixels are touched directly, and be told
  // afterwards that they changed.
  cairo_surface_flush(canvas->surface);
  uint8_t* pixels = cairo_image_surface_get_data(canvas->surface);
  const int stride = cairo_image_surface_get_stride(canvas->surface);
  for (int x = 0; x < kPlotWidth; ++x) {
    for (int y = 0; y < kSpectrumHeight; ++y) {
      // 128 bins share 40 pixel rows, three or four to each: the bottom row takes bins 0 to 2, the
      // top one 124 to 127. The strongest bin is shown, so a thin line is not averaged away.
      const int bin0 = (kSpectrumHeight - 1 - y) * (kFrame / 2) / kSpectrumHeight;
      const int bin1 = (kSpectrumHeight - y) * (kFrame / 2) / kSpectrumHeight;
      double p = 0;
      for (int k = bin0; k < bin1; ++k) p = std::max(p, columns[x][k]);
      // The row's loudest bin gives 1 and one 60 dB below it gives 0; the added 1e-12 keeps the
      // logarithm finite.
      const double level = (10 * std::log10(p / loudest + 1e-12) + 60) / 60;
      // The stride is in bytes, so the row offset is added before the cast and the column after
      // it.
      uint32_t* pixel = reinterpret_cast<uint32_t*>(pixels + (specTop + y) * stride) + kLabelWidth + x;
      *pixel = Heat(level);  // opaque, so premultiplied is plain
    }
  }
  cairo_surface_mark_dirty(canvas->surface);
}
}  // namespace

Picture DrawSoundsCheck(const char* const* names, int count) {
  CairoCanvas canvas(kWidth, kTop + count * kRowHeight + 6);
  cairo_t* cr = canvas.cr;
  SetColour(cr, 0x0C1016);
  cairo_paint(cr);
  Text(cr, 8, 22, 16, 0xFFFFFF, "dravlen2 sound effects: 11025 Hz mono");
  Text(cr, kLabelWidth + 250, 22, 11, 0x80A0C0, "waveform; spectrogram 0 ... 5.5 kHz, 60 dB");
  for (int i = 0; i < count; ++i) DrawRow(&canvas, kTop + i * kRowHeight, names[i], ReadEffect(names[i]));
  return canvas.ToPicture();
}

}  // namespace sfx
