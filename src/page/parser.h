// The tag tokenizer: a cursor over the inside of one tag with case-insensitive matching.
// Mismatches raise EParseError in strict mode and only set a flag in quiet mode.
#pragma once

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

  // Attribute readers; they leave the parser quiet.
  void ReadValue(std::string& value);
  int ReadInt(int min, int max, int defaultValue);
  // Like ReadInt, but also hands back the value text as written (after quote removal).
  int ReadInt(int min, int max, int defaultValue, std::string& written);
  void ReadQuoted(std::string& value);

 private:
  std::string_view text_;
  std::string upper_;
  std::size_t pos_ = 0;
  bool strict_ = true;
  bool error_ = false;
  std::string token_;
};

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
