/*
 * Converts text between Windows-1252, where each character is one byte, and Unicode or UTF-8, and
 * offers case, comparison and trimming helpers for the one-byte form. Both directions go through a
 * code point and share the kHigh table, which keeps them inverse to each other. There are two
 * UTF-8 readers: a lenient one that drops what it cannot convert, and a strict one used to decide
 * whether an argument is UTF-8 at all.
 */
#include "platform/encoding.h"

#include <algorithm>

namespace kiv {

namespace {

// 0x80..0x9F of Windows-1252; zero marks the five undefined bytes.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Each continuation byte carries six bits under the mark 0x80, and the lead byte holds the rest.
// 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

char32_t Cp1252ToUnicode(unsigned char c) {
  // Undefined bytes have a zero in the table and fall through to return themselves, as do ASCII
  // and 0xA0 to 0xFF, whose code points equal their bytes.
  if (c >= 0x80 && c < 0xA0 && kHigh[c - 0x80] != 0) return kHigh[c - 0x80];
  return c;
}

int UnicodeToCp1252(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  // The index is the distance from 0x80: 0x2122 sits at 25, giving byte 0x99.
  for (int i = 0; i < 32; ++i) {
    if (kHigh[i] != 0 && kHigh[i] == cp) return 0x80 + i;
  }
  // The undefined bytes travel through Unicode as themselves.
  if (cp == 0x81 || cp == 0x8D || cp == 0x8F || cp == 0x90 || cp == 0x9D) return static_cast<int>(cp);
  return -1;
}

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (unsigned char c : text) AppendUtf8(out, Cp1252ToUnicode(c));
  return out;
}

std::string Utf8ToCp1252(std::string_view s, bool* lossless) {
  std::string out;
  // Enough for any input, since a sequence of one to four bytes yields at most one byte.
  out.reserve(s.size());
  bool ok = true;
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    int len;
    if (c < 0x80) { cp = c; len = 1; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; len = 2; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; len = 3; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; len = 4; }
    else { ok = false; ++i; continue; }
    if (i + len > s.size()) { ok = false; break; }
    bool valid = true;
    for (int k = 1; k < len; ++k) {
      unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) { valid = false; break; }
      cp = (cp << 6) | (d & 0x3F);
    }
    // Steps over the lead byte only, so that the byte which broke the sequence is read afresh: C3
    // 41 loses C3 but keeps the A.
    if (!valid) { ok = false; ++i; continue; }
    i += len;
    int b = UnicodeToCp1252(cp);
    // Well formed but without a Windows-1252 byte: the whole sequence has already been passed, so
    // nothing of it is read again.
    if (b < 0) { ok = false; continue; }
    out += static_cast<char>(b);
  }
  if (lossless) *lossless = ok;
  return out;
}

namespace {

// Decodes one well-formed UTF-8 sequence at s[i]: no overlong forms, no surrogates, nothing
// above U+10FFFF. Returns its length, 0 when the bytes there are not UTF-8.
int StrictUtf8(std::string_view s, std::size_t i, char32_t& cp) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  int len;
  char32_t min;
  if (c < 0x80) {
    cp = c;
    // C0 and C1 could only begin overlong forms, and leads above F4 only values past U+10FFFF, so
    // neither range is accepted.
    return 1;
  } else if (c >= 0xC2 && c <= 0xDF) {
    len = 2; cp = c & 0x1F; min = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3; cp = c & 0x0F; min = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4; cp = c & 0x07; min = 0x10000;
  } else {
    return 0;
  }
  if (i + len > s.size()) return 0;
  for (int k = 1; k < len; ++k) {
    const unsigned char d = static_cast<unsigned char>(s[i + k]);
    if ((d & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (d & 0x3F);
  }
  // min is the smallest value that needs this length. E0 80 80 decodes to 0, below 0x800, and is
  // refused.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

std::string ArgumentToCp1252(std::string_view arg) {
  std::string out;
  out.reserve(arg.size());
  for (std::size_t i = 0; i < arg.size();) {
    char32_t cp = 0;
    const int len = StrictUtf8(arg, i, cp);
    // One bad sequence discards what was converted so far and returns the argument untouched, so
    // the result never mixes two readings. A word ending in a lone E9 takes this path, as E9
    // announces three bytes; C3 A9 is converted to E9.
    if (len == 0) return std::string(arg);
    const int b = UnicodeToCp1252(cp);
    out += b < 0 ? '?' : static_cast<char>(b);
    i += static_cast<std::size_t>(len);
  }
  return out;
}

char ToUpper1252(char ch) {
  unsigned char c = static_cast<unsigned char>(ch);
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 32);
  // Accented pairs lie 32 apart, as the ASCII letters do. F7 is the division sign, not a letter,
  // and D7, the multiplication sign, is left out of the lower-case range likewise. DF has no
  // capital here and stays.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char>(c - 32);
  if (c == 0x9A || c == 0x9C || c == 0x9E) return static_cast<char>(c - 16);  // š œ ž
  if (c == 0xFF) return static_cast<char>(0x9F);                             // ÿ
  return ch;
}

char ToLower1252(char ch) {
  unsigned char c = static_cast<unsigned char>(ch);
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char>(c + 32);
  if (c == 0x8A || c == 0x8C || c == 0x8E) return static_cast<char>(c + 16);
  if (c == 0x9F) return static_cast<char>(0xFF);
  return ch;
}

std::string UpperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = ToUpper1252(c);
  return out;
}

std::string LowerCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = ToLower1252(c);
  return out;
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ToUpper1252(a[i]) != ToUpper1252(b[i])) return false;
  }
  return true;
}

int CompareText(std::string_view a, std::string_view b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Compared as unsigned bytes, so accented letters sort after Z rather than before A where char
    // is signed. The order is by byte value, not by a language's alphabet.
    unsigned char x = static_cast<unsigned char>(ToUpper1252(a[i]));
    unsigned char y = static_cast<unsigned char>(ToUpper1252(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  // With equal beginnings the shorter text comes first.
  return a.size() < b.size() ? -1 : 1;
}

std::string Trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
  return std::string(s.substr(b, e - b));
}

void SplitKeyValue(std::string_view line, std::string& key, std::string& value) {
  // An equals sign wins even when a TAB stands before it. Only the first one splits, so "a=b=c"
  // gives the key "a" and the value "b=c".
  std::size_t sep = line.find('=');
  if (sep == std::string_view::npos) sep = line.find('\t');
  if (sep == std::string_view::npos) {
    key = Trim(line);
    value = "ERROR!!!";
    return;
  }
  key = Trim(line.substr(0, sep));
  value = Trim(line.substr(sep + 1));
}

}  // namespace kiv
