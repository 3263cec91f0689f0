/*
 * Checks a settings store that keeps typed values under backslash-separated keys and saves them to
 * one text file. The fixture gives each test a temporary folder of its own; a test changes a store
 * in memory, calls Save, and then reads the file through a second store, so that the result cannot
 * come from the first one's memory. Changes reach the disk only with Save, which the
 * interrupted-save test relies on. Other tests load broken or random bytes, or look at how
 * environment variables choose the default path.
 */
#include "platform/settings_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/files.h"
#include "support/temp_folder.h"

namespace kiv {
namespace {

constexpr const char* kKey = "Software\\kiv\\kiv626";

class SettingsStoreTest : public ::testing::Test {
 protected:
  std::string FileName() const { return tmp.Program() + "cfg/settings.ini"; }
  SettingsStore Reloaded() const {
    SettingsStore s(FileName());
    s.Load();
    return s;
  }
  test::TempFolder tmp;
};

TEST_F(SettingsStoreTest, TypedValuesRoundTripThroughTheFile) {
  SettingsStore store(FileName());
  store.Load();  // no file yet: empty
  EXPECT_FALSE(store.KeyExists(kKey));

  std::string every;
  // Starts at 1, so the null byte is left out, but line breaks, the backslash and the bytes from
  // 128 up are all in.
  for (int c = 1; c < 256; ++c) every += static_cast<char>(c);
  // Texts that collide with the file's own syntax: outer spaces, a backslash followed by a plain
  // n, real line breaks, a section header, a type prefix and a comment sign. Written raw, the line
  // breaks alone would split one value over several lines.
  const std::string tricky[] = {"", " padded ", "a\\b\\n", "line1\r\nline2\n", "[not a section]",
                                "x=s:y", "; comment", every};

  for (std::size_t i = 0; i < std::size(tricky); ++i) {
    store.WriteString(kKey, "s" + std::to_string(i), tricky[i]);
  }
  // The smallest int has no positive counterpart, so a reader that parses the digits first and
  // negates afterwards would overflow.
  store.WriteInteger(kKey, "min", std::numeric_limits<int>::min());
  store.WriteInteger(kKey, "neg", -42);
  store.WriteBool(kKey, "yes", true);
  store.WriteBool(kKey, "no", false);
  // Names need the same care as values, since an equals sign, bracket, semicolon or hash in front
  // could change how the line is read; the empty name is allowed as well.
  store.WriteString(kKey, "=[odd name;", "v");
  store.WriteString(kKey, "#hash", "h");
  store.WriteString(kKey, "", "default value");
  ASSERT_TRUE(store.Save());

  // The file stays readable for a person.
  std::string file = ReadWholeFile(FileName()).value_or("");
  EXPECT_NE(file.find("\n[Software\\kiv\\kiv626]\n"), std::string::npos);
  EXPECT_NE(file.find("\nyes=b:1\n"), std::string::npos);
  EXPECT_NE(file.find("\nneg=i:-42\n"), std::string::npos);

  SettingsStore back = Reloaded();
  for (std::size_t i = 0; i < std::size(tricky); ++i) {
    EXPECT_EQ(back.ReadString(kKey, "s" + std::to_string(i)), tricky[i]) << i;
  }
  EXPECT_EQ(back.ReadInteger(kKey, "min"), std::numeric_limits<int>::min());
  EXPECT_EQ(back.ReadInteger(kKey, "neg"), -42);
  EXPECT_EQ(back.ReadBool(kKey, "yes"), true);
  EXPECT_EQ(back.ReadBool(kKey, "no"), false);
  EXPECT_EQ(back.ReadString(kKey, "=[odd name;"), "v");
  EXPECT_EQ(back.ReadString(kKey, "#hash"), "h");
  EXPECT_EQ(back.ReadString(kKey, ""), "default value");
  EXPECT_EQ(back.ValueNames(kKey), store.ValueNames(kKey));
}

TEST_F(SettingsStoreTest, WrongTypeOrMissingGivesNothing) {
  SettingsStore store(FileName());
  store.WriteString(kKey, "Name", "Anna");
  store.WriteInteger(kKey, "Count", 3);
  store.WriteBool(kKey, "Flag", true);

  EXPECT_EQ(store.ReadInteger(kKey, "Name"), std::nullopt);
  EXPECT_EQ(store.ReadBool(kKey, "Count"), std::nullopt);
  EXPECT_EQ(store.ReadString(kKey, "Flag"), std::nullopt);
  EXPECT_EQ(store.ReadString(kKey, "Missing"), std::nullopt);
  EXPECT_EQ(store.ReadString("Software\\other", "Name"), std::nullopt);

  // Keys and names ignore case; both slashes separate keys.
  EXPECT_EQ(store.ReadString("software/KIV/kiv626/", "NAME"), "Anna");
  EXPECT_TRUE(store.ValueExists(kKey, "count"));

  // Writing again replaces value and type.
  store.WriteInteger(kKey, "name", 7);
  EXPECT_EQ(store.ReadString(kKey, "Name"), std::nullopt);
  EXPECT_EQ(store.ReadInteger(kKey, "Name"), 7);
  EXPECT_EQ(store.ValueNames(kKey).size(), 3u);

  EXPECT_TRUE(store.DeleteValue(kKey, "FLAG"));
  EXPECT_FALSE(store.DeleteValue(kKey, "Flag"));
  EXPECT_FALSE(store.ValueExists(kKey, "Flag"));
}

TEST_F(SettingsStoreTest, KeysAndSubKeys) {
  SettingsStore store(FileName());
  store.WriteString(std::string(kKey) + "\\Sprachlabor", "a", "1");
  // Both calls name the same parent in different case; the spelling created first is the one that
  // SubKeys reports.
  store.CreateKey(std::string(kKey) + "\\Highscore\\Englisch");
  store.CreateKey(std::string(kKey) + "\\highscore\\Franz\xF6sisch");
  store.WriteInteger(kKey, "Top", 1);
  store.WriteInteger("Software\\kiv\\kiv6260", "other", 1);  // a prefix that is no parent

  EXPECT_TRUE(store.KeyExists("Software\\kiv"));  // parents exist implicitly
  EXPECT_EQ(store.SubKeys(kKey), (std::vector<std::string>{"Highscore", "Sprachlabor"}));
  EXPECT_EQ(store.SubKeys(std::string(kKey) + "\\HIGHSCORE"),
            (std::vector<std::string>{"Englisch", "Franz\xF6sisch"}));

  EXPECT_TRUE(store.DeleteKey(std::string(kKey) + "\\highscore"));
  EXPECT_FALSE(store.KeyExists(std::string(kKey) + "\\Highscore\\Englisch"));
  EXPECT_FALSE(store.DeleteKey(std::string(kKey) + "\\Highscore"));
  EXPECT_EQ(store.SubKeys(kKey), (std::vector<std::string>{"Sprachlabor"}));

  EXPECT_TRUE(store.DeleteKey(kKey));
  EXPECT_FALSE(store.KeyExists(std::string(kKey) + "\\Sprachlabor"));
  // kiv6260 starts with the text kiv626 but is a sibling, so deleting by bare string prefix would
  // wrongly take it along.
  EXPECT_EQ(store.ReadInteger("Software\\kiv\\kiv6260", "other"), 1);
  EXPECT_FALSE(store.DeleteKey(""));

  // The bracket could end the section header early, %25 looks like an escape that is already
  // encoded, and byte 1 is a control character; the key has to come back unchanged.
  const std::string odd = "Software\\kiv\\odd]%25\x01key";
  store.WriteString(odd, "v", "1");
  ASSERT_TRUE(store.Save());
  SettingsStore back = Reloaded();
  EXPECT_EQ(back.ReadString(odd, "v"), "1");
  EXPECT_FALSE(back.KeyExists(kKey));
  EXPECT_TRUE(back.KeyExists("Software\\kiv\\kiv6260"));
}

TEST_F(SettingsStoreTest, GarbageIsSkippedAndRandomBytesAreHarmless) {
  std::filesystem::create_directories(tmp.Path() / "cfg");
  {
    std::ofstream out(tmp.Path() / "cfg/settings.ini", std::ios::binary);
    // Only good and later may survive. The orphan has no section, bigint does not fit an int, and
    // lost must not fall into the section above the unclosed header; the repeated header then
    // continues the first section instead of replacing it.
    out << "orphan=s:before any section\n"
        << "[Software\\kiv\\kiv626]\r\n"
        << "good=s:yes\r\n"
        << "noequals\n"
        << "badtype=q:1\n"
        << "badint=i:12x\n"
        << "bigint=i:99999999999\n"
        << "badbool=b:2\n"
        << "badescape=s:\\q\n"
        << "nonutf=s:\xFF\xFE\n"
        << "[unclosed\n"
        << "lost=s:after a bad header\n"
        << "[Software\\kiv\\kiv626]\n"
        << "later=i:5\n";
  }
  SettingsStore store = Reloaded();
  EXPECT_EQ(store.ValueNames(kKey), (std::vector<std::string>{"good", "later"}));
  EXPECT_EQ(store.ReadInteger(kKey, "later"), 5);

  std::mt19937 rng(626);
  for (int round = 0; round < 25; ++round) {
    std::string noise(static_cast<std::size_t>(rng() % 4000), '\0');
    for (char& c : noise) {
      // Mostly structure characters, so that lines get far into the parser.
      const char pick[] = "[]=:\\\nsibx01\r;#";
      // pick holds 15 characters and a terminating null; subtracting 1 keeps the index within 0 to
      // 14.
      c = (rng() % 3 == 0) ? pick[rng() % (sizeof pick - 1)] : static_cast<char>(rng());
    }
    ASSERT_TRUE(WriteFileAtomic(FileName(), noise));
    SettingsStore s = Reloaded();
    ASSERT_TRUE(s.Save());  // whatever was understood can be written and read again
    SettingsStore again = Reloaded();
    for (const std::string& sub : again.SubKeys("")) EXPECT_TRUE(again.KeyExists(sub));
  }
}

TEST_F(SettingsStoreTest, InterruptedSaveKeepsTheOldFile) {
  SettingsStore store(FileName());
  store.WriteString(kKey, "v", "old");
  ASSERT_TRUE(store.Save());
  auto before = ReadWholeFile(FileName());

  store.WriteString(kKey, "v", "new");
  store.FailNextSaveBeforeRename();
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(ReadWholeFile(FileName()), before);
  EXPECT_EQ(Reloaded().ReadString(kKey, "v"), "old");
  // The default-made iterator marks the end, so the distance counts the entries in cfg; 1 means
  // that no temporary file was left beside the settings.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.Path() / "cfg"), {}), 1);

  EXPECT_TRUE(store.Save());  // the hook fails one save only
  EXPECT_EQ(Reloaded().ReadString(kKey, "v"), "new");
}

TEST(SettingsStorePath, EnvironmentChoosesTheFile) {
  const char* savedOwn = std::getenv("KIV626_SETTINGS");
  const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
  // Copies are taken because a later setenv or unsetenv may invalidate what getenv returned; the
  // old pointers then serve only as a test for null.
  std::string own = savedOwn ? savedOwn : "";
  std::string xdg = savedXdg ? savedXdg : "";

  setenv("KIV626_SETTINGS", "/tmp/own.ini", 1);
  EXPECT_EQ(SettingsStore::DefaultPath(), "/tmp/own.ini");
  // This variable wins over XDG_CONFIG_HOME, so it must go before the next paths can show.
  unsetenv("KIV626_SETTINGS");
  setenv("XDG_CONFIG_HOME", "/cfg/home", 1);
  EXPECT_EQ(SettingsStore::DefaultPath(), "/cfg/home/kiv626/settings.ini");
  setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored
  EXPECT_NE(SettingsStore::DefaultPath().find("/.config/kiv626/settings.ini"), std::string::npos);

  if (savedOwn) setenv("KIV626_SETTINGS", own.c_str(), 1); else unsetenv("KIV626_SETTINGS");
  if (savedXdg) setenv("XDG_CONFIG_HOME", xdg.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace kiv
