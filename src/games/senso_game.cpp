// Senso: four pictures light up in a sequence that the learner repeats by clicking them.
// Everything is drawn straight over the page "senso.htx"; each click runs to its end inside
// its command, and the next sequence is shown inside the click that completed the last one.
#include <algorithm>

#include "games/game_clock.h"
#include "games/game_drawing.h"
#include "games/game_host.h"
#include "games/objectbase.h"
#include "view/xpage.h"
#include "platform/files.h"
#include "platform/form.h"

namespace kiv {

namespace {

constexpr int kSensoObjectsNeeded = kSensoFields + 1;  // four on the board, one to replace
constexpr int kRestOpacity = 64;
constexpr int kLitOpacity = 255;
constexpr int kFrameMs = 10;
constexpr int kHitsBeforeReplacing = 4;
// Objects whose picture does not load are passed over; this many in a row end the game.
constexpr int kPictureAttempts = 50;

Point FieldCorner(int field) {
  return {field % 2 == 1 ? 155 : 405, field <= 2 ? 105 : 275};
}

}  // namespace

int NextSensoField(std::mt19937& random, const std::vector<int>& sequence) {
  std::uniform_int_distribution<int> draw(1, kSensoFields);
  std::size_t n = sequence.size();
  while (true) {
    int field = draw(random);
    if (n >= 2 && field == sequence[n - 1] && field == sequence[n - 2]) continue;
    return field;
  }
}

bool TXObjectbase::WaitRunning(int ms, int run, bool bySpeed) {
  Wait(ms, bySpeed);
  return StillRunning(run);
}

void TXObjectbase::PlayBareSound(const std::string& name) {
  // A bare name means the program's own folder, wherever the program was started from.
  std::string path = folders_.program + name;
  if (FileExists(path)) services_.host.PlaySound(path);
}

bool TXObjectbase::NewSensoObject(int field, int run) {
  TSensoField& f = senso_[static_cast<std::size_t>(field - 1)];
  auto onBoard = [this](int index) {
    return std::any_of(senso_.begin(), senso_.end(), [&](const TSensoField& s) { return s.object == index; });
  };
  for (int attempt = 0; attempt < kPictureAttempts; ++attempt) {
    int index;
    do {
      index = PickRandomObject();
      if (index < 0 || !StillRunning(run)) return false;
    } while (onBoard(index));
    Bitmap picture;
    if (!LoadObjectPicture(index, picture)) continue;
    f.object = index;
    f.picture = std::move(picture);
    f.sound = SoundFileOf(index);
    f.hits = 0;
    return true;
  }
  services_.host.ShowMessage(kFewObjectsKey);
  return false;
}

void TXObjectbase::DrawSensoField(int field, int opacity) {
  const TSensoField& f = senso_[static_cast<std::size_t>(field - 1)];
  workBitmap_.Fill(kWhite);
  workBitmap_.SetXAlpha(opacity);
  workBitmap_.BlendPicture(0, 0, f.picture, tmNormal, 50, 50, workBitmap_.Height(), workBitmap_.Width());
  // Into the buffer as well as onto the window: a repaint of the window keeps the field.
  Point corner = FieldCorner(field);
  page_->Buffer().CopyFrom(workBitmap_, workBitmap_.Bounds(), corner.x, corner.y);
  ShowArea(*page_, MakeRect(corner.x, corner.y, workBitmap_.Width(), workBitmap_.Height()));
}

bool TXObjectbase::AnimateSenso(std::initializer_list<int> fields, int ms, int from, int to, int run) {
  std::uint32_t start = services_.clock.Now();
  while (true) {
    std::uint32_t frame = services_.clock.Now();
    int t = static_cast<int>(frame - start);
    int opacity = t >= ms ? to : from + (to - from) * t / ms;
    for (int field : fields) DrawSensoField(field, opacity);
    if (t >= ms) return StillRunning(run);
    WaitSince(frame, kFrameMs);
    if (!StillRunning(run)) return false;
  }
}

void TXObjectbase::DrawSensoLabels() {
  Font font;
  font.name = GameTextFont();
  font.height = 12;
  Rect level = MovedIn(page_->specialRect), score = MovedIn(page_->destRect);
  DrawLabel(*page_, level, kWhite, font, services_.host.InterfaceText("#LEVEL") + " " + std::to_string(sensoLevel_));
  DrawLabel(*page_, score, kWhite, font, services_.host.InterfaceText("#SCORE") + ": " + std::to_string(sensoScore_));
  ShowArea(*page_, level);
  ShowArea(*page_, score);
}

void TXObjectbase::DrawSensoNotice() {
  // Across the middle of the faded board, where the learner's eyes are.
  Font font;
  font.name = GameTextFont();
  font.height = FontHeightOfSize(14);
  font.style = fsBold;
  font.color = RGBColor(0x1d, 0x35, 0x57);
  Rect area = MakeRect(155, 250, 490, 40);
  DrawLabel(*page_, area, kWhite, font, sensoNotice_);
  ShowArea(*page_, area);
}

void TXObjectbase::ShowSensoSequence(int run) {
  sensoSequence_.clear();
  sensoBusy_ = true;
  DrawSensoLabels();
  for (int i = 0; i < sensoLevel_ && StillRunning(run); ++i) {
    int field = NextSensoField(services_.random, sensoSequence_);
    sensoSequence_.push_back(field);
    if (!AnimateSenso({field}, 500, kRestOpacity, kLitOpacity, run)) break;
    services_.host.PlaySound(senso_[static_cast<std::size_t>(field - 1)].sound);
    if (!WaitRunning(500, run)) break;
    if (!AnimateSenso({field}, 500, kLitOpacity, kRestOpacity, run)) break;
    Wait(200);
  }
  if (run == gameRun_) sensoBusy_ = false;
}

void TXObjectbase::StartSenso() {
  if (!page_) return;
  if (!Enough(kSensoObjectsNeeded, [this](int i) { return HasPictureAndSound(i); })) return;
  stop = false;
  drawnGameOn_ = true;
  RestartSenso();
}

void TXObjectbase::RestartSenso() {
  int run = ++gameRun_;
  // Clicks before the first sequence has been shown only knock.
  sensoBusy_ = true;
  sensoSequence_.clear();
  sensoNotice_.clear();
  ShowGamePage(*page_, "senso.htx");
  sensoLevel_ = 1;
  for (int field = 1; field <= kSensoFields; ++field)
    if (!NewSensoObject(field, run)) return;
  workBitmap_.Fill(kWhite);
  if (Form* form = page_->GetForm()) form->SetCursor(CursorKind::Default);
  page_->EnableInput();
  if (!AnimateSenso({1, 2, 3, 4}, 500, 0, kRestOpacity, run)) return;
  PlayEffect("fx17.mp3");
  if (!WaitRunning(2000, run)) return;
  ShowSensoSequence(run);
}

void TXObjectbase::SensoClick(int field) {
  if (!page_ || field < 1 || field > kSensoFields) return;
  if (sensoBusy_) {
    PlayBareSound("sound.mp3");
    return;
  }
  // Without a board (no game started) there is nothing to click.
  if (std::any_of(senso_.begin(), senso_.end(), [](const TSensoField& f) { return f.object < 0; })) return;
  // Further clicks may come in while this one animates; each is judged when it arrives.
  if (Form* form = page_->GetForm()) form->SetCursor(CursorKind::Default);
  page_->EnableInput();
  const int run = gameRun_;

  if (sensoSequence_.empty() || sensoSequence_.front() != field) {
    sensoBusy_ = true;
    PlayEffect("fx26.mp3");
    sensoSequence_.clear();
    if (!WaitRunning(1000, run)) return;
    if (!AnimateSenso({1, 2, 3, 4}, 500, kRestOpacity, 0, run)) return;
    sensoNotice_ = services_.host.InterfaceText("#g_senso_wrong") + " " + std::to_string(sensoLevel_);
    DrawSensoNotice();
    // Long enough to read before the board comes back at level 1.
    if (!WaitRunning(2500, run)) return;
    RestartSenso();  // the score stays
    return;
  }

  // Taken off at once, so that a click arriving during the animation meets the next entry.
  sensoSequence_.erase(sensoSequence_.begin());
  const bool complete = sensoSequence_.empty();
  // The clicks between the last right one and the next sequence only knock.
  if (complete) sensoBusy_ = true;
  sensoScore_ += sensoLevel_;
  DrawSensoLabels();
  TSensoField& f = senso_[static_cast<std::size_t>(field - 1)];
  if (!AnimateSenso({field}, 400, kRestOpacity, kLitOpacity, run)) return;
  services_.host.PlaySound(f.sound);
  if (!WaitRunning(300, run)) return;
  if (!AnimateSenso({field}, 400, kLitOpacity, kRestOpacity, run)) return;
  ++f.hits;
  if (!complete) return;

  ++sensoLevel_;
  if (f.hits > kHitsBeforeReplacing) {
    if (!AnimateSenso({field}, 500, kRestOpacity, 0, run)) return;
    if (!NewSensoObject(field, run)) return;
    if (!AnimateSenso({field}, 500, 0, kRestOpacity, run)) return;
  }
  if (!WaitRunning(1000, run)) return;
  ShowSensoSequence(run);
}

}  // namespace kiv
