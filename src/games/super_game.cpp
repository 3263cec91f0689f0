// The super slide show: picture, word and sound of one object after the other, in the order
// of a script per mode, until "halt". It runs inside its command over the page "super.htx".
#include "games/game_clock.h"
#include "games/game_drawing.h"
#include "games/game_host.h"
#include "games/objectbase.h"
#include "view/xpage.h"
#include "platform/form.h"
#include "platform/image_io.h"

namespace kiv {

namespace {

// Commas separate the steps, and a step's first letter picks its case in SuperStep. Mode 5, for
// instance, fades the picture in, waits, plays the sound, waits, fades out and waits, so it shows
// no word. A script that writes the word with "T" also removes it with "T-", and each ends on a
// fade-out, so the next object starts on an empty picture and word area.
constexpr const char* kScripts[kSuperModes] = {
    "B+5,P10,S,T,P20,T-,B-5,P10",    "B+5,P10,T,P20,S,P10,T-,B-5,P10", "S,P10,B+5,P10,T,P20,T-,B-5,P10",
    "T,P20,S,P10,B+5,P20,T-,B-5,P10", "B+5,P10,S,P10,B-5,P10",          "S,P10,B+5,P20,B-5,P10"};
constexpr int kMinSpeed = 1;
constexpr int kMaxSpeed = 5;
constexpr int kFrameMs = 10;
constexpr Point kPictureCorner{280, 160};
constexpr Rect kWordArea{280, 330, 520, 350};
constexpr Rect kSpeedLabel{110, 450, 280, 470};
constexpr Rect kModeLabel{530, 450, 630, 470};
constexpr TColor kBackground = RGBColor(0x22, 0x11, 0x11);
constexpr TColor kWordBackground = RGBColor(0xFF, 0xFF, 0xEE);
constexpr TColor kLabelBackground = RGBColor(0xCC, 0xCC, 0x99);
// Objects whose picture does not load are passed over; this many in a row end the show.
constexpr int kPictureAttempts = 50;

// The decimal digits from position `from` (0-based) on; 0 when there are none.
int NumberFrom(const std::string& step, std::size_t from) {
  // For "B+5" read from position 2 this gives 5; for "P10" read from position 1 it gives 10.
  int n = 0;
  for (std::size_t i = from; i < step.size() && step[i] >= '0' && step[i] <= '9'; ++i) n = n * 10 + (step[i] - '0');
  return n;
}

}  // namespace

// Modes count from 1, and a mode outside 1 to kSuperModes gets the first script. The last piece
// has no comma after it, so the end of the string stands in for one and the loop ends with start
// one past the size.
std::vector<std::string> SuperScript(int mode) {
  std::vector<std::string> steps;
  std::string script = kScripts[(mode >= 1 && mode <= kSuperModes ? mode : 1) - 1];
  std::size_t start = 0;
  while (start <= script.size()) {
    std::size_t comma = script.find(',', start);
    if (comma == std::string::npos) comma = script.size();
    steps.push_back(script.substr(start, comma - start));
    start = comma + 1;
  }
  return steps;
}

void TXObjectbase::DrawSuperPicture(int opacity) {
  workBitmap_.Fill(kBackground);
  workBitmap_.SetXAlpha(opacity);
  workBitmap_.BlendBitmap(0, 0, tmNormal, superPicture_);
  page_->Buffer().CopyFrom(workBitmap_, workBitmap_.Bounds(), kPictureCorner.x, kPictureCorner.y);
  ShowArea(*page_, MakeRect(kPictureCorner.x, kPictureCorner.y, workBitmap_.Width(), workBitmap_.Height()));
}

// The inner block ends the canvas before the area is shown. The area is wiped first in either
// case, so "T-" is simply the wipe without the drawing.
void TXObjectbase::DrawSuperWord(bool withWord) {
  {
    Canvas canvas(page_->Buffer());
    canvas.brush.color = kWordBackground;
    canvas.FillRect(kWordArea);
    if (withWord && currentObject_ >= 0) {
      const TXObject& o = Object(currentObject_);
      canvas.SetClip(kWordArea);
      Bitmap symbol;
      std::string symbolFile = FileBelow(folders_.program + "sym/", o.Symbol);
      // A symbol that is missing or does not load is left out, and the word is drawn all the same.
      if (!symbolFile.empty() && LoadImageFile(symbolFile, symbol)) canvas.Draw(kWordArea.left, kWordArea.top, symbol);
      canvas.font.name = "courier new";
      canvas.font.height = FontHeightOfSize(10);
      canvas.font.color = kBlack;
      canvas.brush.clear = true;
      int width = canvas.TextWidth(o.CurrentWord());
      // The word is centred in 240 pixels: one 100 wide starts at 280 + 70 = 350. A wider one
      // starts left of the area and the clip cuts both ends.
      canvas.TextOut(kWordArea.left + (kWordArea.Width() - width) / 2, 332, o.CurrentWord());
    }
  }
  ShowArea(*page_, kWordArea);
}

void TXObjectbase::DrawSuperLabels() {
  Font font;
  font.name = "Verdana";
  font.height = FontHeightOfSize(7);
  const std::pair<Rect, std::string> labels[] = {
      {MovedIn(kSpeedLabel), services_.host.InterfaceText("#SPEED") + ": " + std::to_string(superSpeed)},
      {MovedIn(kModeLabel), services_.host.InterfaceText("#MODE") + ": " + std::to_string(superMode_)}};
  for (const auto& [rect, text] : labels) {
    DrawLabel(*page_, rect, kLabelBackground, font, text);
    ShowArea(*page_, rect);
  }
}

// The speed stays within 1 to 5. It acts on the P steps only, which ask Wait to scale by speed;
// fades keep their fixed length.
void TXObjectbase::SuperSpeedStep(char step) {
  if (step == '-' && superSpeed > kMinSpeed) --superSpeed;
  if (step == '+' && superSpeed < kMaxSpeed) ++superSpeed;
  if (page_) DrawSuperLabels();
}

// Modes only step forward and wrap to 1 after the last. RunSuper fetches a script when the old one
// is used up, so the new mode starts with the next object.
void TXObjectbase::SuperModeStep(char step) {
  if (step == '+' && ++superMode_ > kSuperModes) superMode_ = 1;
  if (page_) DrawSuperLabels();
}

bool TXObjectbase::NewSuperObject() {
  for (int attempt = 0; attempt < kPictureAttempts; ++attempt) {
    int index = PickRandomObject();
    if (index < 0) return false;
    if (LoadObjectPicture(index, superPicture_)) return true;
  }
  services_.host.ShowMessage(kFewObjectsKey);
  return false;
}

void TXObjectbase::SuperStep(const std::string& step, int run) {
  if (step.empty() || !StillRunning(run)) return;
  switch (step[0]) {
    case 'B': {
      bool in = step.size() > 1 && step[1] == '+';
      int ms = NumberFrom(step, 2) * 100;
      std::uint32_t start = services_.clock.Now();
      // The opacity follows the clock, not a frame count: 250 ms into "B+5" it is 127, and 128
      // into "B-5". Testing t >= ms first draws the exact end value and keeps a length of 0 away
      // from the division.
      while (StillRunning(run)) {
        std::uint32_t frame = services_.clock.Now();
        int t = static_cast<int>(frame - start);
        int shown = t >= ms ? 255 : 255 * t / ms;
        DrawSuperPicture(in ? shown : 255 - shown);
        if (t >= ms) break;
        WaitSince(frame, kFrameMs);
      }
      break;
    }
    case 'P':
      Wait(NumberFrom(step, 1) * 100, true);
      break;
    case 'S':
      PlayWord(currentObject_);
      break;
    case 'T':
      DrawSuperWord(step != "T-");
      break;
    default:
      break;
  }
}

void TXObjectbase::RunSuper() {
  if (!page_) return;
  if (!Enough(2, [this](int i) { return HasPictureAndSound(i); })) return;
  const int run = ++gameRun_;
  stop = false;
  drawnGameOn_ = true;
  ShowGamePage(*page_, "super.htx");
  superSpeed = 3;
  superMode_ = 1;
  DrawSuperLabels();
  workBitmap_.Fill(kBackground);
  // "halt", the speed and the mode come as clicks while the show runs.
  if (Form* form = page_->GetForm()) form->SetCursor(CursorKind::Default);
  page_->EnableInput();
  services_.host.PlayMusic();

  std::vector<std::string> script;
  std::size_t next = 0;
  // The script starts empty, so the first pass already picks an object. Picture and script change
  // together and only between scripts, never during a fade.
  while (StillRunning(run)) {
    if (next >= script.size()) {
      if (!NewSuperObject()) break;
      script = SuperScript(superMode_);
      next = 0;
    }
    SuperStep(script[next++], run);
    services_.clock.ProcessMessages();
  }
  drawnGameOn_ = false;
  services_.host.StopMusic();
}

}  // namespace kiv
