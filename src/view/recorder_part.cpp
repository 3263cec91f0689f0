/*
 * Puts a sound recorder on a page: a record button, a play button and a strip of waveforms. The
 * tag's attributes set up one part, found again by later tags, and add link areas whose commands
 * reach the recorder through Link. After a command a timer polls the recorder for as long as it
 * asks for polling, and each tick compares state and sample count with what was last drawn.
 * Changes go into the page buffer first and are then invalidated on the window. Until
 * PaintIntoBuffer has run, ticks poll but draw nothing.
 */
#include "view/recorder_part.h"

#include <span>

#include "page/format.h"
#include "page/layout.h"
#include "page/named_rects.h"
#include "page/parser.h"
#include "page/tags.h"
#include "platform/canvas.h"
#include "platform/image_io.h"
#include "platform/message_box.h"
#include "sound/waveform.h"
#include "view/xpage.h"

namespace kiv {

namespace {

// A picture that cannot be loaded stays empty and its button shows only the colour.
void LoadPicture(const std::string& path, Bitmap& out) {
  out = Bitmap();
  // A failed load may have left something in `out`, so it is emptied again.
  if (!LoadImageFile(path, out)) out = Bitmap();
}

void DrawCentred(Bitmap& target, Rect r, TColor color, const Bitmap& picture) {
  if (r.IsEmpty()) return;
  target.FillRect(r, color);
  if (picture.Empty()) return;
  Canvas canvas(target);
  // For a button from 10 to 50 and a picture 20 wide, the left edge is (10 + 50 - 20) / 2 = 20. A
  // picture larger than the button sticks out evenly on both sides.
  canvas.Draw((r.left + r.right - picture.Width()) / 2, (r.top + r.bottom - picture.Height()) / 2,
              picture);
}

}  // namespace

// Page and recorder are held by reference and must outlive the part; the destructor still calls
// the recorder.
TRecorderPart::TRecorderPart(TXPage& page, TXRecorder& recorder)
    : page_(page), recorder_(recorder) {
  timer_.SetEnabled(false);
  timer_.OnTimer = [this] { Tick(); };
}

TRecorderPart::~TRecorderPart() {
  timer_.SetEnabled(false);
  recorder_.Stop();
}

const char* TRecorderPart::RecordPicture(TRecorderState state) {
  return state == TRecorderState::Recording ? "rec1.bmp" : "rec0.bmp";
}

const char* TRecorderPart::PlayPicture(TRecorderState state) {
  return state == TRecorderState::Playing ? "play1.bmp" : "play0.bmp";
}

void TRecorderPart::SetPictures(const std::string& folder) {
  // The flag tells "no folder yet" from an empty folder name, which is a valid value. The same
  // folder again costs no reloading.
  if (hasFolder_ && folder == folder_) return;
  LoadPicture(folder + "play0.bmp", play0_);
  LoadPicture(folder + "play1.bmp", play1_);
  LoadPicture(folder + "rec0.bmp", rec0_);
  LoadPicture(folder + "rec1.bmp", rec1_);
  folder_ = folder;
  hasFolder_ = true;
}

// Only notes the path; the file is decoded when the waves are next drawn, so a page without a wave
// area never reads it.
void TRecorderPart::SetModel(const std::string& path) {
  modelPath_ = path;
  modelDecoded_ = false;
  model_.clear();
}

void TRecorderPart::PaintIntoBuffer(TXPage&, Canvas& buffer) {
  active_ = true;
  DrawButtons(buffer.Target());
  DrawWaves(buffer.Target());
}

bool TRecorderPart::Link(TXPage&, const std::string& name) {
  if (name == "rec") {
    recorder_.RecCommand();
  } else if (name == "play") {
    recorder_.PlayCommand();
  } else {
    // Names other than the two commands are reported as not handled, and the timer stays as it
    // was.
    return false;
  }
  AfterCommand();
  return true;
}

void TRecorderPart::AfterCommand() {
  ShowNotice();
  // Asked after the command, since the command may have changed it; 0 means there is nothing to
  // poll and the timer stays off.
  const int interval = recorder_.PollInterval();
  timer_.SetEnabled(false);
  if (interval > 0) {
    timer_.SetInterval(interval);
    timer_.SetEnabled(true);
  }
  // Shows the new state at once instead of one interval later.
  Tick();
}

void TRecorderPart::Tick() {
  // Polling can change the state and add samples, so the interval, state and count below are read
  // after it.
  recorder_.Poll();
  if (recorder_.PollInterval() == 0) timer_.SetEnabled(false);
  const TRecorderState state = recorder_.State();
  const std::size_t samples = recorder_.Samples().size();
  if (!active_) return;
  if (state != drawnState_) {
    DrawButtons(page_.Buffer());
    Show(recRect_);
    Show(playRect_);
  }
  if (samples != drawnSamples_ || state != drawnState_) {
    DrawWaves(page_.Buffer());
    Show(waveRect_);
  }
  drawnState_ = state;
  drawnSamples_ = samples;
}

void TRecorderPart::DrawButtons(Bitmap& target) {
  const TRecorderState state = recorder_.State();
  const bool recording = state == TRecorderState::Recording;
  const bool playing = state == TRecorderState::Playing;
  DrawCentred(target, recRect_, color_, recording ? rec1_ : rec0_);
  DrawCentred(target, playRect_, color_, playing ? play1_ : play0_);
  drawnState_ = state;
}

void TRecorderPart::DrawWaves(Bitmap& target) {
  if (waveRect_.IsEmpty()) return;
  if (!modelDecoded_) {
    // Set before the attempt, so a model that cannot be decoded is not tried again at each redraw;
    // it is drawn as no samples until SetModel names another.
    modelDecoded_ = true;
    if (!modelPath_.empty() && !DecodeSoundSamples(modelPath_, model_)) model_.clear();
  }
  DrawWaveforms(target, waveRect_, std::span<const std::int16_t>(model_),
                std::span<const std::int16_t>(recorder_.Samples()));
  drawnSamples_ = recorder_.Samples().size();
}

void TRecorderPart::Show(Rect r) {
  if (r.IsEmpty()) return;
  // The rectangles are in document coordinates, the window's in client ones: with the page
  // scrolled by 300, a top of 500 is invalidated at 200.
  page_.Invalidate(r.Offset(0, -page_.scrollOffset));
}

void TRecorderPart::ShowNotice() {
  // In the learner's interface language when it has the words.
  std::string headline = "#rec_nomic";
  if (page_.OnSpecialCode) page_.OnSpecialCode(headline);
  // The handler replaces the key with words. A text still starting with "#" was not translated,
  // and an empty one is no use, so both fall back to the built-in text.
  if (headline.empty() || headline.front() == '#') headline = TXRecorder::kNoMicrophone;
  std::string notice = recorder_.TakeNotice(headline);
  if (notice.empty() || !page_.Host()) return;
  page_.Host()->MessageBox(notice, "*kiv", MB_OK | MB_ICONWARNING);
}

namespace {

struct TRecorderReading {
  TXPage& page;
  TRecorderPart& part;
};

// One missing coordinate gives an empty rectangle, which the drawing, invalidating and link code
// here all skip, so that area is simply absent.
Rect ReadRect(TParser& p, TXPage& page) {
  TXPage::Coords c = page.CoordinateList(p.ReadValue());
  if (c.x == kNotGiven || c.y == kNotGiven || c.w == kNotGiven ||
      c.h == kNotGiven)
    return {};
  return MakeRect(c.x, c.y, c.w, c.h);
}

// A button's hint in the learner's interface language when it has the word.
std::string ButtonHint(TXPage& page, const char* key, const char* english) {
  std::string text = key;
  if (page.OnSpecialCode) page.OnSpecialCode(text);
  return text.empty() || text.front() == '#' ? english : text;
}

// A button's link area: its target is the recorder command.
void AddButtonLink(TXPage& page, Rect r, const std::string& name) {
  if (r.IsEmpty()) return;
  tNamed_rectangle_list& rects = LinkRectsOf(page);
  rects.AddRect(rects.AddName(name), -1, r);
}

// Each handler must read its own value from the parser, even one it then ignores, so that reading
// can go on behind it.
constexpr TAttribute<TRecorderReading> kRecorderAttributes[] = {
    {"C-REC",
     [](TParser& p, TRecorderReading& r) {
       Rect rect = ReadRect(p, r.page);
       r.part.SetRecordRect(rect);
       // The name is target and hint joined by "@", as in "\xA7rec@REC". The hex escape ends
       // before "r" only because that is no hex digit; a command starting with a to f would be
       // swallowed by it.
       AddButtonLink(r.page, rect, "\xA7rec@" + ButtonHint(r.page, "#REC", "REC"));
     }},
    {"C-PLAY",
     [](TParser& p, TRecorderReading& r) {
       Rect rect = ReadRect(p, r.page);
       r.part.SetPlayRect(rect);
       AddButtonLink(r.page, rect, "\xA7play@" + ButtonHint(r.page, "#PLAY", "PLAY"));
     }},
    {"PICTURES",
     [](TParser& p, TRecorderReading& r) { r.part.SetPictures(r.page.XPath() + p.ReadQuoted()); }},
    {"COLOR", [](TParser& p, TRecorderReading& r) { r.part.SetColor(r.page.ColorValue(p.ReadValue())); }},
    {"MAX",
     [](TParser& p, TRecorderReading& r) {
       r.part.Recorder().SetMaxSeconds(RecorderMaxAttribute(p.ReadValue()));
     }},
    {"WAVE", [](TParser& p, TRecorderReading& r) { r.part.SetWaveRect(ReadRect(p, r.page)); }},
    {"MODEL",
     [](TParser& p, TRecorderReading& r) {
       // A variable holds a full path already (the lab's "normal").
       std::string v = p.ReadQuoted();
       // "$normal" looks up the variable "normal" and takes its value unchanged; other names are
       // resolved by the page. An empty value keeps the present model.
       if (!v.empty() && v[0] == '$')
         r.part.SetModel(r.page.GetVariable(v.substr(1)));
       else if (!v.empty())
         r.part.SetModel(r.page.ResolvePath(v));
     }},
};

void TagRecorder(TTagContext& ctx) {
  TXPage& page = PageOf(ctx);
  TRecorderPart* part = FindPart<TRecorderPart>(page);
  if (!part) {
    // Without surroundings there is no microphone to record from.
    if (!page.Host()) {
      ctx.parser.MoveToEnd();
      return;
    }
    // The page owns the recorder, and one it already has is used again by a new part.
    if (!page.recorder) page.recorder = page.Host()->MakeRecorder();
    auto made = std::make_unique<TRecorderPart>(page, *page.recorder);
    // Taken before the move, which leaves `made` null.
    part = made.get();
    page.AddPart(std::move(made));
  }
  TRecorderReading reading{page, *part};
  ReadAttributes(ctx.parser, kRecorderAttributes, reading);
}

}  // namespace

void RegisterRecorderTag() {
  // A local static is initialised once, so repeated calls register the tag a single time.
  static const bool registered = RegisterTag("RECORDER", TagRecorder);
  (void)registered;
}

}  // namespace kiv
