/*
 * Keeps the state of a word as two strings of equal length, the solution and its display, compared
 * position by position. HangmanDisplay makes the first display, RevealLetter copies guessed
 * characters into it, and HiddenCount and RevealedWordMarkup read what is still missing.
 * Characters are single bytes, so an index means the same place in both strings.
 */
#include "games/hangman_rules.h"

#include <array>

namespace kiv {

namespace {

// A guessed letter reveals its whole group; the first group holding the letter counts.
// Portuguese needs ã and õ: without them "o pão" could never be solved.
constexpr std::array<std::string_view, 7> kLetterGroups = {
    "a\xE1\xE0\xE2\xE4\xE6\xE3" "A\xC1\xC0\xC2\xC4\xC6\xC3",
    "e\xE9\xE8\xEA\xEB" "E\xC9\xC8\xCA\xCB",
    "i\xED\xEC\xEE\xEF" "I\xCD\xCC\xCE\xCF",
    "o\xF3\xF2\xF4\xF6\x9C\xF5" "O\xD3\xD2\xD4\xD6\x8C\xD5",
    "u\xFA\xF9\xFB\xFC" "U\xDA\xD9\xDB\xDC",
    "n\xF1" "N\xD1",
    "c\xE7" "C\xC7",
};

// Shown from the start: punctuation, brackets, slash and blank.
constexpr std::string_view kAlwaysShown = ".,;-'!\xA1?\xBF[]()/ ";

// Returns an empty view for a letter without accented forms, in which no character is ever found.
std::string_view GroupOf(char lower) {
  for (std::string_view group : kLetterGroups)
    if (group.find(lower) != std::string_view::npos) return group;
  return {};
}

bool IsHidden(std::string_view solution, std::string_view display, std::size_t i) {
  // A "_" of the word itself shows as what it is and is never waiting for a guess.
  return i < display.size() && display[i] == kHiddenChar && solution[i] != kHiddenChar;
}

}  // namespace

// The note begins before its "[" is tested and ends after its "]", so both brackets belong to it:
// "casa [f]" becomes "____ [f]". An unclosed note shows the rest of the word.
std::string HangmanDisplay(std::string_view solution) {
  std::string display(solution);
  bool inNote = false;
  for (char& c : display) {
    if (c == '[') inNote = true;
    bool shown = inNote || kAlwaysShown.find(c) != std::string_view::npos;
    if (c == ']') inNote = false;
    if (!shown) c = kHiddenChar;
  }
  return display;
}

int HiddenCount(std::string_view solution, std::string_view display) {
  int count = 0;
  for (std::size_t i = 0; i < solution.size(); ++i)
    if (IsHidden(solution, display, i)) ++count;
  return count;
}

// Copies the character from the solution, not the guessed letter, so case and accents survive: N
// turns "___" for "año" into "_ñ_".
void RevealLetter(std::string_view solution, std::string& display, char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z') return;
  const char lower = static_cast<char>(letter - 'A' + 'a');
  const std::string_view group = GroupOf(lower);
  for (std::size_t i = 0; i < solution.size(); ++i) {
    const char c = solution[i];
    bool match = c == letter || c == lower || group.find(c) != std::string_view::npos;
    if (match && IsHidden(solution, display, i)) display[i] = c;
  }
}

bool IsGuessable(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  for (std::string_view group : kLetterGroups)
    if (group.find(c) != std::string_view::npos) return true;
  return false;
}

// A word such as "123" is hidden but no letter reveals it, so it does not fit.
bool HangmanWordFits(std::string_view solution) {
  const std::string display = HangmanDisplay(solution);
  for (std::size_t i = 0; i < solution.size(); ++i)
    if (IsHidden(solution, display, i) && IsGuessable(solution[i])) return true;
  return false;
}

// Neighbouring missed characters share one marked run: "casa" shown as "c_s_" gets two runs, one
// for each a. A run reaching the end is closed after the loop.
std::string RevealedWordMarkup(std::string_view solution, std::string_view display) {
  std::string text;
  bool inRun = false;
  for (std::size_t i = 0; i < solution.size(); ++i) {
    const bool missed = IsHidden(solution, display, i);
    if (missed && !inRun) text += "<+bad>";
    if (!missed && inRun) text += "<+good>";
    inRun = missed;
    text += solution[i];
  }
  if (inRun) text += "<+good>";
  return text;
}

}  // namespace kiv
