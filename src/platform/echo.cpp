#include "platform/echo.h"

std::string Echo(const std::string& text) {
  size_t length = text.size();
  if (length > kEchoLimit) {
    length = kEchoLimit;
    // Never half a UTF-8 character: back up over its continuation bytes.
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  }
  std::string shown = text.substr(0, length);
  for (char& c : shown) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = '?';
  }
  return length < text.size() ? shown + "..." : shown;
}
