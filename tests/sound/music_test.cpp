/*
 * Tests the music player on real files in a temporary folder: how the playlist is read, how tracks
 * are picked, how the volume is limited and how one track leads to the next. For the last part a
 * MusicWindow receives the player's messages while the test pumps the event loop, and hands each
 * end back to TMusic through TrackEnded, which keeps the music going. Tests that ask for a track
 * call WaitForStart before they rely on IsPlaying being false.
 */
#include "sound/music.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/control.h"
#include "platform/event_loop.h"
#include "platform/system.h"
#include "support/sound_test_folder.h"

namespace kiv {
namespace {

namespace fs = std::filesystem;

// Passes the player's notifications to the music, as the main window does.
class MusicWindow : public Control {
 public:
  // The start-failed message is counted and then leaves at the second test, since it is not the
  // player's notification. An end is counted before TrackEnded runs, but within the same call, so
  // a test that sees the count rise also sees the track that followed.
  void HandleMessage(int number, std::intptr_t) override {
    if (number == kMusicStartFailedMessage) ++failures;
    if (number != kPlayerNotifyMessage) return;
    ++ends;
    if (music) music->TrackEnded();
  }
  // Not owned; while null, ends are counted but no next track is asked for.
  TMusic* music = nullptr;
  int ends = 0;
  int failures = 0;
};

class MusicTest : public test::SoundFolderTest {
 protected:
  std::string Folder() const { return folder_.string() + "/"; }
  // Names only matter for picks; their content is a short real MP3.
  void AddTracks(int count) {
    for (int i = 0; i < count; ++i)
      fs::copy_file(std::string(KIV_TEST_DATA) + "/sound/tone.mp3",
                    folder_ / ("track" + std::to_string(i) + ".mp3"));
  }
};

TEST_F(MusicTest, PlaylistHoldsOnlyMp3FilesOfTheFolder) {
  AddTracks(2);
  // The extension counts in upper case too, and sub.mp3 below must be left out because it is a
  // directory.
  std::ofstream(folder_ / "LOUD.MP3") << "x";
  std::ofstream(folder_ / "notes.txt") << "x";
  fs::create_directories(folder_ / "sub.mp3");
  TMusic music(folder_.string());
  EXPECT_EQ(music.Folder(), Folder()) << "the folder ends in a slash";
  std::set<std::string> names(music.Playlist().begin(), music.Playlist().end());
  EXPECT_EQ(names, (std::set<std::string>{"LOUD.MP3", "track0.mp3", "track1.mp3"}));
}

// The window is half the tracks, rounded down, plus one: ten tracks give 10 / 2 + 1 = 6, so a
// track comes back after five others at the earliest. Three give 2, and a single track gives 1,
// which lets it repeat at once.
TEST_F(MusicTest, PicksNeverRepeatWithinHalfThePlaylist) {
  struct Case {
    int tracks;
    int distinctWindow;  // any run of this many picks has no track twice
  } cases[] = {{1, 1}, {2, 2}, {3, 2}, {10, 6}};
  for (const Case& c : cases) {
    // Without this the tracks of the case before would still be in the folder and in the count.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    AddTracks(c.tracks);
    TMusic music(folder_.string());
    std::vector<std::string> picks;
    for (int i = 0; i < 300; ++i) picks.push_back(music.PickTrack());
    std::set<std::string> seen(picks.begin(), picks.end());
    EXPECT_EQ(static_cast<int>(seen.size()), c.tracks) << c.tracks << ": every track comes";
    for (std::size_t i = 0; i + c.distinctWindow <= picks.size(); ++i) {
      std::set<std::string> window(picks.begin() + i, picks.begin() + i + c.distinctWindow);
      ASSERT_EQ(static_cast<int>(window.size()), c.distinctWindow)
          << c.tracks << " tracks, picks from " << i;
    }
    EXPECT_EQ(picks.front().rfind(Folder(), 0), 0u) << "a pick is a full path";
  }
}

TEST_F(MusicTest, OneTrackIsPickedAgainAndAgain) {
  AddTracks(1);
  TMusic music(folder_.string());
  for (int i = 0; i < 5; ++i) EXPECT_EQ(music.PickTrack(), Folder() + "track0.mp3");
}

// With two tracks the window is 2, so chance has no say and the picks must swap.
TEST_F(MusicTest, TwoTracksAlternate) {
  AddTracks(2);
  TMusic music(folder_.string());
  std::string last = music.PickTrack();
  for (int i = 0; i < 20; ++i) {
    std::string next = music.PickTrack();
    EXPECT_NE(next, last);
    last = next;
  }
}

// ChangeVolume stops at both ends: -1 with a step of 2 would be 1 and becomes 0, -23 with -2 would
// be -25 and becomes -24. SetVolume treats the ends differently: 5 is refused and the old -12
// stays, while -30 is pulled up to -24.
TEST_F(MusicTest, VolumeStaysBetweenMinus24AndZero) {
  TMusic music(folder_.string());
  struct Case {
    int start;
    int step;
    int expected;
  } steps[] = {{0, 2, 0}, {-2, 2, 0}, {-1, 2, 0}, {-23, -2, -24}, {-24, -2, -24},
               {-12, -2, -14}, {-12, 2, -10}, {-22, -2, -24}};
  for (const Case& c : steps) {
    music.SetVolume(c.start);
    ASSERT_EQ(music.Volume(), c.start);
    music.ChangeVolume(c.step);
    EXPECT_EQ(music.Volume(), c.expected) << c.start << " " << c.step;
  }
  struct Set {
    int before;
    int requested;
    int expected;
  } sets[] = {{-12, 5, -12}, {-12, -30, -24}, {-12, 0, 0}, {0, -6, -6}};
  for (const Set& s : sets) {
    music.SetVolume(s.before);
    music.SetVolume(s.requested);
    EXPECT_EQ(music.Volume(), s.expected) << s.before << " -> " << s.requested;
  }
}

TEST_F(MusicTest, FinishedTrackIsFollowedByTheNext) {
  ASSERT_TRUE(AudioAvailable());
  AddTracks(2);
  MusicWindow window;
  TMusic music(folder_.string());
  window.music = &music;
  music.SetNotifyWindow(&window);
  EXPECT_TRUE(music.Toggle()) << "it was silent";
  const std::string first = music.CurrentTrack();
  ASSERT_TRUE(PumpUntil([&] { return window.ends >= 1; }));
  EXPECT_NE(music.CurrentTrack(), first) << "the next track is a new pick";
  // A second end shows that the track started from HandleMessage really played.
  ASSERT_TRUE(PumpUntil([&] { return window.ends >= 2; })) << "and it plays to its end too";
  EXPECT_FALSE(music.Toggle()) << "it was playing";
  music.WaitForStart();
  const int ends = window.ends;
  PumpFor(300);
  EXPECT_EQ(window.ends, ends) << "stopped music sends no more ends";
  EXPECT_FALSE(music.IsPlaying());
  // Window and music are locals that point at each other, so the link is cut before either goes
  // out of scope.
  music.SetNotifyWindow(nullptr);
}

TEST_F(MusicTest, FolderThatVanishesWhilePlayingEndsQuietly) {
  ASSERT_TRUE(AudioAvailable());
  AddTracks(3);
  MusicWindow window;
  TMusic music(folder_.string());
  window.music = &music;
  music.SetNotifyWindow(&window);
  music.NextTrack(true);
  music.WaitForStart();
  fs::remove_all(folder_);
  // The running track may end; the next one cannot be opened and the music falls silent.
  ASSERT_TRUE(PumpUntil([&] {
    // Waits out a start still under way, so that the silence read next is not merely the gap
    // between two tracks.
    music.WaitForStart();
    return !music.IsPlaying();
  }));
  PumpFor(200);
  EXPECT_FALSE(music.IsPlaying());
  // The track that was running may add one end; a start that fails adds none.
  EXPECT_LE(window.ends, 1);
  music.Toggle();  // a new request is quiet as well
  music.WaitForStart();
  EXPECT_FALSE(music.IsPlaying());
  music.SetNotifyWindow(nullptr);
}

TEST_F(MusicTest, EmptyFolderPlaysNothing) {
  TMusic music(folder_.string());
  EXPECT_FALSE(music.HasMusic());
  EXPECT_EQ(music.PickTrack(), "");
  music.Toggle();
  music.NextTrack(true);
  music.PlayNow();
  music.WaitForStart();
  EXPECT_FALSE(music.IsPlaying());
  EXPECT_EQ(music.CurrentTrack(), "");
}

TEST_F(MusicTest, DamagedMp3StaysSilentWithoutEndMessage) {
  ASSERT_TRUE(AudioAvailable());
  std::ofstream(folder_ / "broken.mp3", std::ios::binary) << std::string(4000, '\x5A');
  MusicWindow window;
  TMusic music(folder_.string());
  window.music = &music;
  music.SetNotifyWindow(&window);
  music.NextTrack(true);
  music.WaitForStart();
  EXPECT_FALSE(music.IsPlaying());
  // Gives the failure message, and an end that must not come, time to arrive before both are
  // counted.
  PumpFor(200);
  EXPECT_EQ(window.ends, 0);
  EXPECT_EQ(window.failures, 1) << "the window learns that the music is silent";
  music.SetNotifyWindow(nullptr);
}

// The callback gets the path as it was passed in. A path that exists but is a plain file is
// refused like one that is missing, and folder and track count stay as they were.
TEST_F(MusicTest, MissingFolderIsReportedAndKeepsTheOldPlaylist) {
  AddTracks(2);
  std::ofstream(folder_ / "file") << "x";
  std::vector<std::string> reported;
  TMusic music(folder_.string(), [&](const std::string& f) { reported.push_back(f); });
  const std::string asFile = (folder_ / "file").string();
  const std::string missing = (folder_ / "nothing").string();
  for (const std::string& bad : {asFile, missing}) {
    music.SetFolder(bad);
    EXPECT_EQ(music.Folder(), Folder());
    EXPECT_EQ(music.TrackCount(), 2);
  }
  EXPECT_EQ(reported, (std::vector<std::string>{asFile, missing}));
}

// The list is replaced, not extended: the two tracks of the parent folder no longer count.
TEST_F(MusicTest, NewFolderGivesANewPlaylist) {
  AddTracks(2);
  fs::create_directories(folder_ / "other");
  fs::copy_file(std::string(KIV_TEST_DATA) + "/sound/tone.mp3", folder_ / "other" / "x.mp3");
  TMusic music(folder_.string());
  music.SetFolder((folder_ / "other").string());
  EXPECT_EQ(music.TrackCount(), 1);
  EXPECT_EQ(music.PickTrack(), Folder() + "other/x.mp3");
}

TEST_F(MusicTest, TenThousandFilesMakeOnePlaylist) {
  // Empty files: the list only needs names, and only the picked track is ever opened.
  for (int i = 0; i < 10000; ++i) std::ofstream(folder_ / ("t" + std::to_string(i) + ".mp3"));
  std::ofstream(folder_ / "cover.jpg") << "x";
  TMusic music(folder_.string());
  EXPECT_EQ(music.TrackCount(), 10000);
  std::set<std::string> picks;
  // A hundred picks lie well inside the window of 10000 / 2 + 1 = 5001, so a single repeat would
  // break the rule.
  for (int i = 0; i < 100; ++i) picks.insert(music.PickTrack());
  EXPECT_EQ(picks.size(), 100u) << "no track twice within half the list";
  music.NextTrack(true);  // an empty file cannot play: quiet, no crash
  music.WaitForStart();
  EXPECT_FALSE(music.IsPlaying());
}

}  // namespace
}  // namespace kiv
