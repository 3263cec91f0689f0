// Windows-1252 inside the program, Unicode and UTF-8 at the edges.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kiv {

// The Unicode code point of a Windows-1252 byte (undefined bytes map to themselves).
char32_t Cp1252ToUnicode(unsigned char c);
// The Windows-1252 byte of a code point, or -1 when it has none.
int UnicodeToCp1252(char32_t cp);

std::string Cp1252ToUtf8(std::string_view text);
// Characters without a Windows-1252 form are dropped; `lossless` tells whether any were.
std::string Utf8ToCp1252(std::string_view utf8, bool* lossless = nullptr);

// A command-line argument as Windows-1252. Well-formed UTF-8 (what a UTF-8 terminal sends)
// is converted, characters without a Windows-1252 form becoming "?"; anything else is taken
// as Windows-1252 bytes already (a Latin-1 terminal, or a script written in the code page).
std::string ArgumentToCp1252(std::string_view arg);

// Upper and lower case of Windows-1252 text, accented letters included.
char ToUpper1252(char c);
char ToLower1252(char c);
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);
bool SameText(std::string_view a, std::string_view b);       // case-insensitive equality
int CompareText(std::string_view a, std::string_view b);     // case-insensitive order
std::string Trim(std::string_view s);                        // removes codes 0..32 at both ends

// Splits at the first "=" (or the first TAB when there is none), trimming both parts.
// Without a separator the value is "ERROR!!!".
void SplitKeyValue(std::string_view line, std::string& key, std::string& value);

}  // namespace kiv
