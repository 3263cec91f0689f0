/*
 * Collects painted words as phrase texts and as rectangles that point to their phrase by index. A
 * phrase painted in several rectangles therefore comes back whole from a hit on any of them. The
 * indexes hold only while both lists grow and are emptied together.
 */
#include "page/word_list.h"

namespace kiv {

void TWordList::ClearWords() {
  phrases_.clear();
  pieces_.clear();
}

int TWordList::AddWord(std::string_view word, Rect rect, bool newPhrase) {
  if (newPhrase) {
    // Punctuation around a phrase is not part of what a right click offers.
    constexpr std::string_view kTrailing = ".,;:!?\")]";
    constexpr std::string_view kLeading = "([\"";
    while (!word.empty() && kTrailing.find(word.back()) != std::string_view::npos) {
      word.remove_suffix(1);
    }
    while (!word.empty() && kLeading.find(word.front()) != std::string_view::npos) {
      word.remove_prefix(1);
    }
  }
  if (!pieces_.empty() && word != " ") {
    tWordPiece& last = pieces_.back();
    // A word that starts exactly where the last one ended, on the same line, continues it even
    // when newPhrase is set: "Wo" ending at 40 and "rt" starting at 40 give "Wort".
    if (last.rect.right == rect.left && last.rect.top == rect.top &&
        last.rect.bottom == rect.bottom) {
      phrases_[static_cast<std::size_t>(last.phrase)].append(word);
      last.rect.right = rect.right;
      return -2;
    }
  }
  if (newPhrase) {
    if (word == " ") return -1;
    phrases_.emplace_back(word);
    pieces_.push_back({static_cast<int>(phrases_.size()) - 1, rect});
    return static_cast<int>(pieces_.size()) - 1;
  }
  if (pieces_.empty()) return -1;
  const int phrase = pieces_.back().phrase;
  std::string& text = phrases_[static_cast<std::size_t>(phrase)];
  text.push_back(' ');
  // A lone space has already been added by the line above.
  if (word != " ") text.append(word);
  pieces_.push_back({phrase, rect});
  return static_cast<int>(pieces_.size()) - 1;
}

std::string TWordList::HitWord(int x, int y) {
  for (const tWordPiece& p : pieces_) {
    if (x >= p.rect.left && x <= p.rect.right && y >= p.rect.top && y <= p.rect.bottom) {
      lastHit_ = p.rect;
      return phrases_[static_cast<std::size_t>(p.phrase)];
    }
  }
  // A miss leaves the last hit as it was.
  return {};
}

}  // namespace kiv
