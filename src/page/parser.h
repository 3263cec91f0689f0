// The tag tokenizer: a cursor over the inside of one tag with case-insensitive matching.
// Mismatches raise EParseError in strict mode and only set a flag in quiet mode.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

class EParseError : public std::runtime_error {
 public:
  explicit EParseError(const std::string& message) : std::runtime_error(message) {}
};

class TParser {
 public:
  // The text must stay alive while the parser is used; it is not copied.
  explicit TParser(std::string_view text);

  void Fail(const std::string& message);
  void SkipBlanks();
  void Expect(std::string_view word);
  // 1-based number of the first word the text begins with, 0 when none.
  int ExpectOneOf(const std::vector<std::string_view>& words, int lastIndex);
  int ExpectOneOf(const std::vector<std::string_view>& words) {
    return ExpectOneOf(words, static_cast<int>(words.size()) - 1);
  }
  void ReadUntil(std::string_view delimiter);
  // Blanks skipped; the text from the position to the end. The position does not move.
  std::string Rest();
  void MoveToEnd() { pos_ = text_.size(); }
  void Quiet() { strict_ = false; }
  void Strict() { strict_ = true; }
  bool IsStrict() const { return strict_; }
  bool TakeError();

  const std::string& Token() const { return token_; }
  std::size_t Position() const { return pos_; }

  // Moves past `word` when the text at the position begins with it, letter case ignored.
  // An empty word never matches.
  bool Accept(std::string_view word);

  // Attribute readers, each reading "=" and a value. They leave the parser quiet and the
  // error flag clear. Every step runs even when an earlier one failed, so a missing "="
  // costs only this value and reading goes on after it.
  // Up to the next blank, or the rest of the tag when none follows; quotes are optional.
  std::string ReadValue();
  int ReadInt(int min, int max, int defaultValue);
  // Like ReadInt, but also hands back the value text as written (after quote removal).
  int ReadInt(int min, int max, int defaultValue, std::string& written);
  // Between double quotes; empty when any of them is missing.
  std::string ReadQuoted();
  // Link values: quoted up to the next double quote (to the end of the tag when it is not
  // closed), unquoted up to the next blank. Without "=" the value is empty and the position
  // stays.
  std::string ReadLinkValue();

 private:
  std::string_view text_;
  std::string upper_;
  std::size_t pos_ = 0;
  bool strict_ = true;
  bool error_ = false;
  std::string token_;
};

// One row of a tag's attribute table: the name (a longer name must come before a shorter one
// it begins with) and the function that reads the value and acts on it.
template <class State>
struct TAttribute {
  std::string_view name;
  void (*read)(TParser&, State&);
};

// The attribute loop of all tags: names in any order, letter case ignored; reading ends at
// the first word that names no row. A reader that moves the parser to the end ends it too.
template <class State, std::size_t N>
void ReadAttributes(TParser& parser, const TAttribute<State> (&rows)[N], State& state) {
  parser.Quiet();
  parser.TakeError();
  for (;;) {
    parser.SkipBlanks();
    const TAttribute<State>* row = nullptr;
    for (const TAttribute<State>& r : rows) {
      if (parser.Accept(r.name)) {
        row = &r;
        break;
      }
    }
    if (row == nullptr) return;
    row->read(parser, state);
    parser.Quiet();
    parser.TakeError();
  }
}

// "Blank": codes 1 to 32.
constexpr bool IsBlankChar(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return u >= 1 && u <= 32;
}

// Integer conversion of the platform: optional sign, decimal digits, or "$" and hex digits.
bool TryStrToInt(std::string_view s, int& out);

// Reads a tag: the name (upper case) and the parser positioned after it.
std::string ReadTagName(TParser& parser, std::string_view tagText);

}  // namespace kiv
