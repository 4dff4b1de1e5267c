/*
 * Builds the help pages and draws them, and writes the weapon guide as a Markdown table and as
 * roff text. The texts about weapons are worked out from the catalogue's records and the key names
 * come from the current bindings, so both follow changes in that data; the other pages are fixed.
 * WeaponQuirks supplies the description for the help page as separate lines and for both guides as
 * one sentence. Drawing cuts whatever exceeds the page's limits, so page texts must be kept short.
 */
#include "shell/help_pages.h"

#include <algorithm>

#include "battle/weapon_catalogue.h"
#include "platform/key_config.h"
#include "platform/platform.h"
#include "resources/font.h"

namespace {
constexpr uint16_t kTitleColour = 0xFFE0, kTextColour = 0xFFFF, kFooterColour = 0x07FF;
// Line i starts at 26 + 15 * i, so a twelfth line would start at 191, the last position above the
// footer at 202.
constexpr int kTitleTop = 4, kLinesTop = 26, kLineStep = 15, kFooterTop = 202;

// The pages that hold for every screen; the keys page comes from keys.conf.
const HelpPage kGamePages[] = {
    {"The turn and the tally",
     {"Red and Blue take turns:", "one soldier of a team aims", "and fires one shot, then", "the other team's soldier.",
      "A blast hurts every soldier", "in its reach, your own too.", "After the shot the tally", "shows the health each team",
      "lost. A team whose soldiers", "are all gone loses."}},
    {"Wind",
     {"With the wind on (settings)", "it blows shells aside as", "they fly. Each turn brings", "a new wind. Beams and the",
      "IR Locker fly through it."}},
    {"Walking",
     {"On the walk tab Left and", "Right turn the soldier, Up", "steps forward, Down back.", "A turn has a few steps:",
      "use them to reach cover or", "a better place to fire", "from."}},
    {"The tabs",
     {"A and B step through five", "tabs: weapon, fire, walk,", "look and options.", "Weapon: Left/Right choose,",
      "Start opens the list.", "Fire: Left/Right turn,", "Up/Down raise and lower,", "hold Start to charge and",
      "let go to fire.", "Options: detail, follow."}},
    {"Saving",
     {"C pauses the battle: the", "pause menu resumes, sets", "the sound, saves the game", "or aborts it. A saved",
      "game goes on later from", "the main menu."}},
};

// `label`, then as many of `names` as fit the line whole, joined by '/'
// (a first name too long for the line is cut: it is the only way to say it).
std::string KeysLine(const std::string& label, const std::vector<std::string>& names) {
  std::string text = label + ": ";
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string next = (i ? "/" : "") + names[i];
    // Counts the '/' along with the name. The first name that does not fit ends the list, even if
    // a shorter one follows, so the line shows the leading names in their configured order.
    if (i && text.size() + next.size() > static_cast<size_t>(kHelpLineChars)) break;
    text += next;
  }
  // Cuts something only when the label and the first name are already too long, since later names
  // are added only if they fit.
  return text.substr(0, kHelpLineChars);
}

HelpPage KeysPage() {
  struct Row {
    GameKey key;
    const char* does;
  };
  const Row rows[] = {{GameKey::Start, "choose, fire"}, {GameKey::A, "back, last tab"},
                      {GameKey::B, "done, next tab"},   {GameKey::C, "pause"},
                      {GameKey::Up, "up, raise"},       {GameKey::Left, "turn, walk"}};
  HelpPage page{"The keys", {}};
  for (const Row& row : rows) {
    // The key's enum value is the index into the bindings, so the order of GameKey and of the
    // names must agree.
    const std::vector<std::string>& names = PlatformKeyBindings().names[static_cast<int>(row.key)];
    page.lines.push_back(KeysLine(row.does, names));
  }
  page.lines.push_back(KeysLine("these pages", PlatformKeyBindings().help));
  return page;
}

// How many hops a chain of single children adds (the Bouncer's).
int32_t Hops(const WeaponDef& weapon) {
  // Follows childWeapon from record to record until it is null, so a chain of single children must
  // end and not lead back to itself. A weapon with more than one child gives 0.
  int32_t hops = 0;
  for (const WeaponDef* hop = weapon.childWeapon; hop && weapon.childCount == 1; hop = hop->childWeapon) ++hops;
  return hops;
}

// What the weapon does, in a few short sentences, from its record's fields.
std::vector<std::string> WeaponQuirks(const WeaponDef& weapon) {
  // The special kinds are settled first, so their remaining fields play no part in the text. For
  // the others the order of the tests below matters, as the first match wins.
  switch (weapon.kind) {
    case WeaponKind::Teleport: return {"No damage, no crater:", "your soldier moves to", "where it comes down."};
    case WeaponKind::LongBeam: return {"A long-lived beam: it", "flies straight, no wind."};
    case WeaponKind::ShortBeam: return {"A short-lived beam: it", "flies straight, no wind."};
    case WeaponKind::Homing: return {"Steers toward the nearest", "soldier as it falls,", "your own side's too."};
    case WeaponKind::LockOn: return {"Locks on to a soldier ahead", "and flies there, no wind;", "no soldier ahead: no shot."};
    default: break;
  }
  if (weapon.launchSpeed == 0) return {"Goes off where your", "soldier stands."};
  if (weapon.childMode == 2) return {"Fires a fan of five shots."};
  // Must stand before the general case for childMode 1, which would describe a single child as "1
  // bomblets".
  if (weapon.childMode == 1 && weapon.childCount == 1) return {"Hops on " + std::to_string(Hops(weapon)) + " more times."};
  if (weapon.childMode == 1) {
    std::vector<std::string> lines = {
        (weapon.burstAtApex ? "Bursts at its top into " : "Lands and throws ") + std::to_string(weapon.childCount),
        "bomblets."};
    // A child that splits too gets a second stage. With counts of 5 and 4 the lines become "Lands
    // and throws 5", "bomblets; each bursts again" and "into 4.", the middle one replacing
    // "bomblets.".
    if (weapon.childWeapon && weapon.childWeapon->childMode == 1) {
      lines.back() = "bomblets; each bursts again";
      lines.push_back("into " + std::to_string(weapon.childWeapon->childCount) + ".");
    }
    return lines;
  }
  return {"A shell: gravity and wind", "carry it; it blasts where", "it lands."};
}

// The quirks as one sentence for the guide's tables.
std::string QuirkSentence(const WeaponDef& weapon) {
  // A space replaces each line break, so the quirk lines may only break between words.
  std::string text;
  for (const std::string& line : WeaponQuirks(weapon)) text += (text.empty() ? "" : " ") + line;
  return text;
}

// A quarter of the picture's light: the words stay readable over sky, sea and
// the shop's bright rows alike, and the screen behind still shows.
void Fill(uint16_t* out, const uint16_t* picture) {
  // The shift moves the low bits of red into green and of green into blue. The mask clears the top
  // two bits of each field, where those strays land: white 0xFFFF becomes 0x39E7, that is 7, 15
  // and 7 in place of 31, 63 and 31.
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) out[i] = static_cast<uint16_t>((picture[i] >> 2) & 0x39E7);
}
}  // namespace

HelpPage WeaponHelpPage(int32_t weapon) {
  // The index is not checked here; it must lie between 0 and Weapon::Nuke, as HelpPages makes sure
  // before calling.
  const WeaponDef& w = WeaponCatalogue[weapon];
  HelpPage page{w.name, {}};
  page.lines.push_back("Cost: " + std::to_string(w.cost));
  page.lines.push_back("Damage: " + std::to_string(w.damage));
  page.lines.push_back("Blast radius: " + std::to_string(w.blastRadius));
  page.lines.push_back("");
  for (const std::string& line : WeaponQuirks(w)) page.lines.push_back(line);
  return page;
}

std::vector<HelpPage> HelpPages(int32_t weapon) {
  std::vector<HelpPage> pages;
  // Any index outside the catalogue, such as -1, means that no weapon is concerned, and the list
  // then starts with the keys page.
  if (weapon >= 0 && weapon <= Weapon::Nuke) pages.push_back(WeaponHelpPage(weapon));
  pages.push_back(KeysPage());
  pages.insert(pages.end(), std::begin(kGamePages), std::end(kGamePages));
  return pages;
}

std::string WeaponGuideTable() {
  std::string text = "| weapon | cost | damage | blast radius | what it does |\n|---|---|---|---|---|\n";
  // The bound is inclusive, so Nuke has to remain the last weapon in the catalogue for the tables
  // to be complete.
  for (int32_t i = 0; i <= Weapon::Nuke; ++i) {
    const WeaponDef& w = WeaponCatalogue[i];
    text += "| " + std::string(w.name) + " | " + std::to_string(w.cost) + " | " + std::to_string(w.damage) + " | " +
            std::to_string(w.blastRadius) + " | " + QuirkSentence(w) + " |\n";
  }
  return text;
}

std::string WeaponGuideRoff() {
  std::string text;
  for (int32_t i = 0; i <= Weapon::Nuke; ++i) {
    const WeaponDef& w = WeaponCatalogue[i];
    // roff recognises a request only at the start of a line, so each entry must end with a newline
    // before the next ".TP".
    text += ".TP\n.B " + std::string(w.name) + "\ncost " + std::to_string(w.cost) + ", damage " +
            std::to_string(w.damage) + ", blast radius " + std::to_string(w.blastRadius) + ". " + QuirkSentence(w) +
            "\n";
  }
  return text;
}

void DrawHelpPage(const HelpPage& page, int index, int count, const uint16_t* picture, uint16_t* out) {
  // Comes first because it overwrites the whole of `out`, text included.
  Fill(out, picture);
  const std::string title = page.title.substr(0, kHelpLineChars);
  // Centres the title on the basis of 6 pixels a character: an 8-character title is 48 wide, and
  // half of the remaining width goes to its left. The title is cut beforehand so that the width
  // matches what is drawn.
  DrawSmallText(title.c_str(), (kScreenWidth - 6 * static_cast<int>(title.size())) / 2, kTitleTop, kTitleColour, out);
  // Lines beyond the page's limit are dropped without notice.
  const size_t lines = std::min<size_t>(page.lines.size(), kHelpPageLines);
  for (size_t i = 0; i < lines; ++i) {
    const std::string line = page.lines[i].substr(0, kHelpLineChars);
    DrawSmallText(line.c_str(), 2, kLinesTop + kLineStep * static_cast<int>(i), kTextColour, out);
  }
  // `index` counts from 0 and the footer from 1, so index 0 of 6 reads "page 1/6".
  const std::string footer = "<> page " + std::to_string(index + 1) + "/" + std::to_string(count) + " other: close";
  DrawSmallText(footer.substr(0, kHelpLineChars).c_str(), 2, kFooterTop, kFooterColour, out);
}
