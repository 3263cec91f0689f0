// What the games tell the learner's memory: the object's word in the learning language is
// the item, its first class the class the statistics show.
#include <vector>

#include "games/objectbase.h"
#include "learn/answer_recorder.h"

namespace kiv {

void TXObjectbase::RecordAnswer(int index, TOutcome outcome) {
  if (index < 0 || index >= Count() || language_.empty()) return;
  const TXObject& o = Object(index);
  // The first word stands for the object, whichever synonym the game showed.
  const std::string& word = o.Words[0].empty() ? o.CurrentWord() : o.Words[0];
  if (word.empty()) return;
  services_.answers.Answer({TItemKind::Word, o.ID, word, o.Classes.empty() ? std::string_view() : o.Classes[0]},
                           outcome);
}

void TXObjectbase::HearWord(int index) {
  PlayWord(index);
  if (index >= 0 && index < Count() && !SoundFileOf(index).empty()) RecordAnswer(index, TOutcome::TripWordHeard);
}

void TXObjectbase::GapDrop(const std::string& word, bool right) {
  // Only the words of the board count: other pages drag words of their own.
  for (int index : trip_)
    if (index >= 0 && index < Count() && Object(index).CurrentWord() == word) {
      RecordAnswer(index, right ? TOutcome::GapDropRight : TOutcome::GapDropWrong);
      return;
    }
}

int TXObjectbase::AdaptivePick() {
  std::vector<TItemRef> items;
  std::vector<int> indexes;
  for (int i = 0; i < Count(); ++i) {
    const TXObject& o = Object(i);
    if (i == currentObject_ || o.Picture.empty() || o.Words[0].empty()) continue;
    items.push_back({TItemKind::Word, o.ID, o.Words[0], o.Classes.empty() ? std::string_view() : o.Classes[0]});
    indexes.push_back(i);
  }
  // A chosen word without its sound is chosen again a few times, then chance decides.
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::optional<std::size_t> chosen = services_.answers.Choose(items, services_.random);
    if (!chosen) return -1;
    int index = indexes[*chosen];
    ChooseWord(index);
    if (!SoundFileOf(index).empty()) {
      currentObject_ = index;
      return index;
    }
  }
  return -1;
}

}  // namespace kiv
