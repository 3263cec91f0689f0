/*
 * Tests the recorder against a fake microphone and a fake output, so that recorded time depends on
 * what a test feeds in and not on a clock. Samples go into CaptureFeed, Poll moves them through
 * FakeCapture into the recorder, and PlayLog keeps the WAV images handed to the output. Both fakes
 * work on structs that the test can read and change, which is how it plays the part of the device.
 * The last two tests check the WAV bytes and the SDL capture device directly.
 */
#include "sound/recorder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kiv {
namespace {

// Delivers whatever the test feeds it while it is started.
struct CaptureFeed {
  bool available = true;
  bool running = false;
  int starts = 0;
  std::vector<std::int16_t> pending;
  void Feed(std::size_t count, std::int16_t value = 100) {
    // Input that arrives while the device is stopped is lost; the test that feeds far past the
    // maximum relies on this.
    if (running) pending.insert(pending.end(), count, value);
  }
};

class FakeCapture : public CaptureDevice {
 public:
  explicit FakeCapture(CaptureFeed& feed) : feed_(feed) {}
  bool Start(std::string& error) override {
    if (!feed_.available) {
      error = "no capture device";
      return false;
    }
    ++feed_.starts;
    feed_.running = true;
    return true;
  }
  // Leaves pending alone: samples captured before the stop can still be taken, and leftovers stay
  // until someone takes them.
  void Stop() override { feed_.running = false; }
  void TakeSamples(std::vector<std::int16_t>& out) override {
    out.insert(out.end(), feed_.pending.begin(), feed_.pending.end());
    feed_.pending.clear();
  }

 private:
  CaptureFeed& feed_;
};

struct PlayLog {
  std::vector<std::string> played;
  bool playing = false;
};

class FakeOutput : public TRecordingOutput {
 public:
  explicit FakeOutput(PlayLog& log) : log_(log) {}
  bool Play(std::string_view wav) override {
    log_.played.emplace_back(wav);
    log_.playing = true;
    return true;
  }
  void Stop() override { log_.playing = false; }
  bool IsPlaying() const override { return log_.playing; }

 private:
  PlayLog& log_;
};

class Recorder : public ::testing::Test {
 protected:
  TXRecorder recorder{std::make_unique<FakeCapture>(feed), std::make_unique<FakeOutput>(log)};
  CaptureFeed feed;
  PlayLog log;
  // One tick stands for 100 ms, the PollInterval while recording: 0.5 gives five ticks of a tenth
  // of the rate.
  void RecordSeconds(double seconds) {
    for (int tick = 0; tick < seconds * 10; ++tick) {
      feed.Feed(kCaptureRate / 10);
      recorder.Poll();
    }
  }
};

// Both rules turn 20 and 25 into 4 and not into the nearest allowed 19. They part at the low end:
// the attribute raises -3 to 2, the setter turns -1 into 4. Blanks around a number are accepted,
// but 7s and a number too large for an int give 4.
TEST(RecorderMax, AttributeAndSetterRules) {
  struct Case {
    const char* value;
    int seconds;
  } cases[] = {{"10", 10}, {"25", 4}, {"20", 4}, {"19", 19}, {"1", 2}, {"-3", 2}, {"x", 4},
               {"", 4},    {" 7 ", 7}, {"7s", 4}, {"99999999999", 4}, {"-99999999999", 2}};
  for (const Case& c : cases) EXPECT_EQ(RecorderMaxAttribute(c.value), c.seconds) << c.value;

  CaptureFeed feed;
  PlayLog log;
  TXRecorder recorder(std::make_unique<FakeCapture>(feed), std::make_unique<FakeOutput>(log));
  for (auto [given, kept] : {std::pair{10, 10}, {0, 4}, {-1, 4}, {20, 4}, {25, 4}, {19, 19}}) {
    recorder.SetMaxSeconds(given);
    EXPECT_EQ(recorder.MaxSeconds(), kept) << given;
  }
}

TEST_F(Recorder, StatesThroughRecordPlayAndStop) {
  EXPECT_EQ(recorder.State(), TRecorderState::Opened);
  EXPECT_EQ(recorder.PollInterval(), 0);
  recorder.RecCommand();
  EXPECT_EQ(recorder.State(), TRecorderState::Recording);
  EXPECT_EQ(recorder.PollInterval(), 100);
  RecordSeconds(1);
  EXPECT_EQ(recorder.PositionMs(), 1000);
  recorder.RecCommand();  // pressed again: stops at once
  EXPECT_EQ(recorder.State(), TRecorderState::Idle);
  EXPECT_FALSE(feed.running);

  recorder.PlayCommand();
  EXPECT_EQ(recorder.State(), TRecorderState::Playing);
  EXPECT_EQ(recorder.PollInterval(), 50);
  ASSERT_EQ(log.played.size(), 1u);
  // 44 bytes of header, then two bytes for each sample of the one second recorded.
  EXPECT_EQ(log.played[0].size(), 44u + 2u * kCaptureRate);
  log.playing = false;  // the take has run to its end
  recorder.Poll();
  EXPECT_EQ(recorder.State(), TRecorderState::Idle);

  recorder.PlayCommand();
  recorder.PlayCommand();  // pressed while playing: stops
  EXPECT_EQ(recorder.State(), TRecorderState::Idle);
  EXPECT_FALSE(log.playing);
}

TEST_F(Recorder, PlayWhileRecordingPlaysWhatWasRecordedSoFar) {
  recorder.Record();
  RecordSeconds(0.5);
  feed.Feed(441);  // captured after the last tick, taken when the recording stops
  recorder.Play();
  EXPECT_EQ(recorder.State(), TRecorderState::Playing);
  // Half a second plus the 441 late samples: at 44100 a second that is 22050 + 441 = 22491, so the
  // image has 44 + 44982 = 45026 bytes.
  EXPECT_EQ(recorder.Samples().size(), kCaptureRate / 2 + 441u);
  EXPECT_EQ(log.played.back().size(), 44u + 2 * recorder.Samples().size());
}

// The attribute turns 25 and 20 into 4, so those rounds end at the 40th tick. The remaining ticks
// feed nothing, as the recorder has stopped the device by then, and the position stays at the
// limit.
TEST_F(Recorder, TheMaximumEndsTheRecording) {
  for (auto [max, stopsAtMs] : {std::pair{10, 10000}, {25, 4000}, {20, 4000}}) {
    recorder.SetMaxSeconds(RecorderMaxAttribute(std::to_string(max)));
    recorder.Record();
    RecordSeconds(600);  // ten minutes of input
    EXPECT_EQ(recorder.State(), TRecorderState::Idle) << max;
    EXPECT_EQ(recorder.PositionMs(), stopsAtMs) << max;
  }
}

TEST_F(Recorder, ANewRecordingReplacesTheLastAndDropsStaleInput) {
  recorder.Record();
  RecordSeconds(1);
  recorder.Stop();
  // Set by hand because Feed drops input while the device is stopped.
  feed.running = true;
  feed.Feed(1000, 7);  // left in the device after the stop
  recorder.Record();
  feed.Feed(4410, 9);
  recorder.Poll();
  ASSERT_EQ(recorder.Samples().size(), 4410u);
  EXPECT_EQ(recorder.Samples().front(), 9);
}

TEST_F(Recorder, WithoutAMicrophoneTheMessageComesOnce) {
  feed.available = false;
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(recorder.Record());
  // The device's own words go to the log; the learner reads only the headline.
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("no capture device"), std::string::npos);
  EXPECT_EQ(recorder.State(), TRecorderState::Idle);
  EXPECT_EQ(recorder.TakeNotice(), TXRecorder::kNoMicrophone);
  EXPECT_EQ(recorder.TakeNotice("No microphone found."), "");
  EXPECT_EQ(recorder.TakeNotice(), "");
  // A second failure brings no second notice; the first TakeNotice has used it up for this
  // recorder.
  EXPECT_FALSE(recorder.Record());
  EXPECT_EQ(recorder.TakeNotice(), "");
  recorder.Play();  // nothing recorded: nothing plays
  EXPECT_TRUE(log.played.empty());
  EXPECT_EQ(recorder.State(), TRecorderState::Idle);
}

// The sample -2 is 0xFFFE and is stored low byte first, as FE FF. The expected text needs its
// length of 4, or it would end at its first zero byte.
TEST(WavImage, HeaderAndLittleEndianSamples) {
  std::string wav = WavImage({1, -2});
  ASSERT_EQ(wav.size(), 48u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  std::uint32_t rate = 0;
  std::memcpy(&rate, wav.data() + 24, 4);
  EXPECT_EQ(rate, 44100u);
  EXPECT_EQ(wav.substr(36, 4), "data");
  EXPECT_EQ(wav.substr(44), std::string("\x01\x00\xFE\xFF", 4));
}

TEST(SdlCapture, TheDummyDriverRecordsOrReportsWithoutCrashing) {
  auto device = MakeSdlCaptureDevice(1);
  std::string error;
  if (device->Start(error)) {
    // Stopping first means the number of samples can no longer grow while they are taken.
    device->Stop();
    std::vector<std::int16_t> samples;
    device->TakeSamples(samples);
    EXPECT_LE(samples.size(), static_cast<std::size_t>(kCaptureRate));
  } else {
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace kiv
