/*
 * Builds small module files in memory, installs them into a throwaway program folder and checks
 * both the result and the disk. The fixture's Install writes the bytes to a file in the temporary
 * root and runs InstallModuleFile on it, sharing one progress log; Read, Exists and Files then
 * inspect what is left. Later tests leave the fixture and check language names taken from file
 * names, the packed date conversion, the choice of target folders and the list of modules waiting
 * to be installed. Damaged, oversized and escaping modules must fail with a definite error and
 * leave no stray file behind.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "app/app_test_support.h"
#include "app/module_install.h"
#include "app/module_test_support.h"
#include "app/modules.h"
#include "platform/file_times.h"

namespace kiv {
namespace {

namespace fs = std::filesystem;
using testing::ModuleBytes;
using testing::TempProgram;

// Keeps the percentages in call order, so a test can check that they never fall, end at 100 and
// stay few.
class ProgressLog : public ModuleProgress {
 public:
  void Progress(int percent) override { seen.push_back(percent); }
  std::vector<int> seen;
};

// A program folder inside a temporary root, with a folder beside it that must stay empty.
class ModuleInstall : public ::testing::Test {
 protected:
  // Only "obj" and "outside" exist at the start. Folders such as "hkiv" or "obj/Dutch" have to be
  // created by the install itself.
  void SetUp() override {
    fs::create_directories(Root() + "outside");
    prog.MakeDir("obj");
  }
  std::string Root() const { return prog.Root(); }
  ModuleTargets Targets() const { return {prog.Folder(), prog.Folder() + "obj/"}; }
  // The module lies in the root, not in the program folder, so Files() lists it as "626test.kiv"
  // next to whatever was installed. A second call with the same name overwrites it, and progress
  // keeps growing across calls within one test.
  ModuleResult Install(const std::string& bytes, const std::string& name = "626test.kiv") {
    std::string path = Root() + name;
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // installer opens the file.
    std::ofstream(path, std::ios::binary) << bytes;
    return InstallModuleFile(path, Targets(), progress);
  }
  std::string Read(const std::string& relative) const {
    std::ifstream in(prog.Folder() + relative, std::ios::binary);
    // A missing file reads as an empty string, so comparing with non-empty text also proves that
    // the file exists.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(const std::string& relative) const { return fs::exists(prog.Folder() + relative); }
  // Every file below the program folder, and below the folder beside it.
  std::set<std::string> Files() const {
    // Paths are relative to the root and sorted by the set, so two snapshots compare directly.
    // Empty folders do not show up, and the iterator does not descend into linked folders.
    std::set<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(Root()))
      if (!e.is_directory()) files.insert(fs::relative(e.path(), Root()).string());
    return files;
  }

  TempProgram prog;
  ProgressLog progress;
};

TEST_F(ModuleInstall, PlacesFilesByTheirTargetPrefixes) {
  ModuleBytes m;
  // "?#ID=Dutch" makes "<SPRACHE>" mean "obj/Dutch/" for the entries after it, while "<PROGRAMM>"
  // stays the program folder. So "<SPRACHE>voc\" with "de appel.mp3" ends up at "obj/Dutch/voc/de
  // appel.mp3", the backslash having become a folder separator.
  m.Info("?#ID=Dutch", 0)
      .File("Dutch.txt", "<PROGRAMM>obj\\", "appel=de appel\r\n")
      .File("de appel.mp3", "<SPRACHE>voc\\", std::string(40000, 'a'), true)
      .File("extra.htx", "<PROGRAMM>hkiv\\", "page")
      .Info("?anything", 7);
  ModuleResult r = Install(m.WithFileSize());
  ASSERT_TRUE(r) << ModuleErrorKey(r.error);
  // The module has five entries, but the two "?" entries carry information and are not counted as
  // files.
  EXPECT_EQ(r.filesWritten, 3);
  EXPECT_EQ(Read("obj/Dutch.txt"), "appel=de appel\r\n");
  EXPECT_EQ(Read("obj/Dutch/voc/de appel.mp3"), std::string(40000, 'a'));
  EXPECT_EQ(Read("hkiv/extra.htx"), "page");
  // The file gets the module's date, converted from its packed local form.
  struct stat st;
  ASSERT_EQ(stat((prog.Folder() + "obj/Dutch.txt").c_str(), &st), 0);
  EXPECT_EQ(static_cast<std::int64_t>(st.st_mtime), DosDateTimeToUnix(ModuleBytes::kDate).value());
  // Repeated values would pass the sort check; a step backwards would not.
  EXPECT_EQ(progress.seen.back(), 100);
  EXPECT_TRUE(std::is_sorted(progress.seen.begin(), progress.seen.end()));
}

// With no "?#ID=" in front, "<SPRACHE>" is the language data folder itself, so the file lands in
// "obj/lab/" with no language name between.
TEST_F(ModuleInstall, LanguageTargetBeforeAnyIdLandsInTheLanguageDataFolder) {
  ModuleResult r = Install(ModuleBytes().File("x.txt", "<SPRACHE>lab\\", "x").Bytes());
  ASSERT_TRUE(r);
  EXPECT_EQ(Read("obj/lab/x.txt"), "x");
}

// A language data folder that is a link to another disk is still the language data folder.
TEST_F(ModuleInstall, LinkedLanguageDataFolderTakesItsFiles) {
  fs::create_directories(Root() + "elsewhere/obj");
  // fs::remove takes away only an empty folder, which "obj" still is here. It has to go first,
  // because the link needs its name.
  fs::remove(prog.Folder() + "obj");
  fs::create_directory_symlink(Root() + "elsewhere/obj", prog.Folder() + "obj");
  ModuleBytes m;
  m.Info("?#ID=Dutch", 0).File("Dutch.txt", "<PROGRAMM>obj\\", "w").File("a.mp3", "<SPRACHE>voc\\", "s");
  ModuleResult r = Install(m.Bytes());
  ASSERT_TRUE(r) << ModuleErrorKey(r.error);
  // Looks through the real path, which proves that the file went to the link's target. A link at
  // the language data folder itself is accepted, unlike the "link" folder inside the program
  // folder that a later test expects to be refused.
  EXPECT_TRUE(fs::exists(Root() + "elsewhere/obj/Dutch/voc/a.mp3"));
}

TEST_F(ModuleInstall, SecondInstallWritesNothing) {
  ModuleBytes m;
  // Both entries keep their default date, so the second install finds files with equal dates and
  // skips them.
  m.Info("?#ID=Dutch", 0).File("a.txt", "<SPRACHE>", "one").File("b.mp3", "<SPRACHE>voc\\", "two", true);
  ASSERT_TRUE(Install(m.Bytes()));
  struct stat before;
  ASSERT_EQ(stat((prog.Folder() + "obj/Dutch/a.txt").c_str(), &before), 0);
  ModuleResult again = Install(m.Bytes());
  ASSERT_TRUE(again);
  EXPECT_EQ(again.filesWritten, 0);
  EXPECT_EQ(again.filesSkipped, 2);
  struct stat after;
  ASSERT_EQ(stat((prog.Folder() + "obj/Dutch/a.txt").c_str(), &after), 0);
  EXPECT_EQ(before.st_ino, after.st_ino);  // not even replaced by an equal file

  // A different date writes the file again.
  ModuleBytes newer;
  // The packed date counts in steps of two seconds, so adding one is the smallest change it can
  // hold. "new" is as long as "one", so the size gives no hint that the file differs.
  newer.Info("?#ID=Dutch", 0).File("a.txt", "<SPRACHE>", "new", false, ModuleBytes::kDate + 1);
  ModuleResult r = Install(newer.Bytes());
  EXPECT_EQ(r.filesWritten, 1);
  EXPECT_EQ(Read("obj/Dutch/a.txt"), "new");
}

TEST_F(ModuleInstall, DeleteEntriesRemoveFilesInsideOnly) {
  prog.Write("obj/old.txt", "old");
  // The second entry names a file that never existed: deleting something already gone is no error.
  ASSERT_TRUE(Install(ModuleBytes().Delete("<PROGRAMM>obj\\old.txt").Delete("<PROGRAMM>gone.txt").Bytes()));
  EXPECT_FALSE(Exists("obj/old.txt"));

  std::ofstream(Root() + "outside/keep.txt") << "keep";
  ModuleResult r = Install(ModuleBytes().Delete("<PROGRAMM>..\\outside\\keep.txt").Bytes());
  EXPECT_EQ(r.error, ModuleError::Failed);
  // The message quotes the entry as the module spells it, with "delete" in front, and then the
  // resolved path with its ".." still in place.
  EXPECT_EQ(r.refused, "entry \"delete <PROGRAMM>..\\outside\\keep.txt\": it would lie outside the "
                       "program and language data folders (" + prog.Folder() + "../outside/keep.txt)");
  EXPECT_TRUE(fs::exists(Root() + "outside/keep.txt"));
}

// Every way out of the two folders is refused before anything at all is written, even the
// good entry in front of the bad one.
TEST_F(ModuleInstall, TargetsOutsideAreRefusedAndNothingIsWritten) {
  // By its spelling "link/evil.txt" lies inside the program folder; only following the link shows
  // that it leads outside.
  fs::create_directory_symlink(Root() + "outside", prog.Folder() + "link");
  // The cases cover climbing by "..", in the folder or in the name, links, absolute paths, an
  // unknown, an unclosed and an absent prefix, and names that give no file. Without an ID
  // "<SPRACHE>" is "obj/", so its "..\..\outside\" goes up to the program folder, then to the
  // root, then into "outside".
  const std::pair<std::string, std::string> bad[] = {
      {"evil.txt", "<PROGRAMM>..\\outside\\"},
      {"evil.txt", "<SPRACHE>..\\..\\outside\\"},
      {"..\\outside\\evil.txt", "<PROGRAMM>"},
      {"evil.txt", "<PROGRAMM>hkiv\\..\\..\\outside\\"},
      {"evil.txt", "<PROGRAMM>link\\"},
      {"evil.txt", "C:\\Windows\\"},
      {"evil.txt", Root() + "outside/"},
      {"evil.txt", "<TEMP>" + Root() + "outside/"},
      {"evil.txt", "<PROGRAMM"},
      {"evil.txt", "outside\\"},
      {"", "<PROGRAMM>"},
      {"sub\\", "<PROGRAMM>"},
  };
  for (const auto& [name, folder] : bad) {
    // Taken anew each round, so that a stray file is blamed on the case that made it.
    std::set<std::string> before = Files();
    ModuleBytes m;
    m.File("good.txt", "<PROGRAMM>", "good").File(name, folder, "evil");
    ModuleResult r = Install(m.Bytes());
    EXPECT_EQ(r.error, ModuleError::Failed) << folder << name;
    // The module's author learns which entry was refused.
    EXPECT_TRUE(r.refused.starts_with("entry \"" + name + "\" into \"" + folder + "\": "))
        << r.refused;
    EXPECT_FALSE(Exists("good.txt")) << folder << name;
    std::set<std::string> after = Files();
    // Install itself writes this file. It is absent from the first "before" but present in each
    // "after", so it is dropped from both sides.
    after.erase("626test.kiv");
    before.erase("626test.kiv");
    EXPECT_EQ(after, before) << folder << name;
  }
  // An "#ID=" cannot climb out either.
  ModuleBytes m;
  // If ".." were taken as a language name, "<SPRACHE>" would be "obj/../", the program folder, and
  // "..\outside\" would then reach the folder beside it.
  m.Info("?#ID=..", 0).File("evil.txt", "<SPRACHE>..\\outside\\", "evil");
  EXPECT_EQ(Install(m.Bytes()).error, ModuleError::Failed);
  EXPECT_TRUE(fs::is_empty(Root() + "outside"));
}

TEST_F(ModuleInstall, DamagedModulesAreReportedWithTheirKey) {
  std::string z = DeflateZlib(std::string(5000, 'z'));
  // A '+' entry is followed by the compressed length as four bytes, lowest first, and then the
  // stream. The cut stream writes that length as one byte and three zeros, so half of z must stay
  // below 256 bytes. The explicit 9 in the "hello" case is needed because the string holds zero
  // bytes. Data that ends too early is Incomplete; data that is present but unusable is Failed.
  const std::pair<std::string, ModuleError> cases[] = {
      {"", ModuleError::NotAModule},
      {"ki", ModuleError::NotAModule},
      {"KIV", ModuleError::NotAModule},
      {"PK\x03\x04 a zip file", ModuleError::NotAModule},
      {ModuleBytes().Info("?FILESIZE", 9999).Bytes(), ModuleError::Incomplete},
      {ModuleBytes().Info("?filesize", 17).Bytes(), ModuleError::None},
      // A stream cut in the middle, although its length field fits the file.
      {ModuleBytes().RawFile("a", "<PROGRAMM>", 5000, '+', "").Bytes() +
           std::string(1, static_cast<char>(z.size() / 2)) + std::string(3, '\0') + z.substr(0, z.size() / 2),
       ModuleError::Failed},
      // Not zlib at all.
      {ModuleBytes().RawFile("a", "<PROGRAMM>", 5, '+', std::string("\x05\0\0\0hello", 9)).Bytes(),
       ModuleError::Failed},
      // The length of the compressed data is missing.
      {ModuleBytes().RawFile("a", "<PROGRAMM>", 4999, '+', "").Bytes(), ModuleError::Incomplete},
      {ModuleBytes().RawFile("a", "<PROGRAMM>", -1, '-', "").Bytes(), ModuleError::Failed},
      {ModuleBytes().RawFile("a", "<PROGRAMM>", 10, '-', "short").Bytes(), ModuleError::Incomplete},
  };
  for (const auto& [bytes, error] : cases) {
    ModuleResult r = Install(bytes);
    EXPECT_EQ(r.error, error) << bytes.size();
    EXPECT_EQ(r.refused, "") << "damaged, not unsafe";
    EXPECT_FALSE(Exists("a"));
  }
  // Inflates to more or less than the size says.
  for (std::int32_t size : {4999, 5001}) {
    ModuleBytes m;
    m.RawFile("a", "<PROGRAMM>", size, '+', "");
    m.Int(static_cast<std::int32_t>(z.size()));
    EXPECT_EQ(Install(m.Bytes() + z).error, ModuleError::Failed) << size;
    EXPECT_FALSE(Exists("a"));
  }
}

// A module cut after any byte: with "?FILESIZE" it is incomplete from the start; without,
// a cut between entries installs the entries before it, and a file is never half there.
TEST_F(ModuleInstall, TruncatedModulesLeaveNoHalfFiles) {
  ModuleBytes m;
  m.Info("?#ID=Dutch", 0)
      .File("a.txt", "<SPRACHE>", std::string(300, 'a'))
      .File("b.mp3", "<SPRACHE>voc\\", std::string(3000, 'b'), true);
  for (const std::string& whole : {m.Bytes(), m.WithFileSize()}) {
    // The two variants differ in length only through the size entry, so the length tells which one
    // is being cut.
    bool sized = whole.size() != m.Bytes().size();
    // The cut stays below the full size, so the last entry is never complete and "b.mp3" may not
    // appear in any round.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
      // Without this, "a.txt" from an earlier cut would still be there and hide what the present
      // one did.
      fs::remove_all(prog.Folder() + "obj/Dutch");
      ModuleResult r = Install(whole.substr(0, cut));
      // Up to three bytes hold no more than the "kiv" signature, so there is no entry yet that
      // could be found incomplete.
      if (sized && cut > 3) {
        EXPECT_EQ(r.error, ModuleError::Incomplete) << cut;
      }
      // A failed install leaves not even the language folder, so "a.txt" may not be written before
      // the cut in "b.mp3" is noticed.
      if (!r) {
        EXPECT_FALSE(fs::exists(prog.Folder() + "obj/Dutch")) << cut;
      }
      if (Exists("obj/Dutch/a.txt")) {
        EXPECT_EQ(Read("obj/Dutch/a.txt"), std::string(300, 'a'));
      }
      EXPECT_FALSE(Exists("obj/Dutch/voc/b.mp3")) << cut;
    }
  }
  // After all these broken installs no name containing ".part" may remain anywhere below the root.
  for (const auto& e : fs::recursive_directory_iterator(Root()))
    EXPECT_EQ(e.path().filename().string().find(".part"), std::string::npos) << e.path();
}

TEST_F(ModuleInstall, FolderThatCannotBeCreatedIsNamed) {
  prog.Write("hkiv", "a file where the folder belongs");
  ModuleResult r = Install(ModuleBytes().File("a.htx", "<PROGRAMM>hkiv\\sub\\", "x").Bytes());
  EXPECT_EQ(r.error, ModuleError::CannotCreateFolder);
  // The result names the whole folder that was wanted, with its trailing slash, not just the
  // "hkiv" part that stands in the way.
  EXPECT_EQ(r.folder, prog.Folder() + "hkiv/sub/");
  EXPECT_STREQ(ModuleErrorKey(r.error), "#err_crdir");
}

TEST_F(ModuleInstall, HugeClaimsFailBeforeWritingOrAllocating) {
  // Two files of almost 2 GB each in a module of a few bytes.
  ModuleBytes claims;
  // Each size is the largest a signed 32-bit number can hold, so the two added together no longer
  // fit in one.
  claims.RawFile("a", "<PROGRAMM>", 0x7FFFFFFF, '-', "").RawFile("b", "<PROGRAMM>", 0x7FFFFFFF, '-', "");
  EXPECT_EQ(Install(claims.Bytes()).error, ModuleError::Incomplete);
  // A compressed entry that says 2 GB but inflates to far less.
  std::string z = DeflateZlib(std::string(1 << 20, '\0'));
  ModuleBytes bomb;
  bomb.RawFile("a", "<PROGRAMM>", 0x7FFFFFFF, '+', "");
  // The compressed length is truthful and the stream is intact; only the claimed 0x7FFFFFFF bytes
  // disagree with the 1048576 that come out.
  bomb.Int(static_cast<std::int32_t>(z.size()));
  EXPECT_EQ(Install(bomb.Bytes() + z).error, ModuleError::Failed);
  // The module's own space demand, with letters instead of digits, asks for 100 KB.
  EXPECT_TRUE(Install(ModuleBytes().Info("?#SIZE=abcdef", 0).Bytes()));
  // Of all three installs only the module file itself remains.
  EXPECT_EQ(Files(), (std::set<std::string>{"626test.kiv"}));
}

TEST_F(ModuleInstall, RandomBytesNeverWriteOutside) {
  // The fixed seed gives the same bytes on every run, so a failing round can be repeated.
  std::mt19937 random(626);
  for (int round = 0; round < 200; ++round) {
    // Odd rounds start with the signature, so the random bytes reach the entry parser instead of
    // being turned away at once.
    std::string bytes = round % 2 ? "kiv" : "";
    std::size_t n = random() % 2000;
    for (std::size_t i = 0; i < n; ++i) bytes += static_cast<char>(random());
    ModuleResult r = Install(bytes);
    // Tests the bytes rather than the round number, since random bytes could begin with "kiv" too.
    // For the other rounds no particular result is demanded, only that nothing escapes.
    if (bytes.compare(0, 3, "kiv") != 0) {
      EXPECT_EQ(r.error, ModuleError::NotAModule) << round;
    }
  }
  EXPECT_TRUE(fs::is_empty(Root() + "outside"));
  for (const auto& e : fs::recursive_directory_iterator(Root()))
    EXPECT_EQ(e.path().filename().string().find(".part"), std::string::npos) << e.path();
}

TEST_F(ModuleInstall, HundredThousandEntries) {
  ModuleBytes m;
  m.Info("?#ID=Dutch", 0);
  for (int i = 0; i < 100000; ++i) {
    // Odd numbers give 50000 notes and even ones 50000 files. i / 2 % 100 yields 100 names, each
    // used 500 times with the same text: i = 84 gives "f42.txt" holding "42", and so does i = 284.
    if (i % 2) m.Info("?note", i);
    else m.File("f" + std::to_string(i / 2 % 100) + ".txt", "<SPRACHE>", std::to_string(i / 2 % 100));
  }
  ModuleResult r = Install(m.Bytes());
  ASSERT_TRUE(r);
  EXPECT_EQ(r.filesWritten, 100);  // the repeats find their file already there
  EXPECT_EQ(r.filesSkipped, 50000 - 100);
  EXPECT_EQ(Read("obj/Dutch/f42.txt"), "42");
  // At most one report for each value from 0 to 100, however many entries there are.
  EXPECT_LE(progress.seen.size(), 101u);
  EXPECT_EQ(progress.seen.back(), 100);
}

TEST(ModuleNames, LanguageFromFileName) {
  // A leading "626" and everything from the first dot on are dropped, underscores become spaces
  // and outer spaces go. Known lowercase names get their accents as single Latin-1 bytes, while
  // "Espanol" stays as it is. In "  626  x  " the digits are not at the very start and therefore
  // stay. The literal with \xE7 is split because the "a" after it would be read as another hex
  // digit.
  const std::pair<const char*, const char*> cases[] = {
      {"626dutch.kiv", "dutch"},
      {"626espanol.kiv", "espa\xF1ol"},
      {"626francais_2.kiv", "fran\xE7" "ais 2"},
      {"626portugues.kiv", "portugu\xEAs"},
      {"626Espanol.kiv", "Espanol"},
      {"my_lang.v2.kiv", "my lang"},
      {"  626  x  .kiv", "626  x"},
      {"626.kiv", ""},
  };
  for (const auto& [file, language] : cases) EXPECT_EQ(ModuleLanguageName(file), language) << file;
}

TEST(FileTimes, PackedDatesConvertBothWays) {
  // From the top the fields are years since 1980, month, day, hour, minute and seconds halved. The
  // second value is 1 January 1980; the third is 31 December 2100, 23:59:58. With year 120 the top
  // bit is set and the int32 is negative, so the fields must be taken out without sign extension.
  const std::int32_t valid[] = {ModuleBytes::kDate, static_cast<std::int32_t>((0u << 25) | (1u << 21) | (1u << 16)),
                                static_cast<std::int32_t>((120u << 25) | (12u << 21) | (31u << 16) | (23u << 11) | (59u << 5) | 29u)};
  for (std::int32_t dos : valid) {
    std::optional<std::int64_t> t = DosDateTimeToUnix(dos);
    ASSERT_TRUE(t) << dos;
    EXPECT_EQ(UnixToDosDateTime(*t), dos);
  }
  // In order: month and day zero, month 13, 30 February 2024, hour 24, and 30 in the halved
  // seconds, which would be second 60.
  const std::int32_t invalid[] = {0, static_cast<std::int32_t>((44u << 25) | (13u << 21) | (1u << 16)),
                                  static_cast<std::int32_t>((44u << 25) | (2u << 21) | (30u << 16)),
                                  static_cast<std::int32_t>((44u << 25) | (1u << 21) | (1u << 16) | (24u << 11)),
                                  static_cast<std::int32_t>((44u << 25) | (1u << 21) | (1u << 16) | 30u)};
  for (std::int32_t dos : invalid) EXPECT_FALSE(DosDateTimeToUnix(dos)) << dos;
  EXPECT_FALSE(UnixToDosDateTime(0));  // 1970 lies before the packed range
}

// Installed for all users: the program folder is read-only, so the module goes to the
// user's data folder, and the language is found there.
TEST(ModuleTargetsTest, ReadOnlyProgramFolderInstallsIntoTheUserDataFolder) {
  TempProgram prog;
  prog.Write("mod/626Dutch.kiv", ModuleBytes()
                                     .Info("?#ID=Dutch", 0)
                                     .File("Dutch.txt", "<PROGRAMM>obj\\", "apple=de appel\r\n")
                                     .File("x.mp3", "<SPRACHE>voc\\", "mp3")
                                     .Bytes());
  prog.MakeDir("obj");
  std::string data = prog.Root() + "data/";
  fs::create_directories(data);
  // The module and "obj" have to be in place before this, since an ordinary user can create
  // nothing here afterwards.
  fs::permissions(prog.Folder(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(prog.Folder() + "obj", fs::perms::owner_read | fs::perms::owner_exec |
                                             fs::perms::others_read | fs::perms::others_exec);
  // The child may run under another user id, so it needs write access here and a passable root
  // folder above.
  fs::permissions(data, fs::perms::all);
  fs::permissions(prog.Root(), fs::perms::all);

  // Root may write anywhere: the install runs as an ordinary user in a child process.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group has to change first: once the user id is no longer root, setgid would be refused.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    Settings s;
    s.programFolder = prog.Folder();
    s.languageDataFolder = prog.Folder() + "obj/";
    s.moduleFolder = prog.Folder() + "mod/";
    s.userDataFolder = data;
    ModuleTargets targets = ChooseModuleTargets(s);
    // Assertions made in the child would not reach the parent, so each step has its own exit code.
    // _exit also skips destructors and exit handlers, so the child does not clean up objects that
    // the parent still uses.
    if (targets.programFolder != data || targets.languageDataFolder != data + "obj/") _exit(4);
    ProgressLog progress;
    std::vector<std::string> pending = PendingModules(s);
    if (pending.size() != 1) _exit(5);
    if (!InstallModuleFile(pending[0], targets, progress)) _exit(6);
    if (!PendingModules(s).empty()) _exit(7);  // now installed, in the user's folder
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Fails if the child was ended by a signal, in which case there is no exit code to compare.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(fs::exists(data + "obj/Dutch.txt"));
  EXPECT_TRUE(fs::exists(data + "obj/Dutch/voc/x.mp3"));
  EXPECT_FALSE(fs::exists(prog.Folder() + "obj/Dutch.txt"));
  // Without write permission an ordinary user could not delete what lies in these folders.
  fs::permissions(prog.Folder(), fs::perms::all);
  fs::permissions(prog.Folder() + "obj", fs::perms::all);
}

TEST(ModuleTargetsTest, PendingModulesRenameDashesAndSkipInstalledLanguages) {
  TempProgram prog;
  prog.Write("mod/626my-lang.kiv", "kiv");
  prog.Write("mod/626Dutch.kiv", "kiv");
  prog.Write("mod/readme.txt", "");
  // Dutch has both its word file and its folder, so "626Dutch.kiv" is left out of the list.
  prog.Write("obj/Dutch.txt", "");
  prog.MakeDir("obj/Dutch");
  Settings s;
  s.programFolder = prog.Folder();
  s.languageDataFolder = prog.Folder() + "obj/";
  s.moduleFolder = prog.Folder() + "mod/";
  // PendingModules changes the disk: the dash becomes an underscore in the file's real name, and
  // the returned path already uses the new one.
  EXPECT_EQ(PendingModules(s), std::vector<std::string>{prog.Folder() + "mod/626my_lang.kiv"});
  EXPECT_TRUE(fs::exists(prog.Folder() + "mod/626my_lang.kiv"));

  // Nothing in the module folder: a source folder's "setup/" looks one level up.
  TempProgram other;
  other.Write("cd/626Greek.kiv", "kiv");
  other.MakeDir("cd/setup");
  // This folder was never created, so a missing module folder counts as an empty one. The program
  // and language folders still belong to the first program, where Greek is not installed.
  s.moduleFolder = other.Folder() + "mod/";
  s.sourceFolder = other.Folder() + "cd/setup/";
  EXPECT_EQ(PendingModules(s), std::vector<std::string>{other.Folder() + "cd/626Greek.kiv"});
}

// A module named otherwise than the language it brings ("626dutch.kiv" with "nederlands")
// is offered until that language is installed with a word file at least as new as its own,
// in either place; a newer module is offered again.
TEST(ModuleTargetsTest, AModuleIsNotOfferedOnceTheLanguageItBringsIsInstalled) {
  TempProgram prog;
  prog.MakeDir("obj");
  const std::string data = prog.Root() + "data/";
  Settings s;
  s.programFolder = prog.Folder();
  s.languageDataFolder = prog.Folder() + "obj/";
  s.moduleFolder = prog.Folder() + "mod/";
  s.userDataFolder = data;
  // Replaces the waiting module, with the word file's date as the only difference between calls.
  // The word file comes after a sound file, so its date is not found in the first file entry.
  auto module = [&](std::int32_t date) {
    prog.Write("mod/626dutch.kiv", ModuleBytes()
                                       .Info("?#ID=nederlands", 0)
                                       .File("de appel.mp3", "<SPRACHE>voc\\", std::string(3000, 'm'), true)
                                       .File("nederlands.txt", "<PROGRAMM>obj\\", "apple=de appel\r\n", false, date)
                                       .Bytes());
  };
  // The day field starts at bit 16, so this is one day later. It holds only as long as kDate is
  // not the last day of its month.
  const std::int32_t nextDay = ModuleBytes::kDate + (1 << 16);
  const std::vector<std::string> offered{prog.Folder() + "mod/626dutch.kiv"};
  struct Case {
    const char* what;
    ModuleTargets targets;     // where the earlier module went; empty: nowhere
    std::int32_t installed;    // its word file's date
    std::int32_t waiting;      // the date in the module that waits
    bool offered;
  } cases[] = {
      {"nothing installed", {}, 0, ModuleBytes::kDate, true},
      {"the same module", {prog.Folder(), prog.Folder() + "obj/"}, ModuleBytes::kDate, ModuleBytes::kDate, false},
      {"an older module", {prog.Folder(), prog.Folder() + "obj/"}, nextDay, ModuleBytes::kDate, false},
      {"a newer module", {prog.Folder(), prog.Folder() + "obj/"}, ModuleBytes::kDate, nextDay, true},
      {"in the user's folder", {data, data + "obj/"}, ModuleBytes::kDate, ModuleBytes::kDate, false},
  };
  for (const Case& c : cases) {
    // Clears both places a language may be in, so that no case sees the one before it. The data
    // folder is not made again, which leaves that to the install.
    fs::remove_all(prog.Folder() + "obj/nederlands");
    fs::remove_all(prog.Folder() + "obj/nederlands.txt");
    fs::remove_all(data);
    if (!c.targets.programFolder.empty()) {
      module(c.installed);
      ProgressLog progress;
      ASSERT_TRUE(InstallModuleFile(prog.Folder() + "mod/626dutch.kiv", c.targets, progress)) << c.what;
    }
    // Overwrites the module that was just installed from the same path, so this must come after
    // the install and before the list is asked for.
    module(c.waiting);
    EXPECT_EQ(PendingModules(s), c.offered ? offered : std::vector<std::string>{}) << c.what;
  }
}

}  // namespace
}  // namespace kiv
