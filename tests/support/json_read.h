// A strict JSON reader for the tests: it accepts exactly one value with only
// whitespace around it, and refuses anything the grammar does not allow, as
// well as two equal keys in one object, raw bytes above 0x7F and \u escapes
// above \u00FF (the game writes ASCII and escapes single bytes). \u0000 ...
// \u00FF give that byte, so a soldier's name reads back byte for byte.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

struct JsonMember;  // an object's key and value; complete below

struct JsonValue {
  enum Kind { Null, Bool, Number, String, Array, Object };
  Kind kind = Null;
  bool boolean = false;
  bool integral = false;  // a number without fraction or exponent
  int64_t integer = 0;    // its value, when integral
  double number = 0;
  std::string text;                                        // a string's bytes
  std::vector<JsonValue> items;                            // an array's values
  std::vector<JsonMember> members;                         // an object's, in order

  // The member called `key`; a Null value when there is none.
  const JsonValue& operator[](const std::string& key) const;
  // Item `i` of an array; a Null value past its end.
  const JsonValue& operator[](size_t i) const { return i < items.size() ? items[i] : Missing(); }
  bool Has(const std::string& key) const;
  static const JsonValue& Missing();
};

// A pair of its own: std::pair would need JsonValue complete inside JsonValue.
struct JsonMember {
  std::string first;
  JsonValue second;
};

inline const JsonValue& JsonValue::Missing() {
  static const JsonValue none;
  return none;
}

inline const JsonValue& JsonValue::operator[](const std::string& key) const {
  for (const auto& member : members) {
    if (member.first == key) return member.second;
  }
  return Missing();
}

inline bool JsonValue::Has(const std::string& key) const {
  for (const auto& member : members) {
    if (member.first == key) return true;
  }
  return false;
}

class JsonReader {
 public:
  explicit JsonReader(const std::string& text) : text_(text) {}

  // The whole text as one value; false with `error` saying where it went wrong.
  bool Read(JsonValue* value, std::string* error) {
    bool ok = Value(value, 0);
    Space();
    ok = ok && at_ == text_.size();
    if (!ok && error) *error = "invalid JSON at byte " + std::to_string(at_) + ": " + text_.substr(at_, 40);
    return ok;
  }

 private:
  static constexpr int kDeepest = 64;

  void Space() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) {
      ++at_;
    }
  }
  bool Take(char c) {
    if (at_ >= text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }
  bool Word(const char* word) {
    const std::string w(word);
    if (text_.compare(at_, w.size(), w) != 0) return false;
    at_ += w.size();
    return true;
  }
  bool Digits() {
    const size_t start = at_;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
    return at_ > start;
  }

  bool Value(JsonValue* v, int depth) {
    if (depth > kDeepest) return false;
    Space();
    if (at_ >= text_.size()) return false;
    const char c = text_[at_];
    if (c == '{') return ObjectValue(v, depth);
    if (c == '[') return ArrayValue(v, depth);
    if (c == '"') {
      v->kind = JsonValue::String;
      return StringValue(&v->text);
    }
    if (Word("null")) return true;
    if (Word("true") || Word("false")) {
      v->kind = JsonValue::Bool;
      v->boolean = c == 't';
      return true;
    }
    return NumberValue(v);
  }

  bool ObjectValue(JsonValue* v, int depth) {
    v->kind = JsonValue::Object;
    ++at_;
    Space();
    if (Take('}')) return true;
    do {
      Space();
      JsonMember member;
      if (!StringValue(&member.first) || v->Has(member.first)) return false;
      Space();
      if (!Take(':') || !Value(&member.second, depth + 1)) return false;
      v->members.push_back(std::move(member));
      Space();
    } while (Take(','));
    return Take('}');
  }

  bool ArrayValue(JsonValue* v, int depth) {
    v->kind = JsonValue::Array;
    ++at_;
    Space();
    if (Take(']')) return true;
    do {
      v->items.emplace_back();
      if (!Value(&v->items.back(), depth + 1)) return false;
      Space();
    } while (Take(','));
    return Take(']');
  }

  bool NumberValue(JsonValue* v) {
    const size_t start = at_;
    Take('-');
    if (!Take('0') && !Digits()) return false;
    v->integral = true;
    if (Take('.')) {
      v->integral = false;
      if (!Digits()) return false;
    }
    if (Take('e') || Take('E')) {
      v->integral = false;
      if (!Take('+')) Take('-');
      if (!Digits()) return false;
    }
    const std::string number = text_.substr(start, at_ - start);
    v->kind = JsonValue::Number;
    v->number = std::strtod(number.c_str(), nullptr);
    if (v->integral) v->integer = std::strtoll(number.c_str(), nullptr, 10);
    return true;
  }

  bool StringValue(std::string* out) {
    if (!Take('"')) return false;
    while (at_ < text_.size()) {
      const auto c = static_cast<unsigned char>(text_[at_++]);
      if (c == '"') return true;
      if (c < 0x20 || c > 0x7F) return false;
      if (c != '\\') {
        *out += static_cast<char>(c);
        continue;
      }
      if (!Escape(out)) return false;
    }
    return false;
  }

  static int HexDigit(char h) {
    if (h >= '0' && h <= '9') return h - '0';
    if (h >= 'a' && h <= 'f') return h - 'a' + 10;
    if (h >= 'A' && h <= 'F') return h - 'A' + 10;
    return -1;
  }

  bool Escape(std::string* out) {
    if (at_ >= text_.size()) return false;
    const char e = text_[at_++];
    const char* const simple = "\"\\/bfnrt";
    const char* const meant = "\"\\/\b\f\n\r\t";
    for (int i = 0; simple[i]; ++i) {
      if (e != simple[i]) continue;
      *out += meant[i];
      return true;
    }
    if (e != 'u' || at_ + 4 > text_.size()) return false;
    uint32_t code = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = HexDigit(text_[at_++]);
      if (digit < 0) return false;
      code = code * 16 + static_cast<uint32_t>(digit);
    }
    if (code > 0xFF) return false;  // the game escapes single bytes only
    *out += static_cast<char>(code);
    return true;
  }

  const std::string& text_;
  size_t at_ = 0;
};

// `text` as one JSON value; false (and `error`, when given) if it is not valid JSON.
inline bool ParseJson(const std::string& text, JsonValue* value, std::string* error = nullptr) {
  return JsonReader(text).Read(value, error);
}
