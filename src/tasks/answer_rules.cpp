/*
 * Judges typed answers and prepares what the learner sees next: a marked answer, a masked word, a
 * caret position or a font size. JudgeAnswer looks for an exact match first and then, while
 * attempts remain, for the nearest solution, using CommonString for the shared letters and IsNear
 * for the limit. The shared letters it returns are in the form MarkAlmostRight expects. Texts are
 * compared byte by byte, one byte to a letter, and case counts except in the article check.
 */
#include "tasks/answer_rules.h"

#include <algorithm>
#include <cstdlib>

#include "platform/encoding.h"

namespace kiv {

namespace {

// Windows-1252 accent groups; the last one is only for answer fields.
constexpr std::string_view kAccentGroups[] = {
    "a\xE1\xE0\xE2\xE4\xE6", "A\xC1\xC0\xC2\xC4\xC6", "e\xE9\xE8\xEA\xEB", "E\xC9\xC8\xCA\xCB",
    "i\xED\xEC\xEE\xEF",     "I\xCD\xCC\xCE\xCF",     "o\xF3\xF2\xF4\xF6\x9C", "O\xD3\xD2\xD4\xD6\x8C",
    "u\xFA\xF9\xFB\xFC",     "U\xDA\xD9\xDB\xDC",     "n\xF1",             "N\xD1",
    "c\xE7",                 "C\xC7",                 "?\xBF!\xA1",        "s\xDF",
};
// GroupOf scans only the first groupCount rows, so this must stay one less than the table's size
// and the s group must stay last.
constexpr int kEntryFieldGroups = 15;

int GroupOf(char c, int groupCount) {
  for (int g = 0; g < groupCount; ++g)
    if (kAccentGroups[g].find(c) != std::string_view::npos) return g;
  return -1;
}

int GroupCount(TAccentGroups groups) {
  return groups == TAccentGroups::EntryField ? kEntryFieldGroups
                                             : static_cast<int>(std::size(kAccentGroups));
}

std::string Reversed(std::string_view s) { return std::string(s.rbegin(), s.rend()); }

}  // namespace

bool NextAccent(char c, TAccentGroups groups, char& next) {
  const int g = GroupOf(c, GroupCount(groups));
  if (g < 0) return false;
  std::string_view group = kAccentGroups[g];
  // The last letter wraps to the first: in the six-letter a group, position 5 leads to (5 + 1) % 6
  // = 0.
  next = group[(group.find(c) + 1) % group.size()];
  return true;
}

bool SameAccentGroup(char a, char b) {
  // The full table is used, so s and \xDF count as one group here. A letter outside the groups
  // gives false even when compared with itself.
  const int g = GroupOf(a, GroupCount(TAccentGroups::AnswerField));
  return g >= 0 && kAccentGroups[g].find(b) != std::string_view::npos;
}

bool AcceptChar(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return u >= 32 && u != 127;
}

// Collects letters of x that occur in the same order in y, looking at most four letters ahead in y
// and skipping letters of x it cannot find. Since an early match can spoil later ones, it retries
// from up to five starting points in x and keeps the longest result. "hase" against "haus" gives
// "has". A y of one letter allows no starting point and gives an empty result.
std::string WindowMatch(std::string_view x, std::string_view y) {
  std::string best;
  const std::size_t offsets = std::min<std::size_t>(y.size() / 2, 5);
  for (std::size_t k = 0; k < offsets; ++k) {
    std::string result;
    std::size_t pos = 0;
    for (std::size_t i = k; i < x.size() && pos < y.size(); ++i) {
      std::size_t found = y.substr(pos, 4).find(x[i]);
      if (found == std::string_view::npos) continue;
      result += x[i];
      pos += found + 1;
    }
    if (result.size() > best.size()) best = std::move(result);
  }
  return best;
}

std::string CommonString(std::string_view answer, std::string_view solution) {
  if (answer.empty() || solution.empty()) return {};
  std::string_view a = answer, s = solution;
  // The prefix leaves the solution's last two letters to the suffix and middle steps. "Hase"
  // against "Haxe" gives prefix "Ha", suffix "e" and no middle, so "Hae".
  const std::size_t maxPrefix = s.size() >= 2 ? s.size() - 2 : 0;
  std::size_t prefix = 0;
  while (prefix < maxPrefix && prefix < a.size() && a[prefix] == s[prefix]) ++prefix;
  a.remove_prefix(prefix);
  s.remove_prefix(prefix);
  std::size_t suffix = 0;
  const std::size_t maxSuffix = std::min(a.size(), s.size());
  while (suffix < maxSuffix && a[a.size() - 1 - suffix] == s[s.size() - 1 - suffix]) ++suffix;
  std::string_view tail = a.substr(a.size() - suffix);
  a.remove_suffix(suffix);
  s.remove_suffix(suffix);
  std::string middle;
  if (!a.empty() && !s.empty()) {
    const std::string ra = Reversed(a), rs = Reversed(s);
    // The greedy search depends on direction and on which text leads, so all four combinations are
    // tried; the first of the longest wins. Results from reversed texts are turned back.
    const std::string tries[] = {WindowMatch(a, s), WindowMatch(s, a),
                                 Reversed(WindowMatch(ra, rs)), Reversed(WindowMatch(rs, ra))};
    for (const std::string& t : tries)
      if (t.size() > middle.size()) middle = t;
  }
  return std::string(answer.substr(0, prefix)) + middle + std::string(tail);
}

bool IsNear(std::string_view answer, std::string_view solution, std::string_view common) {
  const long long a = static_cast<long long>(answer.size());
  const long long s = static_cast<long long>(solution.size());
  const long long c = static_cast<long long>(common.size());
  // For a solution of 6 letters the answer may have 3 to 11, and at least two thirds of it must be
  // shared: 6 letters need 4. Signed values keep s - 4 from wrapping for short solutions.
  return s - 4 < a && a < s + 6 && 2 * a <= 3 * c;
}

TVerdict JudgeAnswer(const std::vector<std::string>& solutions, std::string_view answer,
                     int attemptsBefore) {
  TVerdict v;
  v.attempts = attemptsBefore + 1;
  // An empty answer gives the task up at once.
  if (answer.empty()) {
    v.attempts = 5;
    v.kind = TVerdictKind::GivenUp;
    return v;
  }
  for (std::size_t i = 0; i < solutions.size(); ++i) {
    if (solutions[i] == answer) {
      v.kind = TVerdictKind::Right;
      v.solution = static_cast<int>(i);
      return v;
    }
  }
  // Near answers are recognised on attempts one to four only; on the fifth anything but an exact
  // match gives the task up.
  if (v.attempts < 5) {
    for (std::size_t i = 0; i < solutions.size(); ++i) {
      std::string common = CommonString(answer, solutions[i]);
      // The solution sharing the most letters wins, and on a tie the earlier one stays.
      if (IsNear(answer, solutions[i], common) &&
          (v.solution < 0 || common.size() > v.common.size())) {
        v.solution = static_cast<int>(i);
        v.common = std::move(common);
      }
    }
    if (v.solution >= 0) {
      v.kind = TVerdictKind::AlmostRight;
      return v;
    }
  }
  v.kind = v.attempts == 5 ? TVerdictKind::GivenUp : TVerdictKind::Wrong;
  return v;
}

TMissingArticle MissingArticle(const std::vector<std::string>& solutions, std::string_view answer) {
  // The articles the learning languages write before a noun: German, French, Spanish,
  // Italian, Dutch and Portuguese.
  static constexpr std::string_view kArticles[] = {
      "der", "die", "das", "den", "dem", "des", "le", "la", "les", "el", "los", "las",
      "il", "lo", "i", "gli", "de", "het", "o", "a", "os", "as"};
  TMissingArticle found;
  if (answer.empty()) return found;
  for (std::size_t i = 0; i < solutions.size(); ++i) {
    const std::string_view s = solutions[i];
    if (s.size() <= answer.size() || s.substr(s.size() - answer.size()) != answer) continue;
    // The part before the answer keeps its blank: "der Hund" for "Hund" gives "der " and a length
    // of 4, "l'ami" for "ami" gives 2.
    const std::string_view article = s.substr(0, s.size() - answer.size());
    std::string lower;
    for (char c : article) lower += ToLower1252(c);
    const bool elided = lower == "l'";
    // The blank is required so that the start of a longer word is not taken for an article, as
    // "La" in "Laster" when "ster" was typed.
    const bool word = lower.size() > 1 && lower.back() == ' ' &&
                      std::find(std::begin(kArticles), std::end(kArticles),
                                std::string_view(lower).substr(0, lower.size() - 1)) != std::end(kArticles);
    if (elided || word) {
      found.solution = static_cast<int>(i);
      found.length = static_cast<int>(article.size());
      return found;
    }
  }
  return found;
}

TMarking MarkAlmostRight(std::string_view answer, std::string_view solution,
                         std::string_view common) {
  TMarking m;
  std::size_t differ = 0;
  while (differ < answer.size() && differ < solution.size() && answer[differ] == solution[differ])
    ++differ;
  m.red.assign(answer.size(), false);
  std::size_t next = 0;
  for (std::size_t i = 0; i < answer.size(); ++i) {
    // Walks through common in step with the answer; a letter that does not match the next shared
    // one turns red. "Hase" with "Hae" marks only the s.
    if (next < common.size() && answer[i] == common[next]) {
      ++next;
    } else {
      m.red[i] = true;
    }
  }
  // Before the first difference, or at the end when the answer is merely the beginning of the
  // solution.
  m.caret = static_cast<int>(differ);
  // After a wrong accent, so that F1 can correct it at once.
  if (differ < answer.size() && differ < solution.size() &&
      SameAccentGroup(answer[differ], solution[differ]))
    ++m.caret;
  return m;
}

// The first letter stays visible, and from four letters on the last one too: "Hund" becomes
// "H__d", "Hut" becomes "H__". One or two letters are hidden completely. Blanks and punctuation
// inside longer words stay, and without a random source no extra letters are shown.
std::string HelpMask(std::string_view word, const TRandomSource& random) {
  const std::size_t n = word.size();
  if (n <= 2) return std::string(n, '_');
  std::string mask(word);
  const std::size_t last = n == 3 ? n : n - 1;  // processed: positions 2 .. last (1-based)
  for (std::size_t i = 1; i < last; ++i) {
    if (std::string_view(" -,.!?'").find(mask[i]) != std::string_view::npos) continue;
    // From the fifth letter on about one in five stays visible.
    if (i >= 4 && random && random(5) == 3) continue;
    mask[i] = '_';
  }
  return mask;
}

int HelpCaret(std::string_view help) {
  // "H__d" gives 1; a text without a gap puts the caret at its end.
  std::size_t p = help.find_first_of("_.");
  return static_cast<int>(p == std::string_view::npos ? help.size() : p);
}

std::vector<std::string> SplitEditSolutions(std::string_view value) {
  std::vector<std::string> out;
  std::string rest(value);
  for (std::size_t semi; (semi = rest.find(';')) != std::string::npos;) {
    out.push_back(Trim(std::string_view(rest).substr(0, semi)));
    // Pages write "; ": the character after the semicolon is skipped.
    rest = Trim(std::string_view(rest).substr(std::min(rest.size(), semi + 2)));
  }
  // The last piece is kept even when empty, so the result has at least one entry and "Haus;"
  // yields "Haus" and an empty one.
  out.push_back(Trim(rest));
  return out;
}

std::vector<std::string> SplitGapSolutions(std::string_view value) {
  std::vector<std::string> out;
  for (;;) {
    // Only a semicolon followed by a blank separates, and nothing is trimmed: "a;b; c" gives "a;b"
    // and "c".
    std::size_t sep = value.find("; ");
    if (sep == std::string_view::npos) break;
    out.emplace_back(value.substr(0, sep));
    value.remove_prefix(sep + 2);
  }
  out.emplace_back(value);
  return out;
}

int AnswerFieldPointSize(int pixelHeight) {
  const int h = std::abs(pixelHeight);
  if (h >= 16 && h <= 17) return 9;
  if (h >= 18 && h <= 19) return 10;
  if (h >= 20 && h <= 23) return 13;
  if (h >= 24 && h <= 29) return 15;
  if (h >= 30 && h <= 31) return 17;
  if (h >= 32 && h <= 36) return 19;
  // Pixels to points at 96 dpi, rounded. 40 pixels are 30 points and give 23; 12 pixels are 9 and
  // give 8; 6 pixels are 5 and stay 5, so small text is never enlarged.
  const int points = (h * 72 + 48) / 96;
  // Seven points less would make small text unreadable (11 pixels would give 1 point).
  return std::max(points - 7, std::min(points, 8));
}

// Negative, as Windows fonts take a character height without the internal leading: 9 points give
// -12.
int PointSizeToHeight(int points) { return -((points * 96 + 36) / 72); }

int AnswerFieldFontHeight(int formatHeight) {
  return PointSizeToHeight(AnswerFieldPointSize(formatHeight));
}

}  // namespace kiv
