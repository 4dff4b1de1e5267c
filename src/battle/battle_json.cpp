/*
 * Turns the global battle record, or a single soldier or projectile, into compact JSON text
 * without changing any of it. Constant tables pair key names with reader functions, and one
 * generic loop walks a table, so a table's order is the order of the keys in the output. The
 * helpers append to one string that is passed down, and the key writer looks at its last character
 * to decide on a comma. An object's opening brace must therefore be in the string before its first
 * key, and whoever opened the object also closes it.
 */
#include "battle/battle_json.h"

#include <cstdio>
#include <span>

#include "battle/battle_state.h"
#include "battle/weapon_catalogue.h"
#include "core/random.h"

namespace {

// A numeric field of a record: its JSON name and how to read it.
template <class Record>
struct Field {
  // Written between quotes without escaping, so it must hold no quote, backslash or control
  // character.
  const char* name;
  // A plain function pointer, so a hand-written reader such as WeaponIndex fits beside the Read
  // instances. The 64-bit result holds any 32-bit value, signed or unsigned, without change.
  int64_t (*read)(const Record&);
};

// The record a member pointer belongs to.
template <class Member>
struct OwnerOf;
// Splits a type such as that of &Soldier::x into its class and its value type. The general
// template has no body, so anything but a member pointer fails to compile.
template <class Record, class Value>
struct OwnerOf<Value Record::*> {
  using Type = Record;
};

// Reads any integer or enum member as a number.
template <auto member>
int64_t Read(const typename OwnerOf<decltype(member)>::Type& record) {
  return static_cast<int64_t>(record.*member);
}

// -1 for none: a record outside the catalogue is written as none too.
int64_t WeaponIndex(const Projectile& p) { return CatalogueIndex(p.weapon); }

using B = BattleStateRecord;
const Field<B> kTurnFields[] = {
    {"currentTeam", Read<&B::currentTeam>},
    {"currentSoldier", Read<&B::currentSoldier>},
    {"currentWeapon", Read<&B::currentWeapon>},
    {"phase", Read<&B::phase>},
    {"outcome", Read<&B::outcome>},
    {"shotInFlight", Read<&B::shotInFlight>},
    {"turnOver", Read<&B::turnOver>},
    {"tallyFrames", Read<&B::tallyFrames>},
    {"lostRed", Read<&B::lostRed>},
    {"lostBlue", Read<&B::lostBlue>},
    {"shotCharge", Read<&B::shotCharge>},
    {"charging", Read<&B::charging>},
    {"fireHeld", Read<&B::fireHeld>},
    {"lockedSoldier", Read<&B::lockedSoldier>},
    {"turnSpeed", Read<&B::turnSpeed>},
    {"turnHoldFrames", Read<&B::turnHoldFrames>},
    {"shownHeading", Read<&B::shownHeading>},
    {"shownElevation", Read<&B::shownElevation>},
    {"viewedSoldier", Read<&B::viewedSoldier>},
    {"paused", Read<&B::paused>},
    {"pauseCursor", Read<&B::pauseCursor>},
    {"windAngle", Read<&B::windAngle>},
    {"windStrength", Read<&B::windStrength>},
    {"windDriftX", Read<&B::windDriftX>},
    {"windDriftY", Read<&B::windDriftY>},
    {"simulating", Read<&B::simulating>},
    {"soldierCount", Read<&B::soldierCount>},
};
// Separate from kTurnFields because BattleStateJson puts the ammo, money and lastSoldier arrays
// between the two groups.
const Field<B> kPlannedFields[] = {
    {"plannedHeading", Read<&B::plannedHeading>},
    {"plannedElevation", Read<&B::plannedElevation>},
    {"plannedPower", Read<&B::plannedPower>},
};

using S = Soldier;
const Field<S> kSoldierFields[] = {
    {"facing", Read<&S::facing>},
    {"x", Read<&S::x>},
    {"y", Read<&S::y>},
    {"z", Read<&S::z>},
    {"health", Read<&S::health>},
    {"tallyHealth", Read<&S::tallyHealth>},
    {"stepsLeft", Read<&S::stepsLeft>},
    {"team", Read<&S::team>},
    {"aimHeading", Read<&S::aimHeading>},
    {"aimElevation", Read<&S::aimElevation>},
    {"alive", Read<&S::alive>},
    {"walkFrame", Read<&S::walkFrame>},
    {"walkTicks", Read<&S::walkTicks>},
    {"weaponIndex", Read<&S::weaponIndex>},
};

using P = Projectile;
// The weapon goes through WeaponIndex, so the output has a catalogue index in place of the
// member's own value.
const Field<P> kProjectileFields[] = {
    {"active", Read<&P::active>},
    {"x", Read<&P::x>},
    {"y", Read<&P::y>},
    {"z", Read<&P::z>},
    {"vx", Read<&P::vx>},
    {"vy", Read<&P::vy>},
    {"vz", Read<&P::vz>},
    {"exploding", Read<&P::exploding>},
    {"blastFrame", Read<&P::blastFrame>},
    {"blastTicks", Read<&P::blastTicks>},
    {"weapon", WeaponIndex},
    {"age", Read<&P::age>},
};

// "name": after the object's opening brace, or a comma and "name":.
void Key(std::string& out, const char* name) {
  // The string must not be empty here, as back() would be undefined. After "{" the key "tick"
  // gives {"tick": and, once 5 is written, the next key starts with a comma.
  if (out.back() != '{') out += ',';
  out += '"';
  out += name;
  out += "\":";
}

// Each field as "name":number, in the table's order.
template <class Record>
void AppendFields(std::string& out, const Record& record, std::span<const Field<Record>> fields) {
  // No braces are written, so several tables and lists can share one object.
  for (const Field<Record>& field : fields) {
    Key(out, field.name);
    out += std::to_string(field.read(record));
  }
}

// [write(items[0]),write(items[1]),...]
template <class Item, class Write>
void AppendList(std::string& out, std::span<const Item> items, Write write) {
  out += '[';
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out += ',';
    write(out, items[i]);
  }
  out += ']';
}

// One array item.
void AppendNumber(std::string& out, int32_t value) { out += std::to_string(value); }

// SoldierJson and ProjectileJson, appended to `out`.
void AppendSoldier(std::string& out, const Soldier& soldier) {
  // The name skips Key, being first; its closing quote makes the next Key add a comma.
  out += "{\"name\":" + JsonString(soldier.name, sizeof soldier.name);
  AppendFields<Soldier>(out, soldier, kSoldierFields);
  out += '}';
}

void AppendProjectile(std::string& out, const Projectile& projectile) {
  out += '{';
  AppendFields<Projectile>(out, projectile, kProjectileFields);
  out += '}';
}

// "projectiles":[...],"soldiers":[...], every slot of both tables.
void AppendSlots(std::string& out) {
  Key(out, "projectiles");
  AppendList<Projectile>(out, BattleState.projectiles, AppendProjectile);
  Key(out, "soldiers");
  AppendList<Soldier>(out, BattleState.soldiers, AppendSoldier);
}

}  // namespace

std::string JsonString(const char* bytes, size_t capacity) {
  std::string out = "\"";
  for (size_t i = 0; i < capacity && bytes[i]; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte < 0x20 || byte >= 0x80) {
      // Six characters and the terminating zero.
      char escape[7];
      std::snprintf(escape, sizeof escape, "\\u%04X", byte);
      out += escape;
      continue;
    }
    if (byte == '"' || byte == '\\') out += '\\';
    out += static_cast<char>(byte);
  }
  return out + '"';
}

std::string SoldierJson(const Soldier& soldier) {
  std::string out;
  AppendSoldier(out, soldier);
  return out;
}

std::string ProjectileJson(const Projectile& projectile) {
  std::string out;
  AppendProjectile(out, projectile);
  return out;
}

std::string BattleStateJson() {
  const BattleStateRecord& b = BattleState;
  std::string out = "{";
  AppendFields<B>(out, b, kTurnFields);
  Key(out, "ammo");
  // Each item is one team's whole row, so ammo comes out as a list of lists. The item types are
  // spelled out because a span parameter cannot be deduced from an array.
  AppendList<int32_t[kWeaponCount]>(out, b.ammo, [](std::string& o, const int32_t(&team)[kWeaponCount]) {
    AppendList<int32_t>(o, team, AppendNumber);
  });
  Key(out, "money");
  AppendList<int32_t>(out, b.money, AppendNumber);
  Key(out, "lastSoldier");
  AppendList<int32_t>(out, b.lastSoldier, AppendNumber);
  AppendFields<B>(out, b, kPlannedFields);
  AppendSlots(out);
  Key(out, "random");
  out += std::to_string(RandomState());
  return out + '}';
}

std::string TickJson(int32_t tick) {
  std::string out = "{";
  Key(out, "tick");
  out += std::to_string(tick);
  AppendSlots(out);
  return out + '}';
}
