/*
 * Tests the drawing of two sounds, a model and the learner's own take, one above the other on a
 * shared time axis. Tone builds the input, DrawWaveforms paints it into a bitmap, and
 * ColouredColumns measures how much of a band a sound covers. The last test follows a sound from a
 * WAV file through decoding to trimming.
 */
#include "sound/waveform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "platform/audio.h"
#include "platform/audio_capture.h"
#include "sound/recorder.h"
#include <vector>

namespace kiv {
namespace {

// `silence` samples of nothing, then a 440 Hz tone of `amplitude` for `length` samples.
std::vector<std::int16_t> Tone(std::size_t silence, std::size_t length, int amplitude) {
  std::vector<std::int16_t> samples(silence, 0);
  for (std::size_t i = 0; i < length; ++i)
    samples.push_back(static_cast<std::int16_t>(
        amplitude * std::sin(2 * 3.14159265358979 * 440.0 * static_cast<double>(i) / 44100.0)));
  return samples;
}

// Columns of `band` that hold a pixel of `color`.
int ColouredColumns(const Bitmap& bitmap, Rect band, TColor color) {
  int columns = 0;
  for (int x = band.left; x < band.right; ++x) {
    for (int y = band.top; y < band.bottom; ++y) {
      if (bitmap.Pixel(x, y) == color) {
        ++columns;
        // One hit is enough for a column, so the count cannot exceed the band's width.
        break;
      }
    }
  }
  return columns;
}

TEST(Waveform, LeadingSilenceIsTrimmed) {
  auto tone = Tone(22050, 100, 20000);
  auto trimmed = TrimLeadingSilence(tone);
  // A sine starts at zero, so at least the tone's first sample goes with the silence; its second
  // is already about 1250. The constant 900 below shows that a low level counts as silence too.
  EXPECT_LT(trimmed.size(), 100u);
  EXPECT_GT(trimmed.size(), 95u);
  std::vector<std::int16_t> quiet(500, 900);
  EXPECT_TRUE(TrimLeadingSilence(quiet).empty());
  EXPECT_TRUE(TrimLeadingSilence({}).empty());
}

TEST(Waveform, BothSoundsShareOneTimeAxisFromTheirStarts) {
  TWaveColors colors;
  Bitmap bitmap(220, 120, 0x123456);
  // The model: 1 s of tone after 0.5 s of silence; the take: 0.5 s after 1 s of silence.
  auto model = Tone(22050, 44100, 30000);
  auto own = Tone(44100, 22050, 30000);
  Rect region{10, 10, 210, 110};
  DrawWaveforms(bitmap, region, model, own, colors);
  EXPECT_EQ(bitmap.Pixel(5, 5), 0x123456u);  // outside untouched
  // Both sounds lose their leading silence first. The model's 44100 samples then fill the 200
  // columns and the take's 22050 fill half of them, with one column of leeway.
  EXPECT_EQ(ColouredColumns(bitmap, Rect{10, 10, 210, 60}, colors.model), 200);
  int ownColumns = ColouredColumns(bitmap, Rect{10, 60, 210, 110}, colors.own);
  EXPECT_GE(ownColumns, 99);
  EXPECT_LE(ownColumns, 101);
  // A loud tone reaches near the band's edges, a quiet one stays near its axis.
  EXPECT_EQ(bitmap.Pixel(110, 15), colors.model);
  // The upper band spans rows 10 to 60 with its axis at 35. Row 15 lies 20 of 25 pixels up from
  // it, within reach of amplitude 30000 but not of 3000.
  Bitmap quiet(220, 120);
  DrawWaveforms(quiet, region, Tone(0, 44100, 3000), {}, colors);
  EXPECT_NE(quiet.Pixel(110, 15), colors.model);
  EXPECT_EQ(quiet.Pixel(110, 35), colors.model);
  EXPECT_EQ(ColouredColumns(quiet, Rect{10, 60, 210, 110}, colors.own), 0);
}

// Passing means that the calls return: for a region far larger than the bitmap, one whose right
// and bottom come before left and top, and one a single row high, too low for two bands. The
// sample -32768 matters because its positive counterpart does not fit in 16 bits.
TEST(Waveform, RegionsOutsideTheBitmapAndShortSoundsAreSafe) {
  Bitmap bitmap(50, 40);
  auto tone = Tone(0, 3, 20000);
  DrawWaveforms(bitmap, Rect{-100, -100, 500, 500}, tone, tone);
  DrawWaveforms(bitmap, Rect{30, 30, 10, 10}, tone, tone);
  DrawWaveforms(bitmap, Rect{0, 0, 50, 1}, tone, tone);
  std::vector<std::int16_t> extreme = {-32768, 32767, -32768};
  DrawWaveforms(bitmap, Rect{0, 0, 50, 40}, extreme, extreme);
  SUCCEED();
}

}  // namespace
}  // namespace kiv

namespace kiv {
namespace {

TEST(Waveform, AModelSoundDecodesToRecorderSamples) {
  std::vector<std::int16_t> tone(4410, 0);
  tone.resize(44100, 12000);
  std::string path = ::testing::TempDir() + "kiv_model_tone.wav";
  {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::string wav = WavImage(tone);
    std::fwrite(wav.data(), 1, wav.size(), file);
    std::fclose(file);
  }
  std::vector<std::int16_t> decoded;
  if (!AudioAvailable()) GTEST_SKIP() << "no audio device";
  ASSERT_TRUE(DecodeSoundSamples(path, decoded));
  EXPECT_NEAR(static_cast<double>(decoded.size()), 44100.0, 64.0);
  // Of the 44100 samples 4410 are zero, so 39690 remain after trimming; the 64 allow for small
  // differences in decoding.
  EXPECT_NEAR(static_cast<double>(TrimLeadingSilence(decoded).size()), 39690.0, 64.0);
  EXPECT_FALSE(DecodeSoundSamples(path + ".missing", decoded));
  std::remove(path.c_str());
}

}  // namespace
}  // namespace kiv
