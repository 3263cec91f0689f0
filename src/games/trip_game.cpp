// The trip (a 3 x 3 board of related objects, moved through by right clicks) and the gap
// game (six words dragged under their pictures), both shown as generated pages.
#include <algorithm>
#include <numeric>

#include "games/game_clock.h"
#include "games/game_host.h"
#include "games/objectbase.h"
#include "view/xpage.h"
#include "platform/encoding.h"
#include "platform/form.h"

namespace kiv {

namespace {

// TripMarkup uses the entry at colourScheme_ as background and the one after it, wrapping round,
// as its second colour.
constexpr const char* kSchemeColours[kTripColourSchemes] = {
    "#ffffff", "#cccc99", "#ffff00", "#ccddee", "#cccccc", "#ff99cc", "#aad8ff"};
constexpr int kSlotWidth = 240;
constexpr int kSlotHeight = 160;
constexpr int kMiddleSlot = 4;
constexpr int kShuffleSwaps = 31;

// Slots run row by row: slot 5 is column 2, row 1, with its corner at 550, 190. These are window
// positions; whoever draws into the page buffer adds the scroll offset.
Rect SlotArea(int slot) {
  int left = 10 + 270 * (slot % 3), top = 10 + 180 * (slot / 3);
  return {left, top, left + kSlotWidth, top + kSlotHeight};
}

// Trip and gap pages may have a centre object without picture: it shows its word.
std::string PictureOrWord(const TXObject& o, const std::string& attributes) {
  if (o.Picture.empty()) return o.Words[0];
  return "<img src=\"img\\" + o.Picture + "\"" + attributes + ">";
}

}  // namespace

void TXObjectbase::NextTripColours() { colourScheme_ = (colourScheme_ + 1) % kTripColourSchemes; }

// Puts the centre in trip_[0] and collects as candidates the other objects with a picture that
// share a non-empty class with it. An unknown id returns false before anything is changed. The
// centre itself may lack a picture.
bool TXObjectbase::CentreOn(const std::string& id) {
  int centre = id == "random" ? (objects_.empty() ? -1 : RandomInt(Count())) : FindByID(id);
  if (centre < 0) return false;
  trip_[0] = centre;
  const TXObject& c = Object(centre);
  candidates_.clear();
  for (int i = 0; i < Count(); ++i) {
    const TXObject& o = Object(i);
    if (o.ID == c.ID || o.Picture.empty()) continue;
    bool related = std::any_of(o.Classes.begin(), o.Classes.end(), [&](const std::string& k) {
      return !k.empty() && std::find(c.Classes.begin(), c.Classes.end(), k) != c.Classes.end();
    });
    if (related) candidates_.push_back(i);
  }
  return true;
}

// Leaves trip_[0] at -1, which tells FillTripGrid that there is no centre and all nine slots are
// to be drawn. An unknown class gives no candidates, and the board then fills with random objects.
void TXObjectbase::SelectClass(const std::string& className) {
  trip_[0] = -1;
  candidates_.clear();
  for (int i = 0; i < Count(); ++i) {
    const TXObject& o = Object(i);
    if (o.Picture.empty()) continue;
    if (std::any_of(o.Classes.begin(), o.Classes.end(),
                    [&](const std::string& k) { return SameText(k, className); }))
      candidates_.push_back(i);
  }
}

bool TXObjectbase::FitsBoard(int index, bool forTrip) const {
  // The gap game writes each word under its picture: objects without a word stay off it.
  const TXObject& o = Object(index);
  return !o.Picture.empty() && (forTrip || !o.CurrentWord().empty());
}

// Expects CentreOn or SelectClass to have set trip_[0] and candidates_. Candidates are placed
// first, random fitting objects fill the rest, then the slots are mixed and the centre moves to
// the middle. When too few objects fit, it returns false with trip_ untouched.
bool TXObjectbase::FillTripGrid(bool forTrip) {
  auto onBoard = [this](int index) { return std::find(trip_.begin(), trip_.end(), index) != trip_.end(); };
  // Every slot still empty takes an unplaced object that fits: nine must exist.
  int fitting = 0;
  // The centre is already placed and does not count: with one, eight others must fit, without one,
  // nine. This count is what lets the random draws further down come to an end.
  for (int i = 0; i < Count(); ++i)
    if (FitsBoard(i, forTrip) && !(trip_[0] == i)) ++fitting;
  int needed = kTripSlots - (trip_[0] >= 0 ? 1 : 0);
  if (fitting < needed) {
    services_.host.ShowMessage(objects_.empty() ? kNoVocabularyKey : kFewObjectsKey);
    return false;
  }

  // Old entries must go before the draws, or onBoard would take the previous board's objects for
  // placed ones.
  std::fill(trip_.begin() + 1, trip_.end(), -1);
  int first = trip_[0] >= 0 ? 1 : 0;
  // A trip keeps one slot for an object drawn from the whole vocabulary: with a centre, seven
  // candidates go to slots 1 to 7 and slot 8 stays open. The gap game lets candidates take every
  // slot.
  int count = (forTrip ? 8 : 9) - first;
  if (!forTrip)
    std::erase_if(candidates_, [this](int index) { return !FitsBoard(index, false); });
  // Too few candidates are all copied. Otherwise there are at least as many different ones as
  // slots, none of them the centre, so the redraw on a repeat always finds a free one.
  if (static_cast<int>(candidates_.size()) < count) {
    std::copy(candidates_.begin(), candidates_.end(), trip_.begin() + first);
  } else {
    for (int slot = first; slot < first + count; ++slot) {
      int index;
      do index = candidates_[static_cast<std::size_t>(RandomInt(static_cast<int>(candidates_.size())))];
      while (onBoard(index));
      trip_[static_cast<std::size_t>(slot)] = index;
    }
  }
  for (int& slot : trip_) {
    if (slot >= 0) continue;
    int index;
    do index = RandomInt(Count());
    while (!FitsBoard(index, forTrip) || onBoard(index));
    slot = index;
  }
  // Only slots 1 to 8 are mixed, so the centre is still in slot 0 for the swap into the middle.
  // Without the mixing, related objects would stand before the random fillers.
  for (int i = 0; i < kShuffleSwaps; ++i) {
    int a = 1 + RandomInt(8), b = 1 + RandomInt(8);
    if (a != b) std::swap(trip_[static_cast<std::size_t>(a)], trip_[static_cast<std::size_t>(b)]);
  }
  std::swap(trip_[0], trip_[kMiddleSlot]);
  return true;
}

// Nine objects with pictures are enough for any trip: even if the centre is one of them, eight
// others remain.
bool TXObjectbase::BoardPossible() {
  return Enough(kTripSlots, [this](int i) { return !Object(i).Picture.empty(); });
}

void TXObjectbase::TripAround(const std::string& id) {
  if (!BoardPossible()) return;
  // Saved before CentreOn or SelectClass overwrites trip_[0], so that a failure can put back the
  // board that is still on the page.
  SaveTrip();
  if (!CentreOn(id) || !FillTripGrid(true)) {
    RestoreTrip();
    return;
  }
  ShowTripPage();
}

void TXObjectbase::TripOfClass(const std::string& className) {
  if (!BoardPossible()) return;
  SaveTrip();
  SelectClass(className);
  if (!FillTripGrid(true)) {
    RestoreTrip();
    return;
  }
  ShowTripPage();
}

bool TXObjectbase::HasSavedTrip() const {
  return std::any_of(savedTrip_.begin(), savedTrip_.end(), [](int n) { return n >= 0; });
}

std::string TXObjectbase::TripMarkup() const {
  std::string text = "<body text=#ffffff bgcolor=" + std::string(kSchemeColours[colourScheme_]) +
                     " link=#FFFF00 form>";
  text += "<colors bgrf = " + std::string(kSchemeColours[(colourScheme_ + 1) % kTripColourSchemes]) + ">";
  text += "<include href=\"trip.htx\">";
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // The loops go column by column while slots count by row: i = 1, j = 2 is slot 7 at 280,
      // 370. The box positions must match SlotArea, where the animation paints the same pictures.
      int slot = i + 3 * j;
      int n = trip_[static_cast<std::size_t>(slot)];
      text += "<box coords=" + std::to_string(10 + 270 * i) + "," + std::to_string(10 + 180 * j) +
              ",240,160>";
      // Backspace before any move restores an empty board: its boxes stay empty.
      if (n < 0 || n >= Count()) continue;
      const TXObject& o = Object(n);
      std::string number = std::to_string(n);
      // The slot is a single digit, 0 to 8, so the ID can follow it without a separator.
      text += "<a href=\"\xA7snd=" + number + "\xB0\xA7obj=" + std::to_string(slot) + o.ID + "@*" +
              number + "\">" + PictureOrWord(o, " radius=50") + "</a>";
    }
  }
  text += '\0';
  return text;
}

void TXObjectbase::ShowGenerated(std::string markup, bool clearCards) {
  if (!page_) return;
  page_->ClearPage();
  page_->ShowPageStream(markup);
  page_->AfterPageLoad();
  if (clearCards) page_->SetVariable("_cards", "");
}

void TXObjectbase::ShowTripPage() { ShowGenerated(TripMarkup(), false); }

// Paints straight into the page buffer, so page_ must be set. It returns early once stop is
// raised, and TripMove makes the same test afterwards.
void TXObjectbase::AnimateTripMove(int slot) {
  TXPage& page = *page_;
  Bitmap& buffer = page.Buffer();
  const int top = page.scrollOffset;
  // The flag may already be set when a move begins; only a change during the animation ends it.
  bool stopAtStart = stop;
  // The window closing sets the stop flag: every frame checks it.
  auto show = [&](const Rect& area) {
    page.Invalidate({area.left, area.top, area.right, area.bottom});
    page.Update();
  };
  auto frame = [&](int ms) {
    services_.clock.Sleep(ms);
    services_.clock.ProcessMessages();
    return !(stop && !stopAtStart);
  };
  // The buffer holds the scrolled page: with an offset of 100, slot 3 at window top 190 lies at
  // 290 in the buffer.
  auto inBuffer = [&](Rect area) { return Rect{area.left, area.top + top, area.right, area.bottom + top}; };

  // Spreading: the clicked picture is copied onto the other slots in random order.
  std::array<int, kTripSlots> order;
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), services_.random);
  Rect from = inBuffer(SlotArea(slot));
  // A separate copy is taken before any slot is painted over.
  Bitmap clicked(kSlotWidth, kSlotHeight);
  clicked.CopyFrom(buffer, from, 0, 0);
  for (int s : order) {
    if (s == slot) continue;
    Rect to = inBuffer(SlotArea(s));
    buffer.CopyFrom(clicked, clicked.Bounds(), to.left, to.top);
    show(SlotArea(s));
    if (!frame(20)) return;
  }
  if (!frame(300)) return;

  // Clearing, clockwise around the middle.
  Form* form = page.GetForm();
  TColor background = form ? form->color : kWhite;
  // Slot 4 is missing from the round on purpose: the middle keeps the clicked picture, which
  // becomes the new centre and which TripMove does not draw again.
  for (int s : {0, 1, 2, 5, 8, 7, 6, 3}) {
    buffer.FillRect(inBuffer(SlotArea(s)), background);
    show(SlotArea(s));
    if (!frame(20)) return;
  }
}

void TXObjectbase::TripMove(int slot, const std::string& id) {
  SaveTrip();
  if (slot < 0 || slot >= kTripSlots) slot = 0;
  if (!page_) return;
  // A move needs a board to land on; without one the learner has been told why.
  if (!BoardPossible() || FindByID(id) < 0) return;
  bool stopAtStart = stop;
  page_->ClearPage();
  AnimateTripMove(slot);
  if (stop && !stopAtStart) return;

  std::uint32_t start = services_.clock.Now();
  CentreOn(id);
  FillTripGrid(true);

  // Appearing: each new picture through rounded corners into the work bitmap.
  TXPage& page = *page_;
  const int top = page.scrollOffset;
  for (int s = 0; s < kTripSlots; ++s) {
    if (s == kMiddleSlot) continue;  // already shows the clicked picture, the new centre
    Bitmap picture(kSlotWidth, kSlotHeight);
    LoadObjectPicture(trip_[static_cast<std::size_t>(s)], picture);  // a failure leaves it empty
    // The 200 ms count from before the new board was chosen, so the time spent choosing and
    // loading the first picture is part of the pause.
    if (s == 0) WaitSince(start, 200);
    workBitmap_.Fill(kWhite);
    workBitmap_.SetXAlpha(255);
    workBitmap_.BlendPicture(0, 0, picture, tmNormal, 50, 50, kSlotHeight, kSlotWidth);
    Rect area = SlotArea(s);
    page.Buffer().CopyFrom(workBitmap_, workBitmap_.Bounds(), area.left, area.top + top);
    page.Invalidate(area);
    page.Update();
    services_.clock.Sleep(10);
    services_.clock.ProcessMessages();
    if (stop && !stopAtStart) return;
  }
  // Until here the slots are only pixels in the buffer; the generated page brings the links for
  // the next move.
  ShowTripPage();
}

// Shows slots 0 to 5 of the nine, which include the centre in slot 4. The indexes are used
// unchecked, so FillTripGrid must have succeeded first. The same word names the gap variable and
// labels the card to drag.
std::string TXObjectbase::GapsMarkup() const {
  std::string text = "<include href=\"gaps.htx\">";
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 2; ++j) {
      const TXObject& o = Object(trip_[static_cast<std::size_t>(i + 3 * j)]);
      const std::string& w = o.CurrentWord();
      std::string x = std::to_string(10 + 270 * i), x2 = std::to_string(39 + 270 * i);
      text += "<box coords=" + x + "," + std::to_string(10 + 220 * j) + ",242,162 color=frame align=m yo=1>";
      text += "<a href=\"\xA7[gap=" + w + "]\">" + PictureOrWord(o, "") + "</a>";
      text += "<box coords=" + x + "," + std::to_string(170 + 220 * j) +
              ",30,29 yo=5 color=#eeeeee bcolor=frame bwidth=1>";
      text += "<img src=\"..\\sym\\" + o.Symbol + "\" mode=4>";
      text += "<box coords=" + x2 + "," + std::to_string(170 + 220 * j) +
              ",212,29 yo=8 bcolor=frame color=#eeeeee bwidth=1><a drag>" + w + "</a>";
    }
  }
  text += '\0';
  return text;
}

void TXObjectbase::StartGaps() {
  // Nine pictures with words, and a centre that is more than a single letter, or the draws
  // below never end.
  auto centre = [this](int i) { return !IsLetterObject(i) && !Object(i).CurrentWord().empty(); };
  if (!Enough(kTripSlots, [this](int i) { return FitsBoard(i, false); }) || !Enough(1, centre)) return;
  do CentreOn("random");
  while (!centre(trip_[0]));
  if (!FillTripGrid(false)) return;

  if (page_) {
    page_->SetVariable("kPositiv", services_.host.InterfaceText("#kPositiv"));
    page_->SetVariable("kNegativ", services_.host.InterfaceText("#kNegativ"));
    // Empties the gap variables of the six words shown, so that answers from an earlier round do
    // not reappear. The names must match those in GapsMarkup.
    for (int slot = 0; slot < 6; ++slot)
      page_->SetVariable("gap=" + Object(trip_[static_cast<std::size_t>(slot)]).CurrentWord(), "");
  }
  ShowGenerated(GapsMarkup(), true);
}

}  // namespace kiv
