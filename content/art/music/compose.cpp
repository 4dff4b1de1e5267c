/*
 * Composes four-channel tunes by rule and encodes them as MOD bytes. Sections come first: they
 * write one chord for each row, and the melody, pad, arpeggio and bass writers look their chords
 * up there without a bounds check. Those writers, the echo and the drums append notes to the score
 * of a channel, so an echo must follow the part it copies, and drums need their instruments added
 * beforehand. FinishTune then lays the score on a grid of cells, fits speed, tempo and break
 * effects into the gaps, and stores equal patterns once. Composing errors wait in the tune's error
 * text until FinishTune reports them and returns no bytes.
 */
#include "art/music/compose.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

// Semitones above the tonic. ParseChord indexes a scale by degree 0 to 6, so a scale needs seven
// steps.
const std::vector<int> kMajorScale = {0, 2, 4, 5, 7, 9, 11};
const std::vector<int> kMinorScale = {0, 2, 3, 5, 7, 8, 10};
const std::vector<int> kDorianScale = {0, 2, 3, 5, 7, 9, 10};

namespace {
constexpr double kPi = 3.14159265358979323846;

// Pitch class 0 to 11. The remainder of a negative number is negative in C++, hence the second
// step: -5 gives -5, then 7.
int Pc(int pitch) { return ((pitch % 12) + 12) % 12; }

// Root and third are enough, because ChordTones gives every chord the same fifth, 7 semitones up.
bool SameChord(const Chord& a, const Chord& b) { return a.root == b.root && a.third == b.third; }

// A third of 0 marks a bare fifth, which has two tones. Root 9 with a minor third gives 9, 0 and
// 4.
std::vector<int> ChordTones(const Chord& chord) {
  if (chord.third == 0) return {chord.root, Pc(chord.root + 7)};
  return {chord.root, Pc(chord.root + chord.third), Pc(chord.root + 7)};
}

bool Contains(const std::vector<int>& set, int pc) { return std::find(set.begin(), set.end(), pc) != set.end(); }

// Counts the tones whose upper neighbour is also in the set, across the octave too; a major scale
// has 2. ChordScale uses it to choose the smoother of two bent scales.
int SemitonePairs(const std::vector<int>& set) {
  int pairs = 0;
  for (int a : set) pairs += Contains(set, Pc(a + 1));
  return pairs;
}

// The key's seven tones bent to hold the chord's: over E major in A minor the
// melody uses G sharp, over a flat seventh in major the lowered seventh.
std::vector<int> ChordScale(const Tune& tune, const Chord& chord) {
  std::vector<int> set;
  for (int step : tune.scale) set.push_back(Pc(tune.tonic + step));
  std::vector<int> tones = ChordTones(chord);
  for (int tone : tones) {
    // A missing chord tone replaces a neighbour rather than joining the set, so the scale keeps
    // seven tones. If neither neighbour can give way, the scale stays as it was.
    if (Contains(set, tone)) continue;
    std::vector<int> best;
    for (int side : {-1, 1}) {
      int neighbour = Pc(tone + side);
      if (!Contains(set, neighbour) || Contains(tones, neighbour)) continue;
      std::vector<int> trial = set;
      *std::find(trial.begin(), trial.end(), neighbour) = tone;
      // Fewer semitone pairs win; on a tie the upper neighbour gives way unless it is the tonic.
      // For E major in A minor, tone 8 could replace 7 or 9, with 3 pairs either way; 9 is the
      // tonic, so 7 goes.
      bool better = best.empty() || SemitonePairs(trial) < SemitonePairs(best) ||
                    (SemitonePairs(trial) == SemitonePairs(best) && neighbour != tune.tonic);
      if (better) best = trial;
    }
    if (!best.empty()) set = best;
  }
  return set;
}

// "bVII", "iv", "V5": the chord on that degree of the key.
Chord ParseChord(Tune* tune, const std::string& text) {
  static const char* const kNumerals[] = {"VII", "VI", "V", "IV", "III", "II", "I"};
  static const int kDegrees[] = {6, 5, 4, 3, 2, 1, 0};
  size_t at = 0;
  int shift = 0;
  if (at < text.size() && (text[at] == 'b' || text[at] == '#')) shift = text[at++] == 'b' ? -1 : 1;
  std::string numeral;
  while (at < text.size() && std::strchr("IViv", text[at])) numeral += text[at++];
  bool minor = !numeral.empty() && std::islower(static_cast<unsigned char>(numeral[0]));
  std::string upper = numeral;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  int degree = -1;
  for (int i = 0; i < 7; ++i) {
    if (upper == kNumerals[i]) degree = kDegrees[i];
  }
  Chord chord;
  if (degree < 0) {
    tune->error = "no chord \"" + text + "\"";
    return chord;
  }
  chord.root = Pc(tune->tonic + tune->scale[degree] + shift);
  chord.third = text.substr(at) == "5" ? 0 : minor ? 3 : 4;
  return chord;
}

// Empty words are dropped, so doubled or trailing separators do no harm, and an empty text gives
// an empty list.
std::vector<std::string> Words(const char* text, char separator) {
  std::vector<std::string> words;
  std::string word;
  for (const char* c = text;; ++c) {
    if (*c == separator || *c == 0) {
      if (!word.empty()) words.push_back(word);
      word.clear();
      if (*c == 0) break;
    } else {
      word += *c;
    }
  }
  return words;
}

// The pitch of this class nearest above `low`.
int PitchAbove(int pc, int low) { return low + Pc(pc - low); }

// Notes are appended in whatever order the writers run; RenderChannel sorts and checks them later.
// A volume of -1 writes no volume effect, leaving the instrument's own loudness.
void AddNote(Tune* tune, int channel, int row, int length, int pitch, int instrument, int volume = -1) {
  ScoreNote note;
  note.row = row;
  note.length = length;
  note.pitch = pitch;
  note.instrument = instrument;
  note.volume = volume;
  tune->score[channel].push_back(note);
}

// ---- melody -----------------------------------------------------------------
struct Unit {
  int row = 0;  // absolute
  std::vector<BarRhythm> bars;
  int from = 0, to = 0;  // the contour, in MIDI
  int endPc = -1;        // the closing note's class, if the chord holds it
  int startPitch = 0;
  uint32_t seed = 0;
};

// What a move between two melody notes costs: repeats and wide leaps are
// rare, steps and thirds common.
double MoveCost(int from, int to, bool strong) {
  int d = std::abs(to - from);
  if (d == 0) return 4.0;
  if (d <= 2) return strong ? 0.6 : 0.0;
  if (d <= 5) return strong ? 0.0 : 1.5;
  if (d <= 7) return 1.8;
  return 6.0;
}

// `left`: how many strong notes follow in the unit; the closing one lands on
// the unit's end, the one before it somewhere else, so that it resolves.
int ChooseStrong(const Tune& tune, const MelodyStyle& style, int row, int target, int prev, int before, int left,
                 const Unit& unit, MusicRng* rng) {
  std::vector<int> tones = ChordTones(tune.chordAtRow[row]);
  bool closeOnPc = left == 0 && unit.endPc >= 0 && Contains(tones, unit.endPc);
  double bestCost = 1e9;
  // Stays the answer when the style's range holds no allowed tone.
  int best = prev;
  for (int p = style.low; p <= style.high; ++p) {
    if (!Contains(tones, Pc(p))) continue;
    if (closeOnPc && Pc(p) != unit.endPc) continue;
    // Distance from the contour is weighed against the move. With target and previous note both 64
    // over C major, staying costs 4.0 but 67 costs 0.8 * 3 = 2.4, so the line moves on even though
    // it was on target, unless the random share tips it.
    double cost = 0.8 * std::abs(p - target) + rng->Unit() * 2.0;
    cost += style.arpeggiated ? (p == prev ? 4.0 : p == before ? 2.5 : 0.0) : MoveCost(prev, p, true);
    if (left == 1 && Pc(p) == unit.endPc) cost += 3.0;
    if (cost < bestCost) bestCost = cost, best = p;
  }
  return best;
}

// `before`: the note ahead of prev; going straight back to it makes trills.
int ChooseWeak(const Tune& tune, const MelodyStyle& style, int row, double line, int prev, int before, int next,
               MusicRng* rng) {
  std::vector<int> set = ChordScale(tune, tune.chordAtRow[row]);
  double bestCost = 1e9;
  int best = prev;
  for (int p = style.low; p <= style.high; ++p) {
    // A weak note stays within 5 semitones of the one before; if no scale tone in range qualifies,
    // the previous pitch is repeated.
    if (!Contains(set, Pc(p)) || std::abs(p - prev) > 5) continue;
    double cost = std::fabs(p - line) + MoveCost(prev, p, false) + rng->Unit() * 1.2;
    // Reaching the next strong note early would weaken its arrival, so that pitch costs extra.
    cost += (p == next ? 1.5 : 0.0) + (p == before ? 1.2 : 0.0);
    if (cost < bestCost) bestCost = cost, best = p;
  }
  return best;
}

// Strong notes (on the beat, long, or where the chord changes) are chord tones
// along the contour; the notes between step from one toward the next.
int ComposeUnit(Tune* tune, int channel, const MelodyStyle& style, const Unit& unit) {
  // Each unit draws from its own seed, so an idea that returns with the same start pitch over the
  // same chords comes out note for note the same.
  MusicRng rng(unit.seed);
  const Meter& meter = tune->meter;
  std::vector<Onset> onsets;
  for (size_t b = 0; b < unit.bars.size(); ++b) {
    const int barRow = unit.row + static_cast<int>(b) * meter.rowsPerBar;
    for (const Onset& o : unit.bars[b]) onsets.push_back({barRow + o.row, o.length});
  }
  if (onsets.empty()) return unit.startPitch;
  const int rows = static_cast<int>(unit.bars.size()) * meter.rowsPerBar;
  std::vector<bool> strong(onsets.size());
  for (size_t i = 0; i < onsets.size(); ++i) {
    int r = onsets[i].row;
    bool onBeat = (r - unit.row) % meter.rowsPerBeat == 0;
    bool change = r > 0 && !SameChord(tune->chordAtRow[r], tune->chordAtRow[r - 1]);
    // The first and last onsets are strong in any case, so each weak note lies between two strong
    // ones and has both ends to step between.
    strong[i] = i == 0 || i + 1 == onsets.size() || onBeat || change || onsets[i].length >= meter.rowsPerBeat ||
                style.arpeggiated;
  }
  std::vector<int> strongLeft(onsets.size(), 0);
  // Counts the strong notes after each onset, from the back: strong, weak, strong, strong gives 2,
  // 2, 1, 0. ChooseStrong needs 0 to know the closing note and 1 for the one before it.
  for (int i = static_cast<int>(onsets.size()) - 2, count = 0; i >= 0; --i) {
    count += strong[i + 1];
    strongLeft[i] = count;
  }
  std::vector<int> pitch(onsets.size(), unit.startPitch);
  int prev = unit.startPitch, before = -1;
  for (size_t i = 0; i < onsets.size(); ++i) {
    if (!strong[i]) continue;
    double t = (onsets[i].row - unit.row) / double(rows);
    // A straight line from start to end, raised by an arch of 3 semitones at the middle: from 72
    // to 76, halfway, the target is 74 + 3 = 77.
    int target = static_cast<int>(std::lround(unit.from + (unit.to - unit.from) * t + 3.0 * std::sin(kPi * t)));
    pitch[i] = ChooseStrong(*tune, style, onsets[i].row, target, prev, before, strongLeft[i], unit, &rng);
    before = prev;
    prev = pitch[i];
  }
  // Needs the strong pitches on both sides, so it runs only after the first pass has set them all.
  // Weak notes go left to right, each starting from the pitch just chosen.
  for (size_t i = 0; i < onsets.size(); ++i) {
    if (!strong[i]) continue;
    size_t j = i + 1;
    while (j < onsets.size() && !strong[j]) ++j;
    if (j >= onsets.size()) break;
    for (size_t k = i + 1; k < j; ++k) {
      double line = pitch[i] + (pitch[j] - pitch[i]) * double(k - i) / double(j - i);
      int twoBack = k >= 2 ? pitch[k - 2] : -1;
      pitch[k] = ChooseWeak(*tune, style, onsets[k].row, line, pitch[k - 1], twoBack, pitch[j], &rng);
    }
  }
  for (size_t i = 0; i < onsets.size(); ++i) {
    AddNote(tune, channel, onsets[i].row, onsets[i].length, pitch[i], style.instrument);
    tune->score[channel].back().vibrato = style.vibrato;
  }
  return pitch.back();
}

// ---- bass -------------------------------------------------------------------
constexpr int kThird = 100;     // the chord's third
constexpr int kApproach = 200;  // a step into the next chord's root

struct BassHit {
  int row;
  int interval;
  int length;
};

// Row, interval above the root and length of each note in one bar. The patterns are fixed to a bar
// of 16 rows, except Gallop, which fills 12, and Long, which follows the meter: 16 rows give 12 of
// root and 4 of fifth. A style must therefore suit the meter, or its notes spill into the next
// bar.
std::vector<BassHit> BassBar(BassStyle style, const Meter& meter, MusicRng* rng) {
  switch (style) {
    case BassStyle::Eighths:
      return {{0, 0, 2}, {2, 0, 2}, {4, 0, 2}, {6, 0, 2}, {8, 0, 2}, {10, 0, 2}, {12, 7, 2}, {14, kApproach, 2}};
    case BassStyle::Octaves:
      return {{0, 0, 2}, {2, 12, 2}, {4, 0, 2}, {6, 12, 2}, {8, 0, 2}, {10, 12, 2}, {12, 0, 2}, {14, kApproach, 2}};
    case BassStyle::March:
      return {{0, 0, 3}, {4, -5, 2}, {8, 0, 3}, {12, rng->Chance(50) ? -5 : kApproach, 2}};
    case BassStyle::Walk:
      return {{0, 0, 4}, {4, rng->Chance(50) ? kThird : 7, 4}, {8, rng->Chance(50) ? 7 : 12, 4}, {12, kApproach, 4}};
    case BassStyle::Funk:
      if (rng->Chance(50)) return {{0, 0, 2}, {3, 0, 1}, {6, 12, 2}, {8, 0, 1}, {10, 10, 2}, {12, 12, 1}, {14, 7, 2}};
      return {{0, 0, 3}, {3, 12, 1}, {4, 0, 1}, {7, 0, 2}, {10, 7, 1}, {11, 10, 2}, {14, kApproach, 2}};
    case BassStyle::Gallop:
      return {{0, 0, 4}, {4, 0, 2}, {6, 7, 4}, {10, kApproach, 2}};
    case BassStyle::Long:
      break;
  }
  return {{0, 0, meter.rowsPerBar / 2 + meter.rowsPerBar / 4}, {meter.rowsPerBar * 3 / 4, 7, meter.rowsPerBar / 4}};
}

int BassPitch(const Tune& tune, int interval, int row, int nextRow, int low, int prevPitch) {
  const Chord& chord = tune.chordAtRow[row];
  int root = PitchAbove(chord.root, low);
  if (interval == kThird) return root + (chord.third ? chord.third : 7);
  if (interval != kApproach) return root + interval;
  // At the end of the tune there is no next row, so the last one is read instead. Where the chord
  // does not change, an approach becomes the fifth.
  const Chord& next = tune.chordAtRow[std::min(nextRow, tune.Rows() - 1)];
  if (SameChord(next, chord)) return root + 7;
  int target = PitchAbove(next.root, low);
  // From above or below, whichever is nearer to where the line is now; a
  // scale step where there is one, else a semitone.
  std::vector<int> set = ChordScale(tune, next);
  // With the next root at 45 (A minor in C major) and the line at 40, the approach comes from
  // below: 44 is not in the scale, 43 is, so 43 leads into 45.
  int side = prevPitch > target ? 1 : -1;
  for (int step = 1; step <= 2; ++step) {
    if (Contains(set, Pc(target + side * step))) return target + side * step;
  }
  return target + side;
}
}  // namespace

// Numbers start at 1, since 0 means no instrument in pads, drum kits and notes.
int AddInstrument(Tune* tune, const TuneInstrument& instrument) {
  tune->instruments.push_back(instrument);
  return static_cast<int>(tune->instruments.size());
}

Span AddSection(Tune* tune, int bars, const char* progression) {
  std::vector<std::string> words = Words(progression, ' ');
  // The start row is read before the section's rows are appended, so the span begins at the first
  // new one.
  Span span{tune->Rows(), bars * tune->meter.rowsPerBar};
  if (words.empty()) {
    tune->error = "a section without chords";
    return span;
  }
  for (int bar = 0; bar < bars; ++bar) {
    // The words repeat when there are fewer than bars, and a word such as "i-V" splits its bar
    // evenly: of 16 rows, 0 to 7 take the first chord and 8 to 15 the second.
    std::vector<std::string> halves = Words(words[bar % words.size()].c_str(), '-');
    for (int r = 0; r < tune->meter.rowsPerBar; ++r) {
      size_t half = r * static_cast<int>(halves.size()) / tune->meter.rowsPerBar;
      tune->chordAtRow.push_back(ParseChord(tune, halves[half]));
    }
  }
  return span;
}

Span Bars(const Tune& tune, const Span& span, int firstBar, int count) {
  return {span.row + firstBar * tune.meter.rowsPerBar, count * tune.meter.rowsPerBar};
}

// Works in blocks of eight bars made of two-bar units: idea, reply, idea, closing. A shorter last
// block of four bars is idea and closing, one of two is the closing alone; those lengths are
// filled exactly. All choices come from one generator, so adding or moving a draw changes what
// follows. The style needs at least one rhythm to pick from.
void Melody(Tune* tune, const Span& span, const MelodyStyle& style, uint32_t seed, int channel) {
  MusicRng rng(seed);
  const int rowsPerBar = tune->meter.rowsPerBar;
  const int bars = span.rows / rowsPerBar;
  auto pick = [&]() { return style.rhythms[rng.Below(static_cast<int>(style.rhythms.size()))]; };
  BarRhythm idea1 = pick(), idea2 = pick(), answer = pick(), close = pick();
  // Used directly as a pitch class, so the tonic must be from 0 to 11.
  const int tonicPc = tune->tonic;
  const int fifthPc = Pc(tune->tonic + 7);  // an open end before the next eight bars
  const int c = style.center;
  const int lift = style.leap;
  Unit idea{0, {idea1, idea2}, c, c + lift, -1, c, rng.Next()};
  int prev = c;
  for (int block = 0; block * 8 < bars; ++block) {
    int blockBar = block * 8;
    int blockBars = std::min(8, bars - blockBar);
    bool lastBlock = blockBar + blockBars >= bars;
    int endPc = lastBlock ? tonicPc : fifthPc;
    Unit closing{0, {close, style.cadence}, c + lift + 1, c - 2, endPc, 0, rng.Next()};
    Unit reply{0, {rng.Chance(50) ? idea1 : answer, pick()}, c + lift, c + 1, -1, 0, rng.Next()};
    std::vector<Unit> units;
    if (blockBars >= 8) units = {idea, reply, idea, closing};
    else if (blockBars >= 4) units = {idea, closing};
    else units = {closing};
    int bar = blockBar;
    for (Unit& unit : units) {
      unit.row = span.row + bar * rowsPerBar;
      // The idea starts from the centre each time so that it is recognised when it returns; other
      // units go on from the last pitch played.
      if (unit.seed != idea.seed) unit.startPitch = prev;
      prev = ComposeUnit(tune, channel, style, unit);
      bar += static_cast<int>(unit.bars.size());
    }
  }
}

// Only notes already on the source channel are copied. One whose delayed start falls past the span
// is dropped and a late one is cut: in a span of 64 rows, a note at 58 of length 8 with delay 3
// starts at 61 and keeps 3 rows.
void Echo(Tune* tune, const Span& span, int delay, int volume, int fromChannel, int toChannel) {
  // Collected first, because source and target may be the same channel, and appending during the
  // loop would invalidate it.
  std::vector<ScoreNote> copies;
  for (const ScoreNote& note : tune->score[fromChannel]) {
    if (note.row < span.row || note.row + delay >= span.row + span.rows) continue;
    ScoreNote copy = note;
    copy.row += delay;
    copy.length = std::min(copy.length, span.row + span.rows - copy.row);
    copy.volume = volume;
    copy.vibrato = false;
    copies.push_back(copy);
  }
  for (const ScoreNote& copy : copies) tune->score[toChannel].push_back(copy);
}

void Pads(Tune* tune, const Span& span, const PadSet& pads, const BarRhythm& hits) {
  const int rowsPerBar = tune->meter.rowsPerBar;
  for (int r = span.row; r < span.row + span.rows; ++r) {
    const Chord& chord = tune->chordAtRow[r];
    int length = 0;
    if (hits.empty()) {
      // The test for the span's first row comes first, so the row before it is not read, which
      // matters at row 0.
      bool strike = r == span.row || !SameChord(chord, tune->chordAtRow[r - 1]);
      if (!strike) continue;
      length = 1;
      while (r + length < span.row + span.rows && SameChord(chord, tune->chordAtRow[r + length])) ++length;
    } else {
      for (const Onset& hit : hits) {
        if (hit.row == r % rowsPerBar) length = hit.length;
      }
      if (!length) continue;
    }
    int instrument = chord.third == 4 ? pads.major : chord.third == 3 ? pads.minor : pads.power;
    // The major pad serves when a kit has no pad for the chord's kind.
    if (!instrument) instrument = pads.major;
    AddNote(tune, kHarmonyChannel, r, length, PitchAbove(chord.root, pads.low), instrument);
  }
}

void ArpChords(Tune* tune, const Span& span, int instrument, int low, const BarRhythm& hits, int volume) {
  const int rowsPerBar = tune->meter.rowsPerBar;
  for (int r = span.row; r < span.row + span.rows; ++r) {
    for (const Onset& hit : hits) {
      if (hit.row != r % rowsPerBar) continue;
      const Chord& chord = tune->chordAtRow[r];
      AddNote(tune, kHarmonyChannel, r, hit.length, PitchAbove(chord.root, low), instrument, volume);
      // Each nibble is an offset in semitones above the note: 0x47 plays root, major third and
      // fifth, 0x37 the minor chord, and 0x7C fifth and octave for a chord without a third.
      tune->score[kHarmonyChannel].back().arpeggio = chord.third == 4 ? 0x47 : chord.third == 3 ? 0x37 : 0x7C;
    }
  }
}

void BrokenChords(Tune* tune, const Span& span, int instrument, int low, const std::vector<int>& figure, int step,
                  int volume, int channel) {
  const int rowsPerBar = tune->meter.rowsPerBar;
  for (int r = span.row; r < span.row + span.rows; r += step) {
    const Chord& chord = tune->chordAtRow[r];
    // The figure restarts with each bar and repeats inside it: in a 16-row bar with step 2, a
    // figure of four entries plays twice. It must not be empty, and the step must be above 0.
    int k = figure[((r % rowsPerBar) / step) % figure.size()];
    // Chord tones upward: root, third, fifth, octave … (a bare fifth: root, fifth, octave …).
    const int steps[3] = {0, chord.third, 7};
    // Index 4 in a minor chord is 3 + 12 = 15, the third an octave up; index 3 in a bare fifth is
    // 7 + 12 = 19.
    int above = chord.third ? steps[k % 3] + 12 * (k / 3) : (k % 2) * 7 + 12 * (k / 2);
    int pitch = PitchAbove(chord.root, low) + above;
    AddNote(tune, channel, r, step, pitch, instrument, volume);
  }
}

void BassLine(Tune* tune, const Span& span, BassStyle style, int instrument, int low, uint32_t seed) {
  MusicRng rng(seed);
  const int rowsPerBar = tune->meter.rowsPerBar;
  // Starts in the middle of the octave above low, where the roots lie, so an early approach can
  // come from either side.
  int prev = low + 6;
  for (int bar = span.row; bar < span.row + span.rows; bar += rowsPerBar) {
    std::vector<BassHit> hits = BassBar(style, tune->meter, &rng);
    // A chord that changes inside the bar starts on its own root, struck
    // there if the pattern has no note of its own.
    for (int r = 1; r < rowsPerBar; ++r) {
      if (SameChord(tune->chordAtRow[bar + r], tune->chordAtRow[bar + r - 1])) continue;
      auto at = std::find_if(hits.begin(), hits.end(), [&](const BassHit& h) { return h.row >= r; });
      if (at != hits.end() && at->row == r) {
        at->interval = 0;
        continue;
      }
      // The new note lasts until the pattern's next one, and the note before it is cut where the
      // chord changes. Long in a 16-row bar with a change at row 8 becomes root for 8 rows, new
      // root for 4, then its fifth for 4.
      int end = at != hits.end() ? at->row : rowsPerBar;
      if (at != hits.begin()) (at - 1)->length = std::min((at - 1)->length, r - (at - 1)->row);
      hits.insert(at, BassHit{r, 0, end - r});
    }
    for (size_t i = 0; i < hits.size(); ++i) {
      int row = bar + hits[i].row;
      int nextRow = i + 1 < hits.size() ? bar + hits[i + 1].row : bar + rowsPerBar;
      int pitch = BassPitch(*tune, hits[i].interval, row, nextRow, low, prev);
      AddNote(tune, kBassChannel, row, hits[i].length, pitch, instrument);
      prev = pitch;
    }
  }
}

void Drums(Tune* tune, const Span& span, const DrumKit& kit, const char* pattern, const char* fill, bool crash) {
  const int rowsPerBar = tune->meter.rowsPerBar;
  const int length = static_cast<int>(std::strlen(pattern));
  const int bars = span.rows / rowsPerBar;
  // The pattern may span several bars but only whole ones, and a fill is exactly one bar, so both
  // stay in step with the bar lines.
  if (length == 0 || length % rowsPerBar || (fill && static_cast<int>(std::strlen(fill)) != rowsPerBar)) {
    tune->error = std::string("drum pattern \"") + pattern + "\" is not whole bars";
    return;
  }
  for (int i = 0; i < span.rows; ++i) {
    int bar = i / rowsPerBar;
    // The fill replaces every fourth bar and the last one: in six bars, the fourth and the sixth.
    bool filled = fill && ((bar + 1) % 4 == 0 || bar + 1 == bars);
    char hit = filled ? fill[i % rowsPerBar] : pattern[i % length];
    if (crash && i == 0) hit = 'C';
    // Let the crash ring for its first beat.
    if (crash && i > 0 && i < tune->meter.rowsPerBeat && std::strchr("HhO", hit)) hit = '.';
    int instrument = 0, note = 0, volume = -1;
    const TuneInstrument* kind = nullptr;
    // Looks up the home note, so the kit's instruments must already be in the tune. Toms are tuned
    // from that note by the offsets below.
    auto use = [&](int number) {
      instrument = number;
      kind = number ? &tune->instruments[number - 1] : nullptr;
      note = kind ? kind->homeNote : 0;
    };
    switch (hit) {
      case 'K': use(kit.kick); break;
      case 'S': use(kit.snare); break;
      case 's': use(kit.snare), volume = 20; break;
      case 'H': use(kit.hat); break;
      case 'h': use(kit.hat), volume = 16; break;
      case 'O': use(kit.openHat); break;
      case 'C': use(kit.crash ? kit.crash : kit.openHat); break;
      case 'T': use(kit.tom), note += 7; break;
      case 'M': use(kit.tom), note += 3; break;
      case 'L': use(kit.tom), note -= 2; break;
      default: break;
    }
    // Length 0 means no cut: the drum rings until the next hit on the channel. A kit piece
    // numbered 0 is left silent.
    if (instrument) AddNote(tune, kDrumChannel, span.row + i, 0, note, instrument, volume);
  }
}

// ---- the module ---------------------------------------------------------------
namespace {
struct Cell {
  int note = kModNoNote;
  int instrument = 0;
  int effect = 0;
  int parameter = 0;
  // Both must be 0, since in the MOD format effect 0 with a parameter is an arpeggio.
  bool EffectFree() const { return effect == 0 && parameter == 0; }
};
using Grid = std::vector<std::array<Cell, kModChannels>>;

int Fail(const Tune& tune, const std::string& message) {
  std::fprintf(stderr, "music \"%s\": %s\n", tune.title.c_str(), message.c_str());
  return 0;
}

// The player moves 1/64 of a vibrato cycle per tick for each step of speed,
// and swings the period by depth * 2 at most.
int VibratoParameter(const Tune& tune, int note) {
  const double ticksPerSecond = tune.tempo * 0.4;
  int speed = std::clamp(static_cast<int>(std::lround(5.0 * 64 / ticksPerSecond)), 1, 15);
  int depth = std::clamp(static_cast<int>(std::lround(ModPeriod(note) * 0.006)), 1, 15);
  return speed << 4 | depth;
}

int RenderChannel(const Tune& tune, int channel, Grid* grid) {
  std::vector<ScoreNote> notes = tune.score[channel];
  // The cut and overlap rules below look only at the following note, so the copy must be in row
  // order.
  std::stable_sort(notes.begin(), notes.end(), [](const ScoreNote& a, const ScoreNote& b) { return a.row < b.row; });
  const int rows = tune.Rows();
  for (size_t i = 0; i < notes.size(); ++i) {
    const ScoreNote& n = notes[i];
    if (n.row < 0 || n.row >= rows) return Fail(tune, "a note outside the song");
    if (i + 1 < notes.size() && notes[i + 1].row == n.row) return Fail(tune, "two notes at once on a channel");
    if (n.instrument < 1 || n.instrument > static_cast<int>(tune.instruments.size()))
      return Fail(tune, "a note without an instrument");
    const TuneInstrument& instrument = tune.instruments[n.instrument - 1];
    // Index 12 in the period table is C2: with midiAtC2 at 60, MIDI 64 becomes 16. An unpitched
    // instrument's pitch is already an index.
    int note = instrument.pitched ? n.pitch - instrument.midiAtC2 + 12 : n.pitch;
    if (ModPeriod(note) == 0)
      return Fail(tune, instrument.mod.name + " beyond the period table: MIDI " + std::to_string(n.pitch));
    int next = i + 1 < notes.size() ? notes[i + 1].row : rows;
    // A note ends at the next one at the latest. With length 8 and the next at 6 rows on, it
    // simply gives way; with length 4, the last step writes a volume of 0 at row 4.
    int end = n.length > 0 ? std::min(n.row + n.length, next) : n.row;
    Cell& cell = (*grid)[n.row][channel];
    cell.note = note;
    cell.instrument = n.instrument;
    if (n.volume >= 0) cell.effect = kModSetVolume, cell.parameter = n.volume;
    for (int r = n.row; r < end && n.arpeggio; ++r) {
      Cell& held = (*grid)[r][channel];
      if (held.EffectFree()) held.effect = kModArpeggio, held.parameter = n.arpeggio;
    }
    // Vibrato sets in two rows after the attack and overwrites an arpeggio there.
    for (int r = n.row + 2; r < end && n.vibrato; ++r) {
      (*grid)[r][channel].effect = kModVibrato;
      (*grid)[r][channel].parameter = VibratoParameter(tune, note);
    }
    if (n.length > 0 && end < next && end < rows) {
      (*grid)[end][channel].effect = kModSetVolume;  // the rest after it
      (*grid)[end][channel].parameter = 0;
    }
  }
  return 1;
}

// Speed, tempo and breaks go wherever a channel has no effect of its own; a
// lead's vibrato gives way if it must.
int PutEffect(const Tune& tune, Grid* grid, int row, int effect, int parameter) {
  // Drums are tried first and the lead last, so the melody's effects are disturbed least.
  for (int channel : {kDrumChannel, kBassChannel, kHarmonyChannel, kLeadChannel}) {
    Cell& cell = (*grid)[row][channel];
    if (cell.EffectFree()) return cell.effect = effect, cell.parameter = parameter, 1;
  }
  Cell& lead = (*grid)[row][kLeadChannel];
  if (lead.effect == kModVibrato) return lead.effect = effect, lead.parameter = parameter, 1;
  return Fail(tune, "no room for a speed or break effect at row " + std::to_string(row));
}

// Swung eighths: the first half of each beat is held 7 ticks a row, the second 5.
int SpeedAt(const Tune& tune, int row) { return tune.swing ? ((row / 2) % 2 ? 5 : 7) : tune.speed; }
}  // namespace

std::vector<uint8_t> FinishTune(const Tune& tune) {
  const int rows = tune.Rows();
  const int patternRows = tune.meter.patternRows;
  if (!tune.error.empty() || rows == 0 || rows % patternRows) {
    Fail(tune, tune.error.empty() ? "the song is not whole patterns" : tune.error);
    return {};
  }
  Grid grid(rows);
  // All notes are laid down before the song's own effects, because PutEffect must see which cells
  // are taken.
  for (int channel = 0; channel < kModChannels; ++channel) {
    if (!RenderChannel(tune, channel, &grid)) return {};
  }
  // Tempo and speed share one effect number, told apart by size: below 32 is a speed. Speed 6 is
  // the player's default and needs no effect.
  int ok = PutEffect(tune, &grid, 0, kModSetSpeed, tune.tempo);
  if (!tune.swing && tune.speed != 6) ok &= PutEffect(tune, &grid, 0, kModSetSpeed, tune.speed);
  for (int r = 0; r < rows && tune.swing; r += 2) ok &= PutEffect(tune, &grid, r, kModSetSpeed, SpeedAt(tune, r));
  // Patterns shorter than the format's 64 rows are left by a break on their last row: with 48
  // rows, at rows 47 and 95. Parameter 0 starts the next one at its top.
  for (int r = patternRows - 1; r < rows && patternRows < kModRows; r += patternRows)
    ok &= PutEffect(tune, &grid, r, kModPatternBreak, 0);
  if (!ok) return {};

  ModSong song;
  song.title = tune.title;
  for (const TuneInstrument& instrument : tune.instruments) song.instruments.push_back(instrument.mod);
  std::vector<std::string> seen;
  for (int start = 0; start < rows; start += patternRows) {
    ModPattern pattern;
    std::string key;
    for (int r = 0; r < patternRows; ++r) {
      for (int channel = 0; channel < kModChannels; ++channel) {
        const Cell& cell = grid[start + r][channel];
        // The key lists every cell, empty ones too, so equal keys mean equal patterns.
        key += std::to_string(cell.note) + ',' + std::to_string(cell.instrument) + ',' + std::to_string(cell.effect) +
               ',' + std::to_string(cell.parameter) + ';';
        if (cell.note == kModNoNote && cell.instrument == 0 && cell.EffectFree()) continue;
        pattern.notes.push_back({channel, r, cell.note, cell.instrument, cell.effect, cell.parameter});
      }
    }
    auto found = std::find(seen.begin(), seen.end(), key);
    // Keys and patterns grow together, so a key's place is its pattern's number, and a new key
    // gets the number it is about to take. Sections A, B, A give the order 0, 1, 0 with two
    // patterns stored.
    song.order.push_back(static_cast<int>(found - seen.begin()));
    if (found == seen.end()) {
      seen.push_back(key);
      song.patterns.push_back(pattern);
    }
  }
  std::vector<uint8_t> bytes;
  std::string error;
  if (!EncodeMod(song, &bytes, &error)) {
    Fail(tune, error);
    return {};
  }
  return bytes;
}
