/*
 * Moves a cursor over the text of one tag and cuts names, values and integers out of it. Matching
 * uses an upper-case copy while tokens come from the original at the same positions, so both must
 * have the same length. A mismatch in Expect or ReadUntil goes to Fail, which throws or sets a
 * flag depending on the mode. The value readers switch to quiet mode and collect that flag with
 * TakeError after each step.
 */
#include "page/parser.h"

#include <algorithm>
#include <cstdint>

#include "platform/encoding.h"

namespace kiv {

TParser::TParser(std::string_view text) : text_(text), upper_(UpperCase(text)) {}

void TParser::Fail(const std::string& message) {
  if (strict_) throw EParseError(message);
  error_ = true;
}

void TParser::SkipBlanks() {
  while (pos_ < text_.size() && IsBlankChar(text_[pos_])) ++pos_;
}

static bool StartsWithNoCase(std::string_view upperText, std::size_t pos, std::string_view word) {
  // The cursor never passes the end of the text, so this unsigned difference cannot wrap; at the
  // end it is 0.
  if (upperText.size() - pos < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (upperText[pos + i] != ToUpper1252(word[i])) return false;
  return true;
}

bool TParser::Accept(std::string_view word) {
  if (word.empty() || !StartsWithNoCase(upper_, pos_, word)) return false;
  pos_ += word.size();
  return true;
}

void TParser::Expect(std::string_view word) {
  SkipBlanks();
  if (StartsWithNoCase(upper_, pos_, word)) {
    pos_ += word.size();
    return;
  }
  Fail("Expected \"" + std::string(word) + "\"");
}

// The first match wins, so a longer word must stand before a shorter one it begins with. lastIndex
// counts from 0 and is cut to the list, while the result counts from 1.
int TParser::ExpectOneOf(const std::vector<std::string_view>& words, int lastIndex) {
  SkipBlanks();
  int last = std::min(lastIndex, static_cast<int>(words.size()) - 1);
  for (int i = 0; i <= last; ++i)
    if (Accept(words[static_cast<std::size_t>(i)])) return i + 1;
  Fail("Expected one of several tokens " + (words.empty() ? std::string() : std::string(words[0])));
  return 0;
}

void TParser::ReadUntil(std::string_view delimiter) {
  SkipBlanks();
  std::string upperDelim = UpperCase(delimiter);
  std::size_t found = upperDelim.empty() ? std::string::npos : upper_.find(upperDelim, pos_);
  if (delimiter == " ") {
    std::size_t cr = upper_.find('\r', pos_);
    if (cr != std::string::npos && (found == std::string::npos || cr < found)) found = cr;
  }
  // On failure token_ keeps its former value and the cursor has only passed blanks, so callers can
  // still fetch the text with Rest.
  if (found == std::string::npos) {
    Fail("Couldn't find \"" + std::string(delimiter) + "\"");
    return;
  }
  token_.assign(text_.substr(pos_, found - pos_));
  // A CR ending a blank-delimited token is one character, like the space.
  pos_ = found + (text_[found] == '\r' && delimiter == " " ? 1 : delimiter.size());
}

std::string TParser::Rest() {
  SkipBlanks();
  return std::string(text_.substr(pos_));
}

bool TParser::TakeError() {
  bool e = error_;
  error_ = false;
  return e;
}

static void StripQuotes(std::string& v) {
  if (!v.empty() && v.front() == '"') v.erase(0, 1);
  if (!v.empty() && v.back() == '"') v.pop_back();
}

std::string TParser::ReadValue() {
  Quiet();
  TakeError();
  Expect("=");
  bool failed = TakeError();
  ReadUntil(" ");
  // TakeError stands on the left so that it runs, and clears the flag, even when failed is already
  // true.
  failed = TakeError() || failed;
  std::string value = failed ? Rest() : token_;
  StripQuotes(value);
  return value;
}

// A number outside the range is clamped: 300 with a range of 0 to 255 gives 255. Text that is no
// number gives defaultValue, which is not clamped.
int TParser::ReadInt(int min, int max, int defaultValue, std::string& written) {
  written = ReadValue();
  int n = 0;
  if (!TryStrToInt(written, n)) return defaultValue;
  if (n > max) n = max;
  if (n < min) n = min;
  return n;
}

int TParser::ReadInt(int min, int max, int defaultValue) {
  std::string written;
  return ReadInt(min, max, defaultValue, written);
}

std::string TParser::ReadQuoted() {
  Quiet();
  TakeError();
  Expect("=");
  bool failed = TakeError();
  Expect("\"");
  failed = TakeError() || failed;
  // ReadUntil skips blanks first, so those right after the opening quote are lost: =" ab " gives
  // "ab ".
  ReadUntil("\"");
  failed = TakeError() || failed;
  return failed ? std::string() : token_;
}

std::string TParser::ReadLinkValue() {
  Quiet();
  TakeError();
  Expect("=");
  if (TakeError()) return {};
  std::string rest = Rest();
  if (!rest.empty() && rest.front() == '"') {
    Expect("\"");
    ReadUntil("\"");
    if (TakeError()) {
      // No closing quote: the value runs to the end of the tag.
      std::string value = Rest();
      MoveToEnd();
      return value;
    }
    return token_;
  }
  ReadUntil(" ");
  if (TakeError()) {
    // The failed ReadUntil left the cursor before the value; without this move the value would
    // next be tried as an attribute name.
    MoveToEnd();
    return rest;
  }
  return token_;
}

bool TryStrToInt(std::string_view s, int& out) {
  // Leading blanks are accepted like the platform conversion does; nothing may trail.
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
    negative = s[i] == '-';
    ++i;
  }
  bool hex = false;
  if (i < s.size() && s[i] == '$') {
    hex = true;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  if (i >= s.size()) return false;
  long long v = 0;
  for (; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return false;
    v = v * (hex ? 16 : 10) + d;
    // Checked at each digit, so v cannot overflow however long the input is. Decimal lets
    // 2147483648 through here because it is valid after a minus sign; without one it is refused
    // below.
    if (hex ? v > 0xFFFFFFFFLL : v > 2147483648LL) return false;
  }
  if (hex) {
    // Hexadecimal values wrap into the 32-bit range, as the platform's conversion does.
    std::uint32_t u = static_cast<std::uint32_t>(v);
    // "$FFFFFFFF" gives -1, and so does "-$1".
    out = static_cast<int>(negative ? 0u - u : u);
    return true;
  }
  if (negative) v = -v;
  if (v > 2147483647LL) return false;
  out = static_cast<int>(v);
  return true;
}

std::string ReadTagName(TParser& parser, std::string_view tagText) {
  parser.Quiet();
  parser.ReadUntil(" ");
  std::string name;
  if (parser.TakeError()) {
    // The whole text is the name; nothing is left for the handler.
    name = parser.Rest();
    parser.MoveToEnd();
  } else {
    name = parser.Token();
  }
  // Handlers start in strict mode, so a mismatch throws until a value reader turns the parser
  // quiet.
  parser.Strict();
  return UpperCase(name);
}

}  // namespace kiv
