// The rules of Hangman on one word (Windows-1252): which characters show from the start,
// which characters a guessed letter reveals, and the word as shown once it is given up.
#pragma once

#include <string>
#include <string_view>

namespace kiv {

inline constexpr char kHiddenChar = '_';

// The word as first shown: every character outside "[...]" notes becomes "_", except
// punctuation and blanks.
std::string HangmanDisplay(std::string_view solution);

// How many characters of the word are still hidden.
int HiddenCount(std::string_view solution, std::string_view display);

// Reveals every hidden character that the letter (A..Z, either case) stands for: the letter
// itself in both cases and, for a, e, i, o, u, n and c, their accented forms.
void RevealLetter(std::string_view solution, std::string& display, char letter);

// Some letter A..Z reveals this character.
bool IsGuessable(char c);

// The word has something to guess: a hidden character that some letter reveals.
bool HangmanWordFits(std::string_view solution);

// The whole word, each run of characters not found between "<+bad>" and "<+good>".
std::string RevealedWordMarkup(std::string_view solution, std::string_view display);

}  // namespace kiv
