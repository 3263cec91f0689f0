// Attribute values shared by many tags: colour values and coordinate lists.
#include <algorithm>
#include <unordered_set>

#include "page/parser.h"
#include "page/page_document.h"
#include "platform/encoding.h"

namespace kiv {

namespace {

// Eight digits at most, so the value fits into 32 bits. On failure out is left unchanged and the
// caller picks the fallback.
bool ParseHex(std::string_view s, std::uint32_t& out) {
  if (s.empty() || s.size() > 8) return false;
  std::uint32_t v = 0;
  for (char ch : s) {
    int d;
    if (ch >= '0' && ch <= '9') d = ch - '0';
    else if (ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
    else if (ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
    else return false;
    v = v * 16 + static_cast<std::uint32_t>(d);
  }
  out = v;
  return true;
}

std::string ColourNameValue(const TPageDocument& page, const std::string& name) {
  for (const auto& [n, v] : page.colourNames)
    if (n == name) return v;
  return std::string();
}

}  // namespace

// Resolves in steps: quotes, "random", a variable, colour names, a random list, and finally a "#"
// or "i" number. Text that is empty or ends up undefined gives white.
TColor TPageDocument::ColorValue(std::string_view text) {
  if (text.empty()) return 0xFFFFFF;
  std::string v = LowerCase(text);
  if (!v.empty() && v.front() == '"') v.erase(0, 1);
  if (!v.empty() && v.back() == '"') v.pop_back();

  // With 0 to 5 from Random, each channel is one of 0, 51, 102, 153, 204 and 255.
  if (v == "random") return RGBColor(Random(6) * 51, Random(6) * 51, Random(6) * 51);

  if (!v.empty() && v.front() == '$') {
    // A page marked as a child reads the variable from its parent if it has one. Colour names are
    // still looked up in this page.
    const TPageDocument* source = this;
    if (htmlChild_)
      if (const TPageDocument* parent = ParentDocument()) source = parent;
    v = source->GetVariable(std::string_view(v).substr(1));
  }

  // Colour names may refer to each other; a name seen twice is a circle and ends as undefined.
  std::unordered_set<std::string> seen;
  // A value starting with "#", "i" or "?" is final, so a name beginning that way is not looked up.
  while (!v.empty() && v.front() != '#' && v.front() != 'i' && v.front() != '?') {
    if (!seen.insert(v).second) {
      v.clear();
      break;
    }
    v = ColourNameValue(*this, v);
  }

  if (!v.empty() && v.front() == '?') {
    std::string_view list = std::string_view(v).substr(1);
    // Each entry takes seven characters, six digits and a separator, the last one included.
    // "ff0000,00ff00," has 14 characters and so two entries, the second starting at 7.
    std::size_t count = list.size() / 7;
    if (count == 0) {
      // Fewer than seven characters: one entry at most, taken as written.
      v = "#" + std::string(list.substr(0, 6));
    } else {
      std::size_t pick = static_cast<std::size_t>(Random(static_cast<int>(count)));
      v = "#" + std::string(list.substr(pick * 7, 6));
    }
  }

  if (v.empty()) return 0xFFFFFF;
  if (v.front() == '#') {
    std::uint32_t n;
    // Text that is not hex becomes 255, which the reordering below turns into 0xFF0000, blue. A
    // valid "#ff8000" becomes 0x0080FF.
    if (!ParseHex(std::string_view(v).substr(1), n)) n = 255;
    // Markup writes red first; the colour value keeps red in the low byte.
    return ((n & 0xFF) << 16) | (n & 0xFF00) | ((n >> 16) & 0xFF) | (n & 0xFF000000);
  }
  if (v.front() == 'i') {
    int n;
    if (!TryStrToInt(std::string_view(v).substr(1), n)) n = 128;
    // "i5" gives 0x01000005: the high byte marks the rest as a number and not a mix of red, green
    // and blue.
    return static_cast<TColor>(n) + 0x01000000u;
  }
  return 0xFFFFFF;
}

TPageDocument::Coords TPageDocument::CoordinateList(std::string_view text) {
  std::string s(text);
  if (!s.empty() && s.front() == '#' && aliases) s = aliases->Get(s, "");
  if (!s.empty() && s.front() == '"') s.erase(0, 1);
  if (!s.empty() && s.back() == '"') s.pop_back();

  std::string parts[4];
  {
    std::size_t i = 0, start = 0;
    // Parts after the fourth are dropped, and missing ones stay empty and end as kNotGiven.
    while (i < 4) {
      std::size_t comma = s.find(',', start);
      parts[i++] = s.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }

  const int refs[2] = {ClientWidth(), ClientHeight()};
  int values[4];
  bool star = false;
  for (int i = 0; i < 4; ++i) {
    std::string p = Trim(parts[i]);
    if (!p.empty()) {
      star = p.front() == '*';
      if (star) p.erase(0, 1);
    }
    int n;
    // An empty part does not reset star, so the part itself is tested again. Otherwise the empty y
    // in "*," would count as a star as well.
    if (p.empty() && star && !Trim(parts[i]).empty()) {
      n = 0;  // "*" alone: the middle
    } else if (p.empty() || !TryStrToInt(Trim(p), n)) {
      values[i] = kNotGiven;
      continue;
    }
    // With a client width of 800, "*10" gives x = 410. For the width and height the star is
    // removed without effect.
    if (star && i < 2) n += refs[i] / 2;
    values[i] = n;
  }
  // Below -10000 the remainder counts from the right or bottom edge: with a width of 800, -10020
  // gives 780.
  for (int i = 0; i < 2; ++i)
    if (values[i] < -10000) values[i] = refs[i] + values[i] % 10000;
  // Sizes below 1 reach towards the far edge: with a width of 800 and x = 100, -20 gives 680. This
  // needs the final x and y, so it runs last.
  for (int i = 2; i < 4; ++i)
    if (values[i] != kNotGiven && values[i] < 1) values[i] = refs[i - 2] + values[i] - values[i - 2];
  return {values[0], values[1], values[2], values[3]};
}

}  // namespace kiv
