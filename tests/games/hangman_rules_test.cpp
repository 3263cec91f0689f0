#include "games/hangman_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace kiv {
namespace {

TEST(HangmanRules, WhatShowsFromTheStart) {
  const std::pair<const char*, const char*> cases[] = {
      {"apple", "_____"},
      {"ice cream", "___ _____"},
      {"gato [animal]", "____ [animal]"},       // a note shows with its brackets
      {"a[b]c", "_[b]_"},
      {"\xBFqu\xE9?", "\xBF___?"},               // ¿qué?
      {"l'eau", "_'___"},
      {"rock-'n'-roll!", "____-'_'-____!"},
      {"A/B (x); y, z.", "_/_ (_); _, _."},
      {"\xA1ol\xE9!", "\xA1___!"},              // ¡olé!
      {"Stra\xDF" "e", "______"},                // ß hides like any letter
      {"", ""},
  };
  for (const auto& [solution, display] : cases)
    EXPECT_EQ(HangmanDisplay(solution), display) << solution;
}

TEST(HangmanRules, AGuessRevealsItsLetterGroup) {
  struct Case {
    const char* solution;
    char letter;
    const char* display;
  };
  const Case cases[] = {
      {"M\xE4" "dchen", 'A', "_\xE4_____"},       // A reveals ä
      {"c\x9Cur", 'O', "_\x9C__"},                // O reveals œ
      {"\x8C" "uvre", 'o', "\x8C____"},           // a lower-case guess, Œ
      {"No\xEBl", 'E', "__\xEB_"},
      {"\xCAtes", 'E', "\xCA_e_"},
      {"ni\xF1o", 'N', "n_\xF1_"},                // n and ñ, not o
      {"o p\xE3o", 'A', "_ _\xE3_"},             // A reveals ã (Portuguese)
      {"os p\xF5" "es", 'o', "o_ _\xF5__"},          // o reveals õ
      {"gar\xE7on", 'C', "___\xE7__"},
      {"\xC4rger", 'a', "\xC4____"},
      {"Stra\xDF" "e", 'S', "S_____"},            // ß is no S
      {"york", 'Y', "y___"},                       // no group: the letter in both cases
      {"anana [x]", 'X', "_____ [x]"},            // a note shows already
      {"apple", '1', "_____"},
      {"apple", '\xE4', "_____"},                 // only A..Z are guesses
  };
  for (const Case& c : cases) {
    std::string display = HangmanDisplay(c.solution);
    RevealLetter(c.solution, display, c.letter);
    EXPECT_EQ(display, c.display) << c.solution << " " << c.letter;
  }
}

TEST(HangmanRules, WordsThatFitAndHiddenCounts) {
  const std::tuple<const char*, bool, int> cases[] = {
      {"apple", true, 5},
      {"Stra\xDF" "e", true, 6},  // can be lost or given up only, still a word to play
      {"\xDF", false, 1},          // nothing any letter reveals
      {"[note]", false, 0},
      {"...", false, 0},
      {"snake_case", true, 9},     // its own "_" is not waiting for a guess
      {"_", false, 0},
      {"", false, 0},
  };
  for (const auto& [solution, fits, hidden] : cases) {
    EXPECT_EQ(HangmanWordFits(solution), fits) << solution;
    EXPECT_EQ(HiddenCount(solution, HangmanDisplay(solution)), hidden) << solution;
  }
  std::string display = HangmanDisplay("snake_case");
  for (char c : std::string("SNAKECS")) RevealLetter("snake_case", display, c);
  EXPECT_EQ(display, "snake_case");
  EXPECT_EQ(HiddenCount("snake_case", display), 0);
}

TEST(HangmanRules, TheGivenUpWordMarksWhatWasMissed) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"banana", "_a_a_a", "<+bad>b<+good>a<+bad>n<+good>a<+bad>n<+good>a"},
      {"banana", "ba____", "ba<+bad>nana<+good>"},
      {"banana", "banana", "banana"},
      {"el gato", "__ ____", "<+bad>el<+good> <+bad>gato<+good>"},
      {"perro [dog]", "p_rr_ [dog]", "p<+bad>e<+good>rr<+bad>o<+good> [dog]"},
  };
  for (const auto& [solution, display, markup] : cases)
    EXPECT_EQ(RevealedWordMarkup(solution, display), markup) << solution;
}

}  // namespace
}  // namespace kiv
