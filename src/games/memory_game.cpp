// Memory: 18 pairs of pictures on a 6 x 6 board, turned two at a time; a found pair shows
// the object large with its word and speaks it.
#include "games/game_host.h"
#include "games/objectbase.h"
#include "view/xpage.h"

namespace kiv {

namespace {

constexpr int kPairs = kMemoryColumns * kMemoryRows / 2;

}  // namespace

void TXObjectbase::DealMemory() {
  memory_ = {};
  // Each pair needs its own object with picture and sound.
  memoryUnavailable_ = !Enough(kPairs, [this](int i) { return HasPictureAndSound(i); });
  if (memoryUnavailable_) return;
  auto onGrid = [this](int index) {
    for (const auto& column : memory_)
      for (const TMemoryCell& cell : column)
        if (cell.object == index) return true;
    return false;
  };
  for (int pair = 0; pair < kPairs; ++pair) {
    int index;
    do index = PickRandomObject();
    while (onGrid(index));
    for (int card = 0; card < 2; ++card) {
      TMemoryCell* cell;
      do cell = &memory_[RandomInt(kMemoryColumns)][RandomInt(kMemoryRows)];
      while (cell->object >= 0);
      cell->object = index;
    }
  }
}

bool TXObjectbase::MemoryEmpty() const {
  for (const auto& column : memory_)
    for (const TMemoryCell& cell : column)
      if (cell.object >= 0) return false;
  return true;
}

bool TXObjectbase::MemoryFinished() const {
  if (!MemoryEmpty()) return false;
  for (const auto& column : memory_)
    for (const TMemoryCell& cell : column)
      if (cell.found >= 0) return true;
  return false;
}

std::string TXObjectbase::MemoryMarkup() const {
  std::string text = "<include href=\"ram.htx\">";
  for (int x = 0; x < kMemoryColumns; ++x) {
    for (int y = 0; y < kMemoryRows; ++y) {
      const TMemoryCell& cell = memory_[x][y];
      if (cell.object < 0 && cell.found < 0) continue;
      text += "<box coords=" + std::to_string(10 + 132 * x) + "," + std::to_string(10 + 88 * y) +
              ",120,80>";
      if (cell.object < 0) {
        // The finished board: every found picture in its place, nothing left to turn.
        text += "<img src=\"img\\" + Object(cell.found).Picture + "\" scale=50%>";
        continue;
      }
      std::string link = "<a href=\"\xA7mem=" + std::to_string(x) + "/" + std::to_string(y);
      if (cell.faceUp)
        text += link + "@*" + std::to_string(cell.object) + "\"><img src=\"img\\" +
                Object(cell.object).Picture + "\" scale=50%></a>";
      else
        text += link + "\"><img src=\"img\\_mem.jpg\"></a>";
    }
  }
  text += '\0';
  return text;
}

void TXObjectbase::ShowMemoryPage() {
  // After the last pair the learner sees the whole board and the score; "newgame" deals again.
  if (MemoryEmpty() && !MemoryFinished()) {
    // A deal that just failed has told the learner already.
    if (!memoryUnavailable_) DealMemory();
    memoryUnavailable_ = false;
    if (MemoryEmpty()) return;
  }
  if (!page_) return;
  page_->SetVariable("ramscore", std::to_string(memoryScore_));
  page_->SetVariable("_cards", "+");
  ShowGenerated(MemoryMarkup(), true);
}

void TXObjectbase::RevealCard(TMemoryCell& cell) {
  cell.faceUp = true;
  cell.unseen = false;
  ChooseWord(cell.object);
  PlayWord(cell.object);
}

std::string TXObjectbase::PairMarkup(int object) const {
  const TXObject& o = Object(object);
  std::string f = SoundFileOf(object);
  std::string text = "<body text=#ffffff bgcolor=#eeeeee link=#FFFF00 xonshow=\"ShowRec\">";
  text += "<include href=\"ram.htx\">";
  text += "<box coords=10,60,-10,460 color=?dddddd#ddddee#eeddee#eedddd>";
  text += "<box coords=140,100,520,360 color=#ffffff><box coords=160,120,720>";
  text += "<a href=\"\xA7memory\xB0" + f + "\">";
  text += "<img src=\"img\\" + o.Picture + "\" scale=200%></a>";
  text += "<box coords=140,470,520,360 align=m><+ram>";
  text += "<a href=\"" + f + "\">" + o.CurrentWord() + "</a>";
  text += "<box coords=140,460,40,40 yo=10 xcolor=#ffcc00><img src=\"..\\sym\\" + o.Symbol +
          "\" color=#0>";
  text += '\0';
  return text;
}

void TXObjectbase::TurnCard(int column, int row) {
  if (column < 0 || column >= kMemoryColumns || row < 0 || row >= kMemoryRows) return;
  TMemoryCell& clicked = memory_[column][row];
  if (clicked.object < 0) return;  // a removed pair: its link is gone, nothing to turn

  std::vector<TMemoryCell*> up;
  for (auto& c : memory_)
    for (TMemoryCell& cell : c)
      if (cell.faceUp && cell.object >= 0) up.push_back(&cell);

  if (up.empty()) {
    RevealCard(clicked);
  } else if (up.size() == 1) {
    TMemoryCell& first = *up[0];
    if (&first != &clicked && first.object == clicked.object) {
      int object = clicked.object;
      first = clicked = TMemoryCell{};
      first.found = clicked.found = object;
      ++memoryScore_;
      RecordAnswer(object, TOutcome::MemoryPairFound);
      ShowGenerated(PairMarkup(object), false);
      PlayWord(object);
      return;
    }
    if (&first != &clicked) {
      // Turning a card seen before without finding its pair costs a point.
      if (!clicked.unseen && memoryScore_ > 0) --memoryScore_;
      RevealCard(clicked);
    }
  } else {
    bool wasUp = clicked.faceUp;
    for (TMemoryCell* cell : up) cell->faceUp = false;
    if (!wasUp) RevealCard(clicked);
  }
  ShowMemoryPage();
}

}  // namespace kiv
