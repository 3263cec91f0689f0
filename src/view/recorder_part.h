// The voice recorder on a page: the RECORDER tag's two buttons ("rec" and "play"), their
// pictures per state, the poll timer, and record and compare (the model sound's and the
// take's waveforms one above the other).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/event_loop.h"
#include "platform/types.h"
#include "sound/recorder.h"
#include "view/page_part.h"

namespace kiv {

class TXPage;

class TRecorderPart : public TPagePart {
 public:
  // The recorder is the page control's (TXPage::recorder) and outlives the part.
  TRecorderPart(TXPage& page, TXRecorder& recorder);
  // Clearing the page ends a recording or playback; the recording stays.
  ~TRecorderPart() override;
  TPartKind Kind() const override { return TPartKind::Recorder; }

  // The rendered page: the buttons (and waveforms) go into the buffer from now on.
  void PaintIntoBuffer(TXPage& page, Canvas& buffer) override;
  // "rec" records or stops, "play" plays or stops.
  bool Link(TXPage& page, const std::string& name) override;

  // Attributes of the tag.
  void SetRecordRect(Rect r) { recRect_ = r; }
  void SetPlayRect(Rect r) { playRect_ = r; }
  void SetColor(TColor c) { color_ = c; }
  void SetPictures(const std::string& folder);
  // Where the two waveforms are drawn; empty: nowhere.
  void SetWaveRect(Rect r) { waveRect_ = r; }
  // The model sound, decoded when the waveforms are first drawn.
  void SetModel(const std::string& path);
  TXRecorder& Recorder() { return recorder_; }
  bool Active() const { return active_; }
  const Timer& PollTimer() const { return timer_; }
  // The timer's tick: polls the recorder and redraws on a change.
  void Tick();

  // Which picture each button shows in a state: "rec0"/"rec1" and "play0"/"play1".
  static const char* RecordPicture(TRecorderState state);
  static const char* PlayPicture(TRecorderState state);

 private:
  void AfterCommand();
  void DrawButtons(Bitmap& target);
  void DrawWaves(Bitmap& target);
  void Show(Rect r);
  void ShowNotice();

  TXPage& page_;
  TXRecorder& recorder_;
  Timer timer_;
  Rect recRect_{}, playRect_{}, waveRect_{};
  TColor color_ = kWhite;
  std::string folder_;
  bool hasFolder_ = false;
  Bitmap rec0_, rec1_, play0_, play1_;
  std::string modelPath_;
  bool modelDecoded_ = false;
  std::vector<std::int16_t> model_;
  bool active_ = false;
  TRecorderState drawnState_ = TRecorderState::Opened;
  std::size_t drawnSamples_ = 0;
};

// Registers the RECORDER tag.
void RegisterRecorderTag();

}  // namespace kiv
