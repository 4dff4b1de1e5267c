// "dravlen2": the nine tunes. 0 plays in the menus, 1 … 6 in battles (one is
// drawn at random, so each has its own character and tempo and runs well over
// a minute before it comes round again), 7 and 8 are the short fanfares of a
// win for Red (or a draw) and for Blue. Four channels: lead, harmony, bass
// and drums.
#include <cstdio>

#include "art/modules.h"
#include "art/music/check.h"
#include "art/music/compose.h"
#include "registry.h"

namespace {
// ---- bar rhythms (row, length) -------------------------------------------------
const BarRhythm kQuarters = {{0, 4}, {4, 4}, {8, 4}, {12, 4}};
// In 4/4 a row is a sixteenth, so 4 rows are a quarter and 6 a dotted quarter. Onsets are in
// ascending order, do not overlap and end by row 16.
const BarRhythm kDotted = {{0, 6}, {6, 2}, {8, 4}, {12, 4}};
const BarRhythm kEighthsAndQuarters = {{0, 2}, {2, 2}, {4, 4}, {8, 2}, {10, 2}, {12, 4}};
const BarRhythm kLongShort = {{0, 4}, {4, 2}, {6, 2}, {8, 8}};
const BarRhythm kHalfQuarters = {{0, 8}, {8, 4}, {12, 4}};
// Three, three and two rows push against the beat in the first half; the second half lands
// squarely on it.
const BarRhythm kSyncopated = {{0, 3}, {3, 3}, {6, 2}, {8, 4}, {12, 4}};
const BarRhythm kPickup = {{0, 6}, {6, 2}, {8, 2}, {10, 2}, {12, 4}};
const BarRhythm kRunning = {{0, 2}, {2, 2}, {4, 2}, {6, 2}, {8, 4}, {12, 2}, {14, 2}};
// Nothing sounds on the first beat, so the phrase seems to answer what came before.
const BarRhythm kLateStart = {{4, 4}, {8, 2}, {10, 2}, {12, 4}};
// Cadences stop short of the bar line to let the phrase breathe: this one and kCadenceWhole end at
// row 14, kCadenceHalf at row 8.
const BarRhythm kCadenceLong = {{0, 4}, {4, 10}};
const BarRhythm kCadenceWhole = {{0, 14}};
const BarRhythm kCadenceHalf = {{0, 8}};

// The 3 and 1 pairs are a dotted eighth and a sixteenth, the skip of a march.
const BarRhythm kMarchDotted = {{0, 3}, {3, 1}, {4, 4}, {8, 3}, {11, 1}, {12, 4}};
const BarRhythm kMarchCall = {{0, 6}, {6, 2}, {8, 3}, {11, 1}, {12, 4}};
const BarRhythm kMarchSteps = {{0, 4}, {4, 4}, {8, 3}, {11, 1}, {12, 2}, {14, 2}};

// The note on row 6 is held over the middle of the bar at row 8, which gives the drive its push.
const BarRhythm kRockDrive = {{0, 2}, {2, 2}, {4, 2}, {6, 4}, {10, 2}, {12, 4}};
const BarRhythm kRockHold = {{0, 6}, {6, 6}, {12, 4}};
const BarRhythm kRockPush = {{0, 3}, {3, 3}, {6, 4}, {10, 2}, {12, 2}, {14, 2}};

// Most notes last one or two rows with gaps between them, so the line stays staccato. kSneakC also
// leaves the downbeat empty.
const BarRhythm kSneakA = {{0, 1}, {2, 1}, {3, 2}, {6, 2}, {10, 1}, {12, 2}};
const BarRhythm kSneakB = {{0, 2}, {3, 1}, {6, 1}, {7, 2}, {10, 2}, {14, 1}};
const BarRhythm kSneakC = {{2, 2}, {4, 1}, {6, 3}, {11, 1}, {12, 3}};
const BarRhythm kSneakClose = {{0, 2}, {3, 5}};

// 6/8: an eighth is two rows, a beat six.
const BarRhythm kJigGallop = {{0, 4}, {4, 2}, {6, 4}, {10, 2}};
const BarRhythm kJigBeats = {{0, 6}, {6, 6}};
const BarRhythm kJigRun = {{0, 2}, {2, 2}, {4, 2}, {6, 4}, {10, 2}};
const BarRhythm kJigCall = {{0, 6}, {6, 2}, {8, 2}, {10, 2}};
const BarRhythm kJigClose = {{0, 10}};

// Written straight; the swing comes from the tune's uneven row lengths, not from the onsets.
const BarRhythm kSwingA = {{0, 4}, {4, 2}, {6, 2}, {8, 6}, {14, 2}};
const BarRhythm kSwingB = {{2, 2}, {4, 4}, {8, 2}, {10, 2}, {12, 4}};
const BarRhythm kSwingC = {{0, 2}, {2, 2}, {4, 2}, {6, 6}, {12, 4}};

// Short repeated notes run into a long one, the shape of a bugle call.
const BarRhythm kFanfareCall = {{0, 2}, {2, 2}, {4, 8}, {12, 4}};
const BarRhythm kFanfareTurn = {{0, 4}, {4, 2}, {6, 2}, {8, 4}, {12, 4}};
const BarRhythm kFanfareRise = {{0, 3}, {3, 1}, {4, 3}, {7, 1}, {8, 8}};

// ---- the band -------------------------------------------------------------------
DrumKit AddDrums(Tune* tune, double punch, double snareTone, bool openHat, bool crash, bool tom) {
  // Drums that are not asked for keep the number 0, which AddInstrument never returns. Both hats
  // come from the same generator and differ in length and volume.
  DrumKit kit;
  kit.kick = AddInstrument(tune, Kick("kick", punch, 64));
  kit.snare = AddInstrument(tune, Snare("snare", snareTone, 0.18, 58));
  kit.hat = AddInstrument(tune, Hat("hat", 0.045, 40));
  if (openHat) kit.openHat = AddInstrument(tune, Hat("open hat", 0.22, 36));
  if (crash) kit.crash = AddInstrument(tune, Crash("crash", 44));
  if (tom) kit.tom = AddInstrument(tune, Tom("tom", 60));
  return kit;
}

PadSet AddPads(Tune* tune, int attack, double brightness, int volume, int low) {
  // The power chord stays 0 here: a tune with bare fifths such as "i5" adds its own, as ChaseTune
  // does. The attack is in samples, so 1536 lasts about 0.18 s at C-2 and less on higher notes.
  PadSet pads;
  pads.major = AddInstrument(tune, Pad("pad major", PadChord::Major, attack, brightness, volume));
  pads.minor = AddInstrument(tune, Pad("pad minor", PadChord::Minor, attack, brightness, volume));
  pads.low = low;
  return pads;
}

Tune NewTune(const char* title, int tonic, const std::vector<int>& scale, int tempo) {
  // Meter, speed and swing keep their defaults: 4/4, 6 ticks a row, straight. A tune that differs
  // sets them before its first section, since bars are laid out in rows.
  Tune tune;
  tune.title = title;
  tune.tonic = tonic;
  tune.scale = scale;
  tune.tempo = tempo;
  return tune;
}

// ---- 0: the menus: G major, 108, an easy-going tune over pads and bells ------------------
std::vector<uint8_t> MenuTune() {
  // Sections are appended in the order of the calls, so the code reads as the song does. The 4 + 8
  // + 8 + 8 + 4 = 32 bars last about 71 s at 108.
  Tune tune = NewTune("dravlens: hillside", 7, kMajorScale, 108);
  LeadShape shape;
  shape.duty = 0.25;
  shape.harmonics = 8;
  shape.attackBright = 1.6;
  shape.attackCycles = 12;
  shape.sustain = 0.8;
  int lead = AddInstrument(&tune, Lead("lead", shape, 64));
  int bell = AddInstrument(&tune, Bell("bell", 2.0, 1.4, 0.45, 56));
  PadSet pads = AddPads(&tune, 1536, 0.3, 56, 43);
  int bass = AddInstrument(&tune, Bass("bass", BassKind::Pluck, 64));
  DrumKit kit = AddDrums(&tune, 0.4, 0.6, true, false, false);

  // Filled in member order: instrument, low, high, center, rhythms, cadence, vibrato, leap.
  // arpeggiated is left out and stays false. Reordering MelodyStyle would silently change the
  // meaning of these lists.
  MelodyStyle tuneA{lead, 62, 79, 69, {kQuarters, kDotted, kEighthsAndQuarters, kLongShort}, kCadenceLong, true, 4};
  MelodyStyle tuneB = tuneA;
  // The middle section sits three semitones higher, and its phrases close with half a bar of rest.
  tuneB.center = 72;
  tuneB.rhythms = {kHalfQuarters, kSyncopated, kPickup, kRunning};
  tuneB.cadence = kCadenceHalf;
  // One character a row: 16 make a bar here, and a drum string of another length would drift
  // against the bars.
  const char* groove = "K.h.h.h.S.h.h.hK";
  const char* light = "K.......h.......";
  const char* fill = "K.h.S.h.S.SSS.S.";

  Span intro = AddSection(&tune, 4, "I V vi IV");
  Pads(&tune, intro, pads);
  // There is no melody yet, so the bells borrow the lead channel while the pads hold the harmony
  // one. Eight notes of two rows make the figure exactly a bar long.
  BrokenChords(&tune, intro, bell, 55, {0, 1, 2, 3, 2, 1, 2, 1}, 2, 32, kLeadChannel);
  BassLine(&tune, intro, BassStyle::Long, bass, 31, 1);
  // Drums enter for just two of the intro's four bars, so the groove of the next section comes as
  // a lift.
  Drums(&tune, Bars(tune, intro, 2, 2), kit, light);

  Span a = AddSection(&tune, 8, "I V vi IV I V IV-V I");
  Melody(&tune, a, tuneA, 100);
  Pads(&tune, a, pads);
  BassLine(&tune, a, BassStyle::Eighths, bass, 31, 2);
  Drums(&tune, a, kit, groove, fill, true);

  Span b = AddSection(&tune, 8, "vi IV I V vi IV ii V");
  Melody(&tune, b, tuneB, 200);
  // The bells take the harmony channel here, so this section has no pads: a channel sounds one
  // note at a time.
  BrokenChords(&tune, b, bell, 55, {0, 1, 2, 1}, 2);
  BassLine(&tune, b, BassStyle::Walk, bass, 31, 3);
  Drums(&tune, b, kit, "K.h.S.h.K.hKS.hO", fill, true);

  Span a2 = AddSection(&tune, 8, "I V vi IV I V IV-V I");
  // Same chords, length, style and seed as the first section, so the same melody comes back.
  // Changing one of the two calls alone would break the reprise.
  Melody(&tune, a2, tuneA, 100);
  Pads(&tune, a2, pads);
  BassLine(&tune, a2, BassStyle::Eighths, bass, 31, 2);
  Drums(&tune, a2, kit, groove, fill, true);

  // Ends on the home chord, which is also the first chord of the intro when the tune comes round
  // again.
  Span outro = AddSection(&tune, 4, "IV V I I");
  Pads(&tune, outro, pads);
  BrokenChords(&tune, outro, bell, 55, {0, 1, 2, 3, 2, 1, 2, 1}, 2, 32, kLeadChannel);
  BassLine(&tune, outro, BassStyle::Long, bass, 31, 4);
  Drums(&tune, outro, kit, light, "K.h.h.S.S.SSTTML");
  return FinishTune(tune);
}

// ---- 1: the march: D minor, 116, dotted calls over snare rolls -------------------
std::vector<uint8_t> MarchTune() {
  // 36 bars at 116 last about 74 s. Capital V in D minor is a major chord, root 9 (A) and third 4,
  // which pulls harder towards home than a minor one would.
  Tune tune = NewTune("dravlens: drumfire", 2, kMinorScale, 116);
  LeadShape shape;
  shape.duty = 0.5;
  shape.harmonics = 9;
  shape.attackBright = 1.8;
  shape.attackCycles = 6;
  shape.sustain = 0.85;
  int lead = AddInstrument(&tune, Lead("square", shape, 60));
  PadSet pads = AddPads(&tune, 512, 0.5, 52, 45);
  int bass = AddInstrument(&tune, Bass("bass", BassKind::Pulse, 60));
  DrumKit kit = AddDrums(&tune, 0.6, 0.4, false, true, true);

  MelodyStyle call{lead, 62, 81, 69, {kMarchDotted, kMarchCall, kMarchSteps, kQuarters}, kCadenceLong, true, 5};
  MelodyStyle high = call;
  high.center = 73;
  high.rhythms = {kMarchCall, kHalfQuarters, kMarchDotted};
  // The ghost snares fill the gaps between kick and snare; the roll then thickens to a snare on
  // each row of the last beat.
  const char* march = "K..sS..sK..sS.ss";
  const char* roll = "S.ssS.ssSsssSSSS";

  Span intro = AddSection(&tune, 4, "i i V V");
  Drums(&tune, intro, kit, "S.ssS.s.S.ssS.s.", roll);
  // Bass joins for two of the four bars, and the harmony and lead channels stay empty, so the
  // march starts from drums alone.
  BassLine(&tune, Bars(tune, intro, 2, 2), BassStyle::March, bass, 38, 1);

  Span a = AddSection(&tune, 8, "i iv V i VI III iv V");
  Melody(&tune, a, call, 101);
  Pads(&tune, a, pads);
  BassLine(&tune, a, BassStyle::March, bass, 38, 2);
  Drums(&tune, a, kit, march, roll, true);

  Span a2 = AddSection(&tune, 8, "i iv V i VI III iv-V i");
  // A new seed gives a different melody from the first section although the style is the same; the
  // last section uses this seed again.
  Melody(&tune, a2, call, 102);
  // Hits of three rows on each beat leave one row of silence between them, which makes the chords
  // march.
  Pads(&tune, a2, pads, {{0, 3}, {4, 3}, {8, 3}, {12, 3}});
  BassLine(&tune, a2, BassStyle::March, bass, 38, 3);
  Drums(&tune, a2, kit, march, roll, true);

  // Closes on two bars of V, so the return to i in the next section sounds like a resolution.
  Span b = AddSection(&tune, 8, "VI III VII i iv i V V");
  Melody(&tune, b, high, 201);
  Pads(&tune, b, pads);
  BassLine(&tune, b, BassStyle::Long, bass, 38, 4);
  Drums(&tune, b, kit, "K...S..sK.K.S...", "K.L.M.T.SsSsSSSS", true);

  Span a3 = AddSection(&tune, 8, "i iv V i VI III iv-V i");
  Melody(&tune, a3, call, 102);
  // The melody of the second section returns, this time over held chords instead of the
  // beat-by-beat hits.
  Pads(&tune, a3, pads);
  BassLine(&tune, a3, BassStyle::March, bass, 38, 3);
  Drums(&tune, a3, kit, march, roll, true);
  return FinishTune(tune);
}

// ---- 2: the chase: E minor, 152, driving rock with power chords ------------------
std::vector<uint8_t> ChaseTune() {
  // 44 bars at 152 last about 69 s.
  Tune tune = NewTune("dravlens: fast fuse", 4, kMinorScale, 152);
  LeadShape shape;
  shape.duty = 0.25;
  shape.harmonics = 11;
  shape.attackBright = 1.3;
  shape.attackCycles = 4;
  shape.sustain = 0.9;
  int lead = AddInstrument(&tune, Lead("pulse", shape, 60));
  PadSet pads = AddPads(&tune, 96, 0.8, 52, 40);
  // Needed for the numerals ending in 5 in the intro, breakdown and outro; it must be set before
  // the Pads calls that copy or read this set.
  pads.power = AddInstrument(&tune, Pad("power chord", PadChord::Power, 64, 0.9, 56));
  int bass = AddInstrument(&tune, Bass("bass", BassKind::Pulse, 64));
  DrumKit kit = AddDrums(&tune, 1.0, 0.7, true, true, true);

  MelodyStyle riff{lead, 62, 83, 71, {kRockDrive, kRockHold, kRockPush, kEighthsAndQuarters}, kCadenceWhole, true, 5};
  MelodyStyle soar = riff;
  soar.center = 74;
  soar.rhythms = {kRockHold, kHalfQuarters, kDotted};
  // The 3, 3, 2 pattern twice over: 16 rows with no gap, so the chords are struck again rather
  // than cut off.
  const BarRhythm stabs = {{0, 3}, {3, 3}, {6, 2}, {8, 3}, {11, 3}, {14, 2}};
  const char* rock = "K.H.S.H.K.K.S.H.";
  const char* rockFill = "K.H.S.S.SSTTMMLL";

  Span intro = AddSection(&tune, 4, "i5 i5 VI5 VII5");
  Pads(&tune, intro, pads, stabs);
  BassLine(&tune, intro, BassStyle::Eighths, bass, 33, 1);
  Drums(&tune, intro, kit, "K.K.S.K.K.K.S.KK", rockFill);

  Span a = AddSection(&tune, 8, "i VI VII i i VI VII V");
  Melody(&tune, a, riff, 102);
  Pads(&tune, a, pads, stabs);
  BassLine(&tune, a, BassStyle::Octaves, bass, 33, 2);
  Drums(&tune, a, kit, rock, rockFill, true);

  // "VII-V" gives each chord half a bar, 8 rows. The turn through V leads into the closing i; the
  // last verse has the same progression.
  Span a2 = AddSection(&tune, 8, "i VI VII i iv VI VII-V i");
  Melody(&tune, a2, riff, 103);
  Pads(&tune, a2, pads);
  BassLine(&tune, a2, BassStyle::Octaves, bass, 33, 3);
  Drums(&tune, a2, kit, rock, rockFill, true);

  Span b = AddSection(&tune, 8, "iv VI VII V iv VI III V");
  Melody(&tune, b, soar, 202);
  Pads(&tune, b, pads);
  BassLine(&tune, b, BassStyle::Eighths, bass, 33, 4);
  Drums(&tune, b, kit, "K.O.S.O.K.KOS.O.", rockFill, true);

  // No melody: the lead rests while short chords on rows 0, 6 and 12 keep the pulse going.
  Span breakdown = AddSection(&tune, 4, "i5 i5 VI5 VII5");
  Pads(&tune, breakdown, pads, {{0, 2}, {6, 2}, {12, 2}});
  BassLine(&tune, breakdown, BassStyle::Octaves, bass, 33, 5);
  Drums(&tune, breakdown, kit, "K...S..KK.K.S...", rockFill);

  Span a3 = AddSection(&tune, 8, "i VI VII i iv VI VII-V i");
  // Seed and chords match the second section, so its melody returns, now with the stabs under it.
  Melody(&tune, a3, riff, 103);
  Pads(&tune, a3, pads, stabs);
  BassLine(&tune, a3, BassStyle::Octaves, bass, 33, 3);
  Drums(&tune, a3, kit, rock, rockFill, true);

  // Stops on V rather than i, so the tune leans forward into the intro's i5 when it repeats.
  Span outro = AddSection(&tune, 4, "VI5 VII5 V V");
  Pads(&tune, outro, pads, stabs);
  BassLine(&tune, outro, BassStyle::Eighths, bass, 33, 6);
  Drums(&tune, outro, kit, "K.O.S.O.K.KOS.O.", rockFill, true);
  return FinishTune(tune);
}

// ---- 3: the sneak: A dorian, 96, staccato lead over a funky bass -------------------
std::vector<uint8_t> SneakTune() {
  // 40 bars at 96 last 100 s. The raised sixth of A dorian is F sharp, so the major IV (D, F
  // sharp, A) used throughout belongs to the key.
  Tune tune = NewTune("dravlens: tiptoe", 9, kDorianScale, 96);
  LeadShape pluck;
  pluck.duty = 0.25;
  pluck.harmonics = 9;
  pluck.attackBright = 1.5;
  pluck.attackCycles = 10;
  pluck.sustain = 0.6;
  int lead = AddInstrument(&tune, Lead("pluck", pluck, 64));
  LeadShape chip;
  chip.duty = 0.5;
  chip.harmonics = 7;
  chip.attackCycles = 4;
  chip.attackBright = 1.4;
  chip.sustain = 0.6;
  // Chip chords are made from a single-note tone by cycling its pitch, so this one instrument
  // covers major and minor alike and no pads are loaded.
  int stab = AddInstrument(&tune, Lead("chord stab", chip, 44));
  int bass = AddInstrument(&tune, Bass("bass", BassKind::Pluck, 64));
  DrumKit kit = AddDrums(&tune, 0.5, 0.3, true, false, false);

  // Vibrato is off, as the short notes of these rhythms would leave it little room.
  MelodyStyle sneak{lead, 60, 79, 69, {kSneakA, kSneakB, kSneakC}, kSneakClose, false, 5};
  MelodyStyle sneakHigh = sneak;
  sneakHigh.center = 74;
  sneakHigh.rhythms = {kSneakB, kSneakC, kLateStart};
  // Rows 2, 6, 10 and 14 fall halfway between the beats, out of the way of the kick and snare.
  const BarRhythm offbeats = {{2, 1}, {6, 1}, {10, 2}, {14, 1}};
  const char* funk = "K.hhS.h.K.KhS.hO";
  const char* fill = "K.hhS.hsK.sSsSSS";

  Span intro = AddSection(&tune, 4, "i IV i IV");
  BassLine(&tune, intro, BassStyle::Funk, bass, 33, 1);
  Drums(&tune, intro, kit, "K.hhh.h.K.Khh.hO", fill);

  Span a = AddSection(&tune, 8, "i IV i IV i IV VII IV");
  Melody(&tune, a, sneak, 103);
  ArpChords(&tune, a, stab, 57, offbeats);
  BassLine(&tune, a, BassStyle::Funk, bass, 33, 2);
  Drums(&tune, a, kit, funk, fill);

  Span b = AddSection(&tune, 8, "III VII IV i III VII iv V");
  Melody(&tune, b, sneakHigh, 203);
  // Three wider-spaced hits replace the offbeats, so the middle section has a different pulse.
  ArpChords(&tune, b, stab, 57, {{0, 2}, {6, 2}, {12, 1}});
  BassLine(&tune, b, BassStyle::Funk, bass, 33, 3);
  Drums(&tune, b, kit, "K.hhS.hKh.KhS.hh", fill);

  Span a2 = AddSection(&tune, 8, "i IV i IV i IV VII IV");
  Melody(&tune, a2, sneak, 103);
  ArpChords(&tune, a2, stab, 57, offbeats);
  BassLine(&tune, a2, BassStyle::Funk, bass, 33, 2);
  Drums(&tune, a2, kit, funk, fill);

  Span breakdown = AddSection(&tune, 4, "i i IV IV");
  BassLine(&tune, breakdown, BassStyle::Funk, bass, 33, 4);
  Melody(&tune, breakdown, sneakHigh, 303);
  // Must come after Melody, because it repeats notes already written on the lead channel. The copy
  // goes to the harmony channel, which has no chords in this section.
  Echo(&tune, breakdown, 3, 32, kLeadChannel, kHarmonyChannel);
  Drums(&tune, breakdown, kit, "K.h.h.h.K.h.h.hO", fill);

  Span a3 = AddSection(&tune, 8, "i IV i IV i IV VII IV");
  Melody(&tune, a3, sneak, 103);
  ArpChords(&tune, a3, stab, 57, offbeats);
  BassLine(&tune, a3, BassStyle::Funk, bass, 33, 2);
  Drums(&tune, a3, kit, funk, fill);
  return FinishTune(tune);
}

// ---- 4: the gallop: F major in 6/8, a dotted 100, chip chords -------------------------
std::vector<uint8_t> GallopTune() {
  // The player counts 4 rows a beat, so 150 gives 600 rows a minute, or 100 dotted beats of 6
  // rows. The 56 bars last about 67 s.
  Tune tune = NewTune("dravlens: far hills", 5, kMajorScale, 150);
  // Twelve rows a bar and 48 a pattern keep four bars to a pattern, as 16 and 64 do in 4/4. It is
  // set before any section is added, and drum strings and rhythms here are 12 rows long.
  tune.meter = Meter{12, 6, 48};
  LeadShape shape;
  shape.duty = 0.5;
  shape.harmonics = 9;
  shape.attackBright = 1.5;
  shape.attackCycles = 3;
  shape.sustain = 0.9;
  int lead = AddInstrument(&tune, Lead("square", shape, 60));
  LeadShape chip;
  chip.duty = 0.25;
  // With no attack cycles this is a single looping cycle, a plain steady tone suited to fast
  // arpeggios.
  chip.harmonics = 7;
  int arp = AddInstrument(&tune, Lead("chip chord", chip, 40));
  int bass = AddInstrument(&tune, Bass("bass", BassKind::Pluck, 64));
  DrumKit kit = AddDrums(&tune, 0.5, 0.5, false, true, true);

  MelodyStyle jig{lead, 62, 81, 69, {kJigGallop, kJigRun, kJigCall, kJigBeats}, kJigClose, true, 4};
  MelodyStyle jigHigh = jig;
  jigHigh.center = 74;
  jigHigh.rhythms = {kJigBeats, kJigCall, kJigGallop};
  const BarRhythm beats = {{0, 6}, {6, 6}};
  const char* gallop = "K.H.H.S.H.K.";
  const char* fill = "K.S.S.SSSSSS";

  Span intro = AddSection(&tune, 4, "I I V V");
  ArpChords(&tune, intro, arp, 60, beats);
  BassLine(&tune, intro, BassStyle::Gallop, bass, 29, 1);
  Drums(&tune, Bars(tune, intro, 2, 2), kit, gallop, "K.T.M.L.SSSS");

  // Shared by the three verses. The first and last also share seed 104 and so their melody; the
  // second has its own.
  const char* verse = "I V vi IV I V IV-V I";
  Span a = AddSection(&tune, 8, verse);
  Melody(&tune, a, jig, 104);
  ArpChords(&tune, a, arp, 60, beats);
  BassLine(&tune, a, BassStyle::Gallop, bass, 29, 2);
  Drums(&tune, a, kit, gallop, fill, true);

  Span a2 = AddSection(&tune, 8, verse);
  Melody(&tune, a2, jig, 105);
  ArpChords(&tune, a2, arp, 60, beats);
  BassLine(&tune, a2, BassStyle::Gallop, bass, 29, 3);
  Drums(&tune, a2, kit, gallop, fill, true);

  Span b = AddSection(&tune, 8, "IV V iii vi ii V I V");
  Melody(&tune, b, jigHigh, 204);
  // The chord is struck afresh on each eighth, which makes this part busier than the two hits a
  // bar elsewhere.
  ArpChords(&tune, b, arp, 60, {{0, 2}, {2, 2}, {4, 2}, {6, 2}, {8, 2}, {10, 2}});
  BassLine(&tune, b, BassStyle::Gallop, bass, 29, 4);
  Drums(&tune, b, kit, "K.H.S.K.H.S.", fill, true);

  Span c = AddSection(&tune, 8, "vi iii IV I vi iii ii V");
  Melody(&tune, c, jigHigh, 304);
  ArpChords(&tune, c, arp, 60, beats);
  BassLine(&tune, c, BassStyle::Long, bass, 29, 5);
  // Kick and snare alone mark the two beats, and with the long bass notes this gives the tune a
  // rest before the verse returns.
  Drums(&tune, c, kit, "K.....S.....", fill);

  Span a3 = AddSection(&tune, 8, verse);
  Melody(&tune, a3, jig, 104);
  ArpChords(&tune, a3, arp, 60, beats);
  BassLine(&tune, a3, BassStyle::Gallop, bass, 29, 2);
  Drums(&tune, a3, kit, gallop, fill, true);

  Span b2 = AddSection(&tune, 8, "IV V iii vi ii V I I");
  Melody(&tune, b2, jigHigh, 205);
  ArpChords(&tune, b2, arp, 60, {{0, 2}, {2, 2}, {4, 2}, {6, 2}, {8, 2}, {10, 2}});
  BassLine(&tune, b2, BassStyle::Gallop, bass, 29, 4);
  Drums(&tune, b2, kit, "K.H.S.K.H.S.", fill, true);

  Span outro = AddSection(&tune, 4, "IV V I I");
  ArpChords(&tune, outro, arp, 60, beats);
  BassLine(&tune, outro, BassStyle::Long, bass, 29, 6);
  Drums(&tune, outro, kit, gallop, "K.T.M.L.SSSS");
  return FinishTune(tune);
}

// ---- 5: the dread: C minor, 84, half-time drums under dark pads ----------------
std::vector<uint8_t> DreadTune() {
  // 28 bars at 84 last 80 s.
  Tune tune = NewTune("dravlens: low clouds", 0, kMinorScale, 84);
  LeadShape flute;
  flute.soft = true;
  // Eight attack cycles carry the breath noise, which takes three, well clear of the loop.
  flute.attackCycles = 8;
  flute.sustain = 0.9;
  int lead = AddInstrument(&tune, Lead("flute", flute, 64));
  // The 3072-sample attack takes about 0.37 s at C-2, so chords swell in instead of striking. Low
  // brightness keeps them dark.
  PadSet pads = AddPads(&tune, 3072, 0.15, 58, 43);
  int bass = AddInstrument(&tune, Bass("sub bass", BassKind::Sub, 64));
  DrumKit kit = AddDrums(&tune, 0.8, 0.8, false, true, true);

  MelodyStyle slow{lead, 60, 79, 67, {kHalfQuarters, kLongShort, kDotted, kLateStart}, kCadenceWhole, true, 5};
  MelodyStyle cry = slow;
  cry.center = 72;
  cry.rhythms = {kHalfQuarters, kDotted, kQuarters};
  // The snare comes once a bar, on row 8, instead of on beats two and four, so the music feels
  // half as fast at the same tempo.
  const char* halfTime = "K...h...S...h..K";
  const char* fill = "K...S.....TTM.LL";

  Span intro = AddSection(&tune, 4, "i i VI VI");
  Pads(&tune, intro, pads);
  BassLine(&tune, intro, BassStyle::Long, bass, 36, 1);
  Drums(&tune, Bars(tune, intro, 2, 2), kit, "K...............", "K.......L...L.LL");

  Span a = AddSection(&tune, 8, "i VI iv V i VI III V");
  Melody(&tune, a, slow, 105);
  Pads(&tune, a, pads);
  BassLine(&tune, a, BassStyle::Long, bass, 36, 2);
  Drums(&tune, a, kit, halfTime, fill, true);

  Span b = AddSection(&tune, 8, "iv i VI III iv i V V");
  Melody(&tune, b, cry, 205);
  Pads(&tune, b, pads);
  BassLine(&tune, b, BassStyle::Long, bass, 36, 3);
  Drums(&tune, b, kit, "K.h.h.h.S.h.h.hK", fill, true);

  // "III-V" splits the seventh bar so that the eighth can land on i; the first section stops on V
  // instead. The seed differs too, so the melody is a new one.
  Span a2 = AddSection(&tune, 8, "i VI iv V i VI III-V i");
  Melody(&tune, a2, slow, 106);
  Pads(&tune, a2, pads);
  BassLine(&tune, a2, BassStyle::Long, bass, 36, 2);
  Drums(&tune, a2, kit, halfTime, fill, true);
  return FinishTune(tune);
}

// ---- 6: the shuffle: B flat major, swung 126, organ over a walking bass ----------
std::vector<uint8_t> ShuffleTune() {
  // 36 bars at 126 last about 69 s.
  Tune tune = NewTune("dravlens: tea break", 10, kMajorScale, 126);
  // A long and a short row, 7 + 5 ticks, take the same 12 ticks as two even ones, so the swing
  // leaves the tempo as it is.
  tune.swing = true;
  int lead = AddInstrument(&tune, Organ("organ", 62));
  int bell = AddInstrument(&tune, Bell("vibes", 4.0, 0.8, 0.5, 50));
  PadSet pads = AddPads(&tune, 256, 0.5, 48, 46);
  int bass = AddInstrument(&tune, Bass("bass", BassKind::Pluck, 64));
  DrumKit kit = AddDrums(&tune, 0.4, 0.5, true, false, false);

  MelodyStyle swing{lead, 60, 79, 70, {kSwingA, kSwingB, kSwingC, kQuarters}, kCadenceLong, true, 4};
  MelodyStyle swingHigh = swing;
  swingHigh.center = 74;
  swingHigh.rhythms = {kSwingB, kHalfQuarters, kSwingC};
  // Three uneven chords a bar with rests between them leave room for the walking bass.
  const BarRhythm comp = {{0, 3}, {6, 2}, {10, 4}};
  const char* shuffle = "K.h.S.h.K.h.S.hK";
  const char* fill = "K.h.S.h.S.S.SSO.";

  Span intro = AddSection(&tune, 4, "I vi ii V");
  Pads(&tune, intro, pads, comp);
  BassLine(&tune, intro, BassStyle::Walk, bass, 34, 1);
  Drums(&tune, intro, kit, "h.h.h.h.h.h.h.h.", fill);

  Span a = AddSection(&tune, 8, "I vi ii V I vi ii-V I");
  Melody(&tune, a, swing, 106);
  Pads(&tune, a, pads, comp);
  BassLine(&tune, a, BassStyle::Walk, bass, 34, 2);
  Drums(&tune, a, kit, shuffle, fill);

  Span a2 = AddSection(&tune, 8, "I vi ii V I vi ii-V I");
  Melody(&tune, a2, swing, 107);
  // One bell note a beat, a figure a bar, replaces the pads; both would need the harmony channel.
  BrokenChords(&tune, a2, bell, 58, {0, 1, 2, 3}, 4);
  BassLine(&tune, a2, BassStyle::Walk, bass, 34, 3);
  Drums(&tune, a2, kit, shuffle, fill);

  Span b = AddSection(&tune, 8, "IV IV I I V IV I V");
  Melody(&tune, b, swingHigh, 206);
  Pads(&tune, b, pads, {{0, 2}, {4, 2}, {8, 2}, {12, 2}});
  BassLine(&tune, b, BassStyle::Walk, bass, 34, 4);
  Drums(&tune, b, kit, "K.O.S.h.K.O.S.h.", fill);

  Span a3 = AddSection(&tune, 8, "I vi ii V I vi ii-V I");
  // Repeats seed 106 with the same chords, so the opening melody closes the tune.
  Melody(&tune, a3, swing, 106);
  Pads(&tune, a3, pads, comp);
  BassLine(&tune, a3, BassStyle::Walk, bass, 34, 2);
  Drums(&tune, a3, kit, shuffle, fill);
  return FinishTune(tune);
}

// ---- 7 and 8: the fanfares ---------------------------------------------------------
Tune FanfareBand(const char* title, int tonic, int tempo, double saw, int* lead, PadSet* pads, int* bass,
                 DrumKit* kit) {
  // Builds the band the two fanfares share and returns the tune without a score. The four pointers
  // must not be null; the numbers stored through them belong to this tune alone.
  Tune tune = NewTune(title, tonic, kMajorScale, tempo);
  LeadShape brass;
  brass.saw = saw;
  brass.duty = 0.3;
  brass.harmonics = 10;
  // The top harmonic starts at half strength and rises to full over ten cycles; with sustain 1 the
  // level itself does not move.
  brass.attackBright = 0.5;  // the brass opens up as it sounds
  brass.attackCycles = 10;
  brass.sustain = 1.0;
  *lead = AddInstrument(&tune, Lead("brass", brass, 64));
  *pads = AddPads(&tune, 128, 0.6, 52, 43);
  *bass = AddInstrument(&tune, Bass("bass", BassKind::Pulse, 64));
  *kit = AddDrums(&tune, 0.6, 0.5, false, true, true);
  return tune;
}

// Red's win or a draw: C major, 120, a bright call.
std::vector<uint8_t> RedFanfare() {
  int lead, bass;
  PadSet pads;
  DrumKit kit;
  Tune tune = FanfareBand("dravlens: red wins", 0, 120, 0.9, &lead, &pads, &bass, &kit);
  // The last value, arpeggiated, is set only for the fanfares; with a leap of 7 semitones it sends
  // the line up through the chord.
  MelodyStyle call{lead, 60, 81, 69, {kFanfareCall, kFanfareRise, kFanfareTurn}, kCadenceLong, true, 7, true};
  // Eight bars at 120 last 16 s and finish on the home chord.
  Span all = AddSection(&tune, 8, "I IV I V I IV V I");
  Melody(&tune, all, call, 107);
  Pads(&tune, all, pads, {{0, 6}, {8, 6}});
  BassLine(&tune, all, BassStyle::March, bass, 36, 7);
  Drums(&tune, all, kit, "K.ssS.s.K.K.S.ss", "S.SsS.SsSSSSTML.", true);
  return FinishTune(tune);
}

// Blue's win: E flat major, 100, broader and stately.
std::vector<uint8_t> BlueFanfare() {
  int lead, bass;
  PadSet pads;
  DrumKit kit;
  Tune tune = FanfareBand("dravlens: blue wins", 3, 100, 0.6, &lead, &pads, &bass, &kit);
  // The range and the bass floor start on E flat, 63 and 39, where the other fanfare starts on C,
  // 60 and 36.
  MelodyStyle call{lead, 63, 82, 70, {kFanfareRise, kHalfQuarters, kFanfareCall}, kCadenceWhole, true, 7, true};
  // The same eight bars take 19.2 s at 100; whole-bar bass notes and held pads add to the weight.
  Span all = AddSection(&tune, 8, "I vi IV V I IV ii-V I");
  Melody(&tune, all, call, 108);
  Pads(&tune, all, pads);
  BassLine(&tune, all, BassStyle::Long, bass, 39, 8);
  Drums(&tune, all, kit, "K...S...K.K.S...", "K.T.M.L.SSSSSSSS", true);
  return FinishTune(tune);
}
}  // namespace

void RegisterMusic(ContentRegistry* registry) {
  using Maker = std::vector<uint8_t> (*)();
  // The position is the tune's number and ends up in its file name, so moving an entry changes
  // which tune plays where. The array size and the loop bound must change together.
  const Maker tunes[9] = {MenuTune,  MarchTune,  ChaseTune,  SneakTune, GallopTune,
                          DreadTune, ShuffleTune, RedFanfare, BlueFanfare};
  for (int i = 0; i < 9; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "music%d.mod", i);
    // The maker function itself is passed, not its result, so no tune is built on this line.
    AddBytes(registry, "dravlen2", name, tunes[i]);
  }
  AddMusicCheck(registry);
}
