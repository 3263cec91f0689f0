/*
 * Loads pictures through tPicture_list and checks what the list stores, finds again, purges and
 * reports. Each test starts with an empty folder of its own, a fresh list and a message box
 * handler that records the calls, so a failed load is checked by its message without a dialog. The
 * first characters of a name steer a load: "*" sets the keep flag and is stripped from the stored
 * name, and "%" gives an empty picture without a file. The last test takes the same path through
 * TXPage, whose ClearPage purges its list.
 */
#include "view/picture_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "view/xpage.h"
#include "platform/message_box.h"
#include "platform/types.h"

namespace kiv {
namespace {

namespace fs = std::filesystem;

const std::string kFixtures = std::string(KIV_TEST_DATA) + "/view/picture_list/";

// A file that cannot be opened gives an empty string, so callers check the size before they rely
// on the bytes.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the bytes are written out before the
// list opens the file.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// PNG stores numbers with the highest byte first: 20000 is 0x4E20 and becomes the bytes 00 00 4E
// 20.
std::string BigEndian32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

// The length counts the data alone, while the checksum covers type and data. IEND therefore has
// length 0 but still a checksum over its four letters.
std::string PngChunk(const std::string& type, const std::string& data) {
  const std::string body = type + data;
  const auto crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                         static_cast<uInt>(body.size()));
  return BigEndian32(static_cast<std::uint32_t>(data.size())) + body +
         BigEndian32(static_cast<std::uint32_t>(crc));
}

// A well-formed PNG header announcing a picture far too large to hold.
std::string HugePngHeader() {
  // Width and height. At three bytes a pixel they ask for 1.2 billion bytes, although the whole
  // file is 45 bytes long.
  std::string ihdr = BigEndian32(20000) + BigEndian32(20000);
  // The explicit length is needed because the literal contains zero bytes; without it the string
  // would end after two.
  ihdr += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB
  return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", ihdr) + PngChunk("IEND", "");
}

class PictureListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name keeps the folders of different tests apart, and removing the folder first
    // clears what an aborted run left behind.
    folder_ = fs::path(KIV_BINARY_DIR) / "test_view_files" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    SetMessageBoxHandler([this](const MessageBoxCall& call) {
      messages_.push_back(call);
      return static_cast<int>(IDOK);
    });
  }
  void TearDown() override {
    // The handler captures this fixture, so it must be gone before the fixture is destroyed.
    SetMessageBoxHandler(nullptr);
    fs::remove_all(folder_);
  }

  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  // A copy of a fixture in the test's own folder, so a test may change or delete it.
  std::string Copy(const std::string& fixture, const std::string& name) {
    fs::copy_file(kFixtures + fixture, folder_ / name, fs::copy_options::overwrite_existing);
    return Path(name);
  }

  fs::path folder_;
  std::vector<MessageBoxCall> messages_;
  tPicture_list list_;
};

TEST_F(PictureListTest, KeptPicturesSurviveThePurgeAndAreFoundAgain) {
  const std::string kept = Copy("photo.jpg", "kept.jpg");
  const std::string plain = Copy("palette4.bmp", "plain.bmp");
  ASSERT_EQ(list_.Load("*" + kept), 0);
  ASSERT_EQ(list_.Load(plain), 1);
  EXPECT_TRUE(list_[0].keep);
  EXPECT_EQ(list_[0].name, kept);
  EXPECT_FALSE(list_[1].keep);

  // The purge drops the entries whose keep flag is unset, here index 1, and leaves the kept
  // picture at index 0.
  list_.Purge();
  ASSERT_EQ(list_.Count(), 1);
  EXPECT_EQ(list_[0].name, kept);

  // The next page names it without "*" and in other letter case: found, not read again.
  fs::remove(kept);
  // With the file deleted a second read could only fail, so index 0 without a message proves that
  // the entry came from the list.
  const std::string otherCase = Path("KEPT.JPG");
  EXPECT_EQ(list_.Load(otherCase), 0);
  EXPECT_TRUE(list_[0].keep);
  EXPECT_EQ(list_.Count(), 1);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(PictureListTest, SameNameTwiceIsLoadedOnce) {
  const std::string a = Copy("photo.jpg", "bild.jpg");
  EXPECT_EQ(list_.Load(a), 0);
  EXPECT_EQ(list_.Load(Path("BILD.jpg")), 0);
  // The flag was settled by the first load, which had no "*"; asking again with one does not raise
  // it.
  EXPECT_EQ(list_.Load("*" + a), 0);
  EXPECT_FALSE(list_[0].keep) << "finding a picture again leaves its keep flag alone";
  EXPECT_EQ(list_.Count(), 1);
}

TEST_F(PictureListTest, OnlyLettersAToZIgnoreCase) {
  // The "%" spares the test a file. The bytes E4 and C4 are the small and capital a-umlaut in
  // Latin-1: B matches b, but the umlauts stay different letters.
  list_.Load("%B\xE4r");
  EXPECT_EQ(list_.Find("%b\xE4r"), 0);
  EXPECT_EQ(list_.Find("%B\xC4R"), -1);
  EXPECT_EQ(list_.Find("%Baer"), -1);
}

TEST_F(PictureListTest, UnloadablePicturesShowTheMessageAndLeaveNoEntry) {
  const std::string jpeg = ReadBytes(kFixtures + "photo.jpg");
  ASSERT_GT(jpeg.size(), 100u);
  // Half a JPEG still begins like a whole one, so a look at the first bytes would not reveal the
  // damage.
  WriteBytes(Path("truncated.jpg"), jpeg.substr(0, jpeg.size() / 2));
  WriteBytes(Path("huge.png"), HugePngHeader());
  WriteBytes(Path("empty.bmp"), "");
  WriteBytes(Path("text.bmp"), "this is not a picture at all");
  fs::create_directories(folder_ / "folder.jpg");
  ASSERT_EQ(mkfifo(Path("pipe.jpg").c_str(), 0600), 0);  // reading it must not block

  struct Case {
    std::string name;   // as handed to the list
    std::string shown;  // as the message names it
  };
  const std::vector<Case> cases = {
      {Path("missing.jpg"), Path("missing.jpg")},
      {"*" + Path("missing.jpg"), Path("missing.jpg")},
      {Path("truncated.jpg"), Path("truncated.jpg")},
      {Path("huge.png"), Path("huge.png")},
      {Path("empty.bmp"), Path("empty.bmp")},
      {Path("text.bmp"), Path("text.bmp")},
      {Path("folder.jpg"), Path("folder.jpg")},
      {Path("pipe.jpg"), Path("pipe.jpg")},
      // The program carries no picture resources.
      {"$knopf-rot.jpeg", "$knopf-rot.jpeg"},
      {"*$knopf.jpg", "$knopf.jpg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages_.clear();
    EXPECT_EQ(list_.Load(c.name), -1);
    // A failed load must not leave a half-made entry, or the next search for the name would find
    // it.
    EXPECT_EQ(list_.Count(), 0);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, "Das Bild " + c.shown + " konnte nicht geladen werden!");
    EXPECT_EQ(messages_[0].caption, "*kiv");
    EXPECT_EQ(messages_[0].flags, static_cast<unsigned>(MB_OK | MB_ICONERROR));
  }

  // Every failed load shows the message again; nothing was remembered.
  messages_.clear();
  list_.Load(Path("missing.jpg"));
  list_.Load(Path("missing.jpg"));
  EXPECT_EQ(messages_.size(), 2u);
}

TEST_F(PictureListTest, PicturesBecome24BitWhateverTheFileHeld) {
  constexpr TColor kRed = RGBColor(255, 0, 0);
  constexpr TColor kGreen = RGBColor(0, 255, 0);
  constexpr TColor kBlue = RGBColor(0, 0, 255);
  struct Expect {
    int x, y;
    TColor colour;
  };
  struct Case {
    const char* file;
    int tolerance;  // JPEG is lossy
    std::vector<Expect> pixels;
  };
  // The fixtures are all 4 x 2 pixels, so x runs from 0 to 3 and y from 0 to 1. With the JPEG's
  // tolerance of 40, red passes with a red part of at least 215 and green and blue of at most 40.
  const std::vector<Case> cases = {
      {"palette4.bmp", 0, {{0, 0, kRed}, {0, 1, kGreen}, {3, 1, kBlue}, {2, 0, kBlue}}},
      {"mono1.bmp", 0, {{0, 0, kBlack}, {1, 0, kWhite}, {3, 1, kBlack}, {2, 1, kWhite}}},
      {"grey_alpha.png", 1,
       {{0, 0, RGBColor(128, 128, 128)}, {1, 0, kBlack}, {3, 1, RGBColor(128, 128, 128)}}},
      {"photo.jpg", 40, {{0, 0, kRed}, {3, 0, kBlue}, {3, 1, kBlue}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const int index = list_.Load(kFixtures + c.file);
    ASSERT_GE(index, 0);
    const Bitmap& bmp = list_[index].bitmap;
    ASSERT_EQ(bmp.Width(), 4);
    ASSERT_EQ(bmp.Height(), 2);
    for (const Expect& e : c.pixels) {
      const TColor got = bmp.Pixel(e.x, e.y);
      EXPECT_NEAR(RedOf(got), RedOf(e.colour), c.tolerance) << e.x << "," << e.y;
      EXPECT_NEAR(GreenOf(got), GreenOf(e.colour), c.tolerance) << e.x << "," << e.y;
      EXPECT_NEAR(BlueOf(got), BlueOf(e.colour), c.tolerance) << e.x << "," << e.y;
    }
  }
  EXPECT_TRUE(messages_.empty());
}

TEST_F(PictureListTest, PercentNameIsAnEmptyPicture) {
  // Both prefixes work together: "*" is stripped and sets the flag, while "%" stays part of the
  // stored name.
  const int index = list_.Load("*%platzhalter");
  ASSERT_EQ(index, 0);
  EXPECT_TRUE(list_[0].bitmap.Empty());
  EXPECT_EQ(list_[0].name, "%platzhalter");
  EXPECT_TRUE(list_[0].keep);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(PictureListTest, AddEmptyGivesAWhiteBitmap) {
  const int index = list_.AddEmpty(30, 20);
  EXPECT_EQ(list_[index].bitmap.Width(), 30);
  EXPECT_EQ(list_[index].bitmap.Height(), 20);
  // The pixel is the last one of the last row, so the white has to reach the far corner.
  EXPECT_EQ(list_[index].bitmap.Pixel(29, 19), kWhite);
}

TEST_F(PictureListTest, ChangedTellsTheReceiverWherePictureWasDrawn) {
  const int index = list_.AddEmpty(8, 8);
  TXPicture& picture = list_[index];
  picture.Changed();  // no receiver yet: nothing happens

  std::vector<std::pair<int, int>> redraws;
  // The receiver is handed the picture itself and reads the position from it at the time of the
  // call.
  picture.OnChange = [&](TXPicture& p) { redraws.emplace_back(p.drawnX, p.drawnY); };
  picture.drawnX = 40;
  picture.drawnY = 75;
  picture.Changed();
  ASSERT_EQ(redraws.size(), 1u);
  EXPECT_EQ(redraws[0], std::make_pair(40, 75));
}

TEST_F(PictureListTest, PageFindsPicturesThroughTheListAndClearingPurgesIt) {
  TXPage page;
  ASSERT_TRUE(page.pictures);
  const std::string kept = Copy("photo.jpg", "kept.jpg");
  const std::string plain = Copy("mono1.bmp", "plain.bmp");

  EXPECT_EQ(page.FindOrAddPicture("*" + kept), 0);
  EXPECT_EQ(page.FindOrAddPicture(plain), 1);
  EXPECT_EQ(page.FindOrAddPicture(Path("missing.bmp")), -1);

  page.ClearPage();
  ASSERT_EQ(page.pictures->Count(), 1);
  EXPECT_EQ((*page.pictures)[0].name, kept);
  // The one message comes from missing.bmp; clearing the page adds none.
  EXPECT_EQ(messages_.size(), 1u);
}

}  // namespace
}  // namespace kiv
