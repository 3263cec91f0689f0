// The words painted on a page, grouped into phrases, for the right click.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace kiv {

struct tWordPiece {
  int phrase = 0;  // index into the phrases
  Rect rect;       // edges count as inside
};

class TWordList {
 public:
  void ClearWords();
  // Registers a painted word. Returns the new piece's index, -2 when the word continued
  // the last piece (a word painted in parts), -1 when nothing was added.
  int AddWord(std::string_view word, Rect rect, bool newPhrase);
  // The phrase of the first piece containing the point (which becomes the last hit);
  // empty when there is none.
  std::string HitWord(int x, int y);

  const Rect& LastHit() const { return lastHit_; }
  const std::vector<std::string>& Phrases() const { return phrases_; }
  const std::vector<tWordPiece>& Pieces() const { return pieces_; }

 private:
  std::vector<std::string> phrases_;
  std::vector<tWordPiece> pieces_;
  Rect lastHit_{0, 0, 0, 0};
};

}  // namespace kiv
