/*
 * Plays short generated sounds through the real audio code and checks what the player reports
 * about them. A test sets fileName, calls Play and pumps the event loop until the end arrives as a
 * message at a NotifyTarget, or for a fixed time to show that no message comes. The same end can
 * be collected from the player with HandleEvents. Further tests cover the helpers that play a file
 * in one call, sounds held in memory, the volume scale and a machine without a sound device.
 */
#include "sound/xplayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/control.h"
#include "platform/event_loop.h"
#include "platform/system.h"
#include "support/sound_files.h"
#include "support/sound_test_folder.h"

namespace kiv {
namespace {

namespace fs = std::filesystem;

// Closes the device once every test has run, as the program does at exit.
class AudioEnvironment : public ::testing::Environment {
 public:
  void TearDown() override { ShutdownAudio(); }
};
// Registered while globals are set up, before the tests run. GoogleTest takes ownership, so
// nothing here deletes it; the pointer exists just to make the call.
const auto* const kAudioEnvironment = ::testing::AddGlobalTestEnvironment(new AudioEnvironment);

using test::WriteSineWav;

// Counts the player notifications it receives.
class NotifyTarget : public Control {
 public:
  void HandleMessage(int number, std::intptr_t parameter) override {
    if (number == kPlayerNotifyMessage) ++ends;
  }
  int ends = 0;
};

class PlayerTest : public test::SoundFolderTest {
 protected:
  void SetUp() override {
    SoundFolderTest::SetUp();
    // A fatal failure in SetUp keeps the test body from running.
    ASSERT_TRUE(AudioAvailable()) << "the dummy audio driver should always open";
  }
  std::string Tone(const std::string& name, int milliseconds) const {
    WriteSineWav(Path(name), milliseconds);
    return Path(name);
  }
};

TEST_F(PlayerTest, FileThatPlaysToItsEndNotifiesTheWindow) {
  NotifyTarget window;
  TXPlayer player;
  player.SetNotifyWindow(&window);
  player.fileName = Tone("short.wav", 50);

  ASSERT_TRUE(player.Play());
  EXPECT_TRUE(player.Playing());
  // The message arrives through the event loop, so the test has to pump. HandleEvents below is a
  // separate way to learn of the same end, and it reports it once.
  ASSERT_TRUE(PumpUntil([&] { return window.ends > 0; }));

  EXPECT_EQ(window.ends, 1);
  EXPECT_EQ(player.HandleEvents(), kPlayerEventComplete);
  EXPECT_FALSE(player.Playing());
  EXPECT_EQ(player.HandleEvents(), kPlayerEventNone) << "an end is collected once";
}

TEST_F(PlayerTest, PlayerWithoutNotifyWindowStillEnds) {
  TXPlayer player;
  player.fileName = Tone("short.wav", 50);
  ASSERT_TRUE(player.Play());
  EXPECT_TRUE(PumpUntil([&] { return !player.Playing(); }));
}

TEST_F(PlayerTest, SecondFileCutsTheFirstOff) {
  NotifyTarget window;
  TXPlayer player;
  player.SetNotifyWindow(&window);
  player.fileName = Tone("long.wav", 3000);
  ASSERT_TRUE(player.Play());
  player.fileName = Tone("short.wav", 50);
  ASSERT_TRUE(player.Play());

  ASSERT_TRUE(PumpUntil([&] { return window.ends > 0; }));
  // The long file did not run on: the end came from the short one, and only once.
  EXPECT_FALSE(player.Playing());
  EXPECT_EQ(player.HandleEvents(), kPlayerEventComplete);
  // Leaves time for a stray second notification, which would come from the long file.
  PumpFor(60);
  EXPECT_EQ(window.ends, 1);
}

TEST_F(PlayerTest, StoppedSoundSendsNoEnd) {
  NotifyTarget window;
  TXPlayer player;
  player.SetNotifyWindow(&window);
  player.fileName = Tone("short.wav", 50);
  ASSERT_TRUE(player.Play());
  player.Stop();
  EXPECT_FALSE(player.Playing());
  // More than twice the sound's 50 ms, so an end that the stop failed to hold back would be seen.
  PumpFor(120);
  EXPECT_EQ(window.ends, 0);
  EXPECT_EQ(player.HandleEvents(), kPlayerEventNone);
}

TEST_F(PlayerTest, UnplayableFilesAreQuietAndStopThePreviousSound) {
  const char brokenWav[] = "RIFF\x10\0\0\0WAVEjunkjunkjunk";
  // The array holds zero bytes, so its length is given; sizeof counts the closing zero too, hence
  // the minus one.
  std::ofstream(Path("broken.wav"), std::ios::binary) << std::string(brokenWav, sizeof brokenWav - 1);
  std::ofstream(Path("broken.mp3"), std::ios::binary) << std::string(700, '\x5A');
  std::ofstream(Path("empty.mp3"), std::ios::binary) << "";
  fs::create_directories(folder_ / "folder.mp3");
  const std::string tone = Tone("short.wav", 50);

  for (const std::string name : {"missing.mp3", "broken.wav", "broken.mp3", "empty.mp3",
                                 "folder.mp3"}) {
    SCOPED_TRACE(name);
    NotifyTarget window;
    TXPlayer player;
    player.SetNotifyWindow(&window);
    player.fileName = tone;
    // A sound is running before each attempt, so the test also shows that a failed Play silences
    // it and does not leave it on.
    ASSERT_TRUE(player.Play());

    player.fileName = Path(name);
    EXPECT_FALSE(player.Play());
    EXPECT_FALSE(player.Playing());
    // Had the first sound gone on, its end would arrive within this time.
    PumpFor(120);
    EXPECT_EQ(window.ends, 0);
    EXPECT_EQ(player.HandleEvents(), kPlayerEventNone);
  }
}

TEST_F(PlayerTest, Mp3PlaysOnBothKindsOfPlayer) {
  const std::string mp3 = std::string(KIV_TEST_DATA) + "/sound/tone.mp3";
  for (bool longTracks : {false, true}) {
    SCOPED_TRACE(longTracks ? "music player" : "sound player");
    NotifyTarget window;
    TXPlayer player(longTracks);
    player.SetNotifyWindow(&window);
    player.fileName = mp3;
    ASSERT_TRUE(player.Play());
    ASSERT_TRUE(PumpUntil([&] { return window.ends > 0; }));
    EXPECT_EQ(player.HandleEvents(), kPlayerEventComplete);
  }
}

TEST_F(PlayerTest, MusicAndSoundsPlayAtTheSameTime) {
  TXPlayer sounds;
  TXPlayer music(true);
  // Both sounds last a second so that they are still running at the checks; closing one player
  // must leave the other alone.
  sounds.fileName = Tone("word.wav", 1000);
  music.fileName = Tone("track.wav", 1000);
  ASSERT_TRUE(music.Play());
  ASSERT_TRUE(sounds.Play());
  EXPECT_TRUE(music.Playing());
  EXPECT_TRUE(sounds.Playing());
  music.Close();
  EXPECT_FALSE(music.Playing());
  EXPECT_TRUE(sounds.Playing());
}

TEST_F(PlayerTest, WindowTakenAwayGetsNoMoreEnds) {
  NotifyTarget window;
  TXPlayer player;
  player.SetNotifyWindow(&window);
  player.fileName = Tone("short.wav", 50);
  ASSERT_TRUE(player.Play());
  // The sound itself goes on to its end; just the notification is dropped.
  player.SetNotifyWindow(nullptr);
  EXPECT_TRUE(PumpUntil([&] { return !player.Playing(); }));
  PumpFor(20);
  EXPECT_EQ(window.ends, 0);
}

TEST_F(PlayerTest, PlaySoundFilePlaysAtFullVolume) {
  TXPlayer player;
  // Volumes are in hundredths of a decibel: -1200 is -12 dB, a linear factor of about 0.25.
  // PlaySoundFile raises it to 0, which is full volume.
  EXPECT_EQ(player.Volume(), -1200);

  PlaySoundFile(player, "", "klang");
  EXPECT_FALSE(player.Playing());
  EXPECT_EQ(player.Volume(), -1200) << "an empty name does nothing at all";

  const std::string tone = Tone("word.wav", 50);
  PlaySoundFile(player, tone, "klang");
  EXPECT_TRUE(player.Playing());
  EXPECT_EQ(player.fileName, tone);
  EXPECT_EQ(player.Volume(), 0);
}

TEST_F(PlayerTest, PlayEffectNeedsTheFileInTheSoundFolder) {
  fs::create_directories(folder_ / "sound");
  WriteSineWav(Path("sound/fx17.wav"), 50);
  TXPlayer player;

  // An effect that is not in the sound subfolder leaves the player as it was, so fileName is still
  // empty afterwards.
  PlayEffect(player, folder_.string(), "fx99.mp3");
  EXPECT_FALSE(player.Playing());
  EXPECT_TRUE(player.fileName.empty());

  PlayEffect(player, folder_.string() + "/", "fx17.wav");
  EXPECT_TRUE(player.Playing());
  EXPECT_EQ(player.fileName, Path("sound/fx17.wav"));
}

// The call does its own waiting, so the test pumps no events; a file that cannot be played gives
// false.
TEST_F(PlayerTest, PlayFileAndWaitReturnsAfterTheSound) {
  const std::string tone = Tone("hover.wav", 50);
  EXPECT_TRUE(PlayFileAndWait(tone));
  EXPECT_FALSE(PlayFileAndWait(Path("missing.wav")));
}

TEST_F(PlayerTest, SoundsHeldInMemoryPlayToTheirEnd) {
  std::ifstream in(Tone("take.wav", 50), std::ios::binary);
  // Stream buffer iterators deliver raw bytes, where formatted reading would skip blanks. The
  // string is declared outside the loop and so outlives both voices that play from it.
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  for (bool streamed : {false, true}) {
    SCOPED_TRACE(streamed ? "streamed" : "loaded");
    NotifyTarget window;
    AudioVoice voice(streamed);
    voice.SetEndNotification(&window, kPlayerNotifyMessage);
    ASSERT_TRUE(voice.PlayData(bytes));
    ASSERT_TRUE(PumpUntil([&] { return window.ends > 0; }));
    EXPECT_EQ(voice.TakeEndEvent(), AudioEnd::Completed);
    EXPECT_FALSE(voice.PlayData(""));
    EXPECT_FALSE(voice.PlayData("not a sound"));
  }
}

// The factor is 10 to the power of centibel / 2000: -600 gives 10 to the -0.3, about 0.501. Values
// above 0 are held at 1, and from -10000 down the result is 0.
TEST(Volume, HundredthsOfDecibelBecomeLinear) {
  struct Case {
    int centibel;
    double linear;
  } cases[] = {{0, 1.0},     {500, 1.0},  {-600, 0.501187}, {-1200, 0.251189},
               {-2000, 0.1}, {-2400, 0.063096}, {-9999, 0.0000100}, {-10000, 0.0},
               {-20000, 0.0}};
  for (const Case& c : cases) {
    EXPECT_NEAR(CentibelToLinear(c.centibel), c.linear, 1e-5) << c.centibel;
  }
}

// The threadsafe style runs the test binary again for the child, which sets the driver name before
// its first use of audio; in this process the device may already be open. The child answers
// through its exit code, 0 when nothing played, no device was available and the player is silent.
// Because std::exit does not destroy locals, the sound file is removed explicitly before it.
TEST(NoSoundDevice, EverythingIsQuiet) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A fresh process, so that the device is opened for the first time without a driver.
  EXPECT_EXIT(
      {
        setenv("SDL_AUDIODRIVER", "kiv-no-such-driver", 1);
        const fs::path tone = fs::path(KIV_BINARY_DIR) / "test_sound_no_device.wav";
        WriteSineWav(tone.string(), 50);
        TXPlayer player;
        player.fileName = tone.string();
        const bool played = player.Play();
        const bool available = AudioAvailable();
        fs::remove(tone);
        std::exit(!played && !available && !player.Playing() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace kiv
