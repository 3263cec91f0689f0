// The rules by which an answer field judges what the learner typed, marks an almost-right
// answer and helps: plain functions over Windows-1252 text, so they can be checked alone.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

// Random numbers 0..n-1 (the page's generator, or a fixed one in tests).
using TRandomSource = std::function<int(int n)>;

// Answer fields cycle through sixteen accent groups; the entry field has no "sß" group.
enum class TAccentGroups { AnswerField, EntryField };

// The next character of c's accent group (after the last comes the first); false when c
// is in none of the groups.
bool NextAccent(char c, TAccentGroups groups, char& next);
// Whether a and b belong to one accent group.
bool SameAccentGroup(char a, char b);

// Characters a field accepts from the keyboard: all but the control codes 0..31 and 127.
bool AcceptChar(char c);

// The window match of x within y: the longest of the walks that start at offsets
// 0..min(|y| / 2, 5) - 1 of x and take a character when it occurs among the next four of y.
std::string WindowMatch(std::string_view x, std::string_view y);
// An approximation of the longest common subsequence of answer and solution.
std::string CommonString(std::string_view answer, std::string_view solution);
// Whether an answer is near a solution, given their common string.
bool IsNear(std::string_view answer, std::string_view solution, std::string_view common);

enum class TVerdictKind {
  Right,        // equals a solution: the field hides
  AlmostRight,  // near a solution: letters marked, the text stays
  Wrong,        // cleared, the learner tries again
  GivenUp,      // wrong at the fifth attempt (or empty): the field hides
};

struct TVerdict {
  TVerdictKind kind = TVerdictKind::Wrong;
  int attempts = 0;      // the attempt counter after this answer
  int solution = -1;     // the solution that was equal or nearest
  std::string common;    // common string with the nearest solution
};

// Judges one Return: attemptsBefore is the counter before it.
TVerdict JudgeAnswer(const std::vector<std::string>& solutions, std::string_view answer,
                     int attemptsBefore);

// An answer that is a solution without its leading article ("Katze" for "die Katze",
// "uva" for "l'uva"): which solution, and how many characters of it the article takes
// (with its blank). solution is -1 when the answer is not such a noun.
struct TMissingArticle {
  int solution = -1;
  int length = 0;
};
TMissingArticle MissingArticle(const std::vector<std::string>& solutions, std::string_view answer);

struct TMarking {
  std::vector<bool> red;  // per character of the answer
  int caret = 0;          // characters before the caret
};
// Marks an almost-right answer against its solution and their common string.
TMarking MarkAlmostRight(std::string_view answer, std::string_view solution,
                         std::string_view common);

// The help text for HELP "*": the word with letters hidden behind "_".
std::string HelpMask(std::string_view word, const TRandomSource& random);
// Where F2 puts the caret in the help text: before the first "_" or ".", else at the end.
int HelpCaret(std::string_view help);

// LSG of EDIT: split at ";", the character after each ";" skipped, pieces trimmed.
std::vector<std::string> SplitEditSolutions(std::string_view value);
// LSG of a gap: split at "; " without trimming; an empty value is one empty solution.
std::vector<std::string> SplitGapSolutions(std::string_view value);

// The point size an answer field takes for a font of the given pixel height.
int AnswerFieldPointSize(int pixelHeight);
// The font height (negative: character height) of an answer field whose text format has
// the given font height.
int AnswerFieldFontHeight(int formatHeight);
// Pixels of a point size on the 96-dpi screen, as a negative font height.
int PointSizeToHeight(int points);

}  // namespace kiv
