// The RECORDER tag on a page: button link areas, colours and pictures per state, the poll
// timer, the missing microphone told once, clearing the page stops, and the two waveforms.
#include "view/recorder_part.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "sound/waveform.h"
#include "view/interaction_test_support.h"

namespace {

using kiv::TRecorderState;

// The sound hardware as plain data, shared by both fakes and the test body. The fakes hold only a
// reference to it, so a test can add samples, pull the microphone or end playback while the
// recorder owns the devices.
struct Feed {
  bool available = true;
  bool running = false;
  std::vector<std::int16_t> pending;
  std::vector<std::string> played;
  bool playing = false;
  // Queues a sine wave as if the microphone had heard it. Nothing is queued unless a recording
  // runs, so a test must click the record button first. The tests count 44100 samples as one
  // second, so 4410 samples stand for 100 ms.
  void Tone(std::size_t count, int amplitude) {
    if (!running) return;
    for (std::size_t i = 0; i < count; ++i)
      pending.push_back(static_cast<std::int16_t>(amplitude * std::sin(i * 0.06)));
  }
};

struct FakeCapture : kiv::CaptureDevice {
  explicit FakeCapture(Feed& f) : feed(f) {}
  // Fails in the way of a machine without a microphone: the error text is set and running stays
  // false. Otherwise running tells the test that the recorder has opened the device.
  bool Start(std::string& error) override {
    if (!feed.available) {
      error = "no capture device";
      return false;
    }
    feed.running = true;
    return true;
  }
  void Stop() override { feed.running = false; }
  // Appends to what the caller already holds and then empties the queue, so a sample is handed
  // over once. Without the clear each poll would deliver the same sound again and the recorded
  // length would be wrong.
  void TakeSamples(std::vector<std::int16_t>& out) override {
    out.insert(out.end(), feed.pending.begin(), feed.pending.end());
    feed.pending.clear();
  }
  Feed& feed;
};

struct FakeOutput : kiv::TRecordingOutput {
  explicit FakeOutput(Feed& f) : feed(f) {}
  // Keeps a copy of the whole WAV, so tests can check its size later. Playback never ends by
  // itself here: playing stays true until Stop is called or the test clears it.
  bool Play(std::string_view wav) override {
    feed.played.emplace_back(wav);
    feed.playing = true;
    return true;
  }
  void Stop() override { feed.playing = false; }
  bool IsPlaying() const override { return feed.playing; }
  Feed& feed;
};

struct RecorderPage : kivtest::InteractionFixture {
  Feed feed;
  RecorderPage() {
    // The page gets its recorder through this factory. Each recorder made owns new fakes, but they
    // all refer to the one feed of the fixture.
    host.recorders = [this] {
      return std::make_unique<kiv::TXRecorder>(std::make_unique<FakeCapture>(feed),
                                               std::make_unique<FakeOutput>(feed));
    };
  }
  // Gives nullptr when the page shown has no recorder tag. Look it up again after each Show, since
  // the part belongs to the page that was shown.
  kiv::TRecorderPart* Part() { return kiv::FindPart<kiv::TRecorderPart>(page); }
  kiv::TColor At(int x, int y) { return page.Buffer().Pixel(x, y); }
};

// The numbers are left, top, width and height. The record button covers 10 to 29 both ways, so
// (20,20) lies inside it, and (60,20) lies inside the play button. The waveform covers x 100 to
// 299 and y 100 to 179.
constexpr const char* kPage =
    "<recorder c-rec=10,10,20,20 c-play=50,10,20,20 color=#ff0000 max=10 wave=100,100,200,80>";

TEST_F(RecorderPage, ButtonsAreLinkAreasFilledWithTheColour) {
  Show("r.html", kPage);
  ASSERT_NE(Part(), nullptr);
  const std::vector<std::string> names = LinkNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "\xA7rec@REC"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "\xA7play@PLAY"), names.end());
  EXPECT_TRUE(Part()->Active());
  const kiv::TColor red = page.ColorValue("#ff0000");
  EXPECT_EQ(At(20, 20), red);
  EXPECT_EQ(At(60, 20), red);
  EXPECT_EQ(Part()->Recorder().MaxSeconds(), 10);
}

TEST_F(RecorderPage, ButtonHintsSpeakTheInterfaceLanguage) {
  // The hints are asked for as special codes, and the handler replaces the code in place. The
  // literal is split after \xC9 because the C of the next part would otherwise be read as another
  // hex digit.
  page.OnSpecialCode = [](std::string& code) {
    if (code == "#REC") code = "ENREGISTRER";
    if (code == "#PLAY") code = "\xC9" "COUTER";
  };
  Show("r.html", kPage);
  const std::vector<std::string> names = LinkNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "\xA7rec@ENREGISTRER"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "\xA7play@\xC9" "COUTER"), names.end());
}

TEST_F(RecorderPage, RecordStopsAtMaxThenPlaysFromTheStart) {
  Show("r.html", kPage);
  ClickLink("\xA7rec@REC");
  ASSERT_EQ(Part()->Recorder().State(), TRecorderState::Recording);
  EXPECT_TRUE(Part()->PollTimer().Enabled());
  // Ten seconds need 100 ticks of 100 ms with 4410 samples each, 441000 in all. The limit of 120
  // ends the loop if the recorder fails to stop, and the check below then reports it.
  for (int tick = 0; tick < 120 && feed.running; ++tick) {
    feed.Tone(4410, 8000);
    Advance(100);
  }
  EXPECT_FALSE(feed.running);  // the MAX of 10 seconds ended it
  EXPECT_EQ(Part()->Recorder().State(), TRecorderState::Idle);
  EXPECT_EQ(Part()->Recorder().PositionMs(), 10000);
  EXPECT_FALSE(Part()->PollTimer().Enabled());

  ClickLink("\xA7play@PLAY");
  EXPECT_EQ(Part()->Recorder().State(), TRecorderState::Playing);
  ASSERT_EQ(feed.played.size(), 1u);
  // The output only changes its flag and calls nobody. The recorder learns of the end at the next
  // poll, so the clock must advance before the state is checked.
  feed.playing = false;  // the take ended
  Advance(100);
  EXPECT_EQ(Part()->Recorder().State(), TRecorderState::Idle);
}

TEST_F(RecorderPage, PressingRecordAgainStopsAndPlayGivesWhatWasRecorded) {
  Show("r.html", kPage);
  ClickLink("\xA7rec@REC");
  // One second of sound. The Advance that follows lets the poll timer fetch it before the second
  // click stops the recording.
  feed.Tone(44100, 8000);
  Advance(100);
  ClickLink("\xA7rec@REC");
  EXPECT_EQ(Part()->Recorder().State(), TRecorderState::Idle);
  EXPECT_EQ(Part()->Recorder().PositionMs(), 1000);
  ClickLink("\xA7play@PLAY");
  ASSERT_EQ(feed.played.size(), 1u);
  // 44 bytes of header and two bytes for each of the 44100 samples make 88244.
  EXPECT_EQ(feed.played[0].size(), 44u + 2u * 44100u);  // WAV header and the samples
  ClickLink("\xA7play@PLAY");  // pressed while playing: stops
  EXPECT_EQ(Part()->Recorder().State(), TRecorderState::Idle);
}

TEST_F(RecorderPage, WithoutMicrophoneOneMessageAndThePageGoesOn) {
  struct Case {
    const char* title;
    const char* interfaceText;  // the page's answer to "#rec_nomic"; nullptr: no answer
    std::string headline;
  };
  const Case cases[] = {
      {"in the learner's interface language", "No microphone found.", "No microphone found."},
      {"without interface texts", nullptr, kiv::TXRecorder::kNoMicrophone},
      {"a language without the text", "", kiv::TXRecorder::kNoMicrophone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // A recorder tells of the missing microphone once: each case starts with a new one.
    Show("blank.html", "");
    // The page keeps its recorder from one Show to the next, with its memory of having told the
    // message. The blank page takes the old part away before the recorder is dropped.
    page.recorder.reset();
    messages.calls.clear();
    page.OnSpecialCode = nullptr;
    if (c.interfaceText)
      page.OnSpecialCode = [&c](std::string& code) { code = code == "#rec_nomic" ? c.interfaceText : ""; };
    feed.available = false;
    Show("r.html", kPage);
    ClickLink("\xA7rec@REC");
    // The second click fails like the first but must not add a second message.
    ClickLink("\xA7rec@REC");
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_EQ(messages.calls[0].caption, "*kiv");
    // The device's own words (an ALSA error text) are for the log, not the learner.
    EXPECT_EQ(messages.calls[0].text, c.headline);
    EXPECT_NE(Part()->Recorder().State(), TRecorderState::Recording);
  }
}

TEST_F(RecorderPage, ClearingThePageStopsTheRecording) {
  Show("r.html", kPage);
  ClickLink("\xA7rec@REC");
  ASSERT_TRUE(feed.running);
  Show("next.html", "Weiter");
  EXPECT_FALSE(feed.running);
  EXPECT_EQ(Part(), nullptr);
}

TEST_F(RecorderPage, TheRecorderComesFromThePagesHostOnce) {
  int made = 0;
  const auto fake = host.recorders;
  host.recorders = [&] {
    ++made;
    return fake();
  };
  Show("r.html", kPage);
  Show("s.html", kPage);
  // The second page takes over the recorder of the first, so the factory has run once. After the
  // reset below it stays at one, because without a host it cannot be asked.
  EXPECT_EQ(made, 1);
  // Without surroundings there is no microphone: the tag is passed over, the page goes on.
  Show("blank.html", "");
  page.SetHost(nullptr);
  page.recorder.reset();
  Show("t.html", std::string(kPage) + "Weiter");
  EXPECT_EQ(made, 1);
  EXPECT_EQ(Part(), nullptr);
  ASSERT_FALSE(page.layoutRuns->Empty());
  EXPECT_EQ(page.layoutRuns->Last().text, "Weiter");
  // The host comes back so that the fixture is torn down with the surroundings it started with.
  page.SetHost(&host);
}

// "Next sentence" in the lab shows the page anew: the new page's buttons play the take
// and show its waveform, and a page between without a recorder loses nothing either.
TEST_F(RecorderPage, TheRecordingOutlivesAPageChange) {
  // The values are the pages shown after the recording: straight to a new recorder page, or by way
  // of a page without one.
  const std::vector<std::vector<std::string>> routes = {{"r.html"}, {"plain.html", "r.html"}};
  for (const std::vector<std::string>& route : routes) {
    SCOPED_TRACE(route.size());
    feed.played.clear();
    Show("first.html", kPage);
    ClickLink("\xA7rec@REC");
    // 22050 samples are half a second, which gives the 500 ms checked before and after the page
    // change.
    feed.Tone(22050, 20000);
    Advance(100);
    ClickLink("\xA7rec@REC");
    ASSERT_EQ(Part()->Recorder().PositionMs(), 500);
    for (const std::string& next : route) Show(next, next == "r.html" ? kPage : "Weiter");

    EXPECT_EQ(Part()->Recorder().PositionMs(), 500);
    int inked = 0;
    for (int y = 140; y < 180; ++y)
      for (int x = 100; x < 300; ++x) inked += At(x, y) == kiv::TWaveColors{}.own;
    // The area is 200 pixels wide, so a flat line one pixel high would give just 200. More than
    // that needs a wave with some height.
    EXPECT_GT(inked, 200) << "the take's waveform";
    ClickLink("\xA7play@PLAY");
    ASSERT_EQ(feed.played.size(), 1u);
    EXPECT_EQ(feed.played[0].size(), 44u + 2u * 22050u);
    // Stops the playback, so the next route does not start with a recorder that is still playing.
    ClickLink("\xA7play@PLAY");
  }
}

TEST_F(RecorderPage, TheTakesWaveformAppearsInTheLowerHalf) {
  Show("r.html", kPage);
  const kiv::Rect lower{100, 140, 300, 180};
  auto inked = [&] {
    int count = 0;
    for (int y = lower.top; y < lower.bottom; ++y)
      for (int x = lower.left; x < lower.right; ++x) count += At(x, y) == kiv::TWaveColors{}.own;
    return count;
  };
  // Before a recording no pixel may have the wave colour. This shows that the count at the end
  // comes from the take and not from the empty frame.
  EXPECT_EQ(inked(), 0);
  ClickLink("\xA7rec@REC");
  feed.Tone(22050, 20000);
  Advance(100);
  ClickLink("\xA7rec@REC");
  EXPECT_GT(inked(), 200);
}

TEST(RecorderPictures, EachStateShowsItsPictures) {
  struct Case {
    TRecorderState state;
    const char* rec;
    const char* play;
  };
  // Only the button in use shows its second picture. Opened and Idle look the same, so a recorder
  // that has not been used yet cannot be told from one that has stopped.
  const Case cases[] = {{TRecorderState::Opened, "rec0.bmp", "play0.bmp"},
                        {TRecorderState::Idle, "rec0.bmp", "play0.bmp"},
                        {TRecorderState::Recording, "rec1.bmp", "play0.bmp"},
                        {TRecorderState::Playing, "rec0.bmp", "play1.bmp"}};
  for (const Case& c : cases) {
    EXPECT_STREQ(kiv::TRecorderPart::RecordPicture(c.state), c.rec);
    EXPECT_STREQ(kiv::TRecorderPart::PlayPicture(c.state), c.play);
  }
}

}  // namespace
