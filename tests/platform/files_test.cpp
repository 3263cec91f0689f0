/*
 * Checks the path helpers and the file functions against real files in a temporary folder that
 * each disk test creates for itself. Program-side paths are built from tmp.Program() and may
 * differ from the disk in case or use Windows-1252 bytes, while tmp.Path() with std::filesystem
 * shows what is really on disk. Tests therefore prepare and inspect through one route and call the
 * tested functions through the other, so a mistake in name lookup cannot cancel itself out.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/files_internal.h"
#include "support/temp_folder.h"

namespace kiv {
namespace {

namespace fs = std::filesystem;

// Creates the parent folders first, because an ofstream does not create them and would fail
// without a word.
void Touch(const fs::path& p, const std::string& content = "x") {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
}

// Reads in binary and without ReadWholeFile, so a check of written bytes does not depend on the
// code under test.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PathHelpers, SplitAndChange) {
  struct Case {
    const char* path;
    const char* name;
    const char* folder;
    const char* ext;
  };
  const Case cases[] = {
      {"hkiv/img/haus.jpg", "haus.jpg", "hkiv/img/", ".jpg"},
      {"haus", "haus", "", ""},
      {"/abs/folder/", "", "/abs/folder/", ""},
      {"a.b/c", "c", "a.b/", ""},  // a dot in a folder is no extension
      {"x/archive.tar.gz", "archive.tar.gz", "x/", ".gz"},
      {".hidden", ".hidden", "", ".hidden"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ExtractFileName(c.path), c.name);
    EXPECT_EQ(ExtractFilePath(c.path), c.folder);
    EXPECT_EQ(ExtractFileExt(c.path), c.ext);
  }
  // The only dot belongs to the folder, so the extension is appended; cutting at the last dot of
  // the whole path would give "a.txt".
  EXPECT_EQ(ChangeFileExt("a.b/c", ".txt"), "a.b/c.txt");
  EXPECT_EQ(ChangeFileExt("x/page.htm", ".kiv"), "x/page.kiv");
  EXPECT_EQ(ChangeFileExt("x/page.htm", ""), "x/page");
  EXPECT_EQ(NormalizeSlashes("hkiv\\img\\a.jpg"), "hkiv/img/a.jpg");
  EXPECT_EQ(IncludeTrailingSlash("a"), "a/");
  EXPECT_EQ(IncludeTrailingSlash("a/"), "a/");
  EXPECT_EQ(IncludeTrailingSlash(""), "");
}

TEST(Files, NamesDifferingInCaseAreFoundPerComponent) {
  test::TempFolder tmp;
  Touch(tmp.Path() / "Hkiv" / "IMG" / "Haus.JPG", "picture");
  const std::string base = tmp.Program();

  EXPECT_TRUE(FileExists(base + "hkiv/img/haus.jpg"));
  EXPECT_TRUE(DirectoryExists(base + "HKIV/img/"));
  EXPECT_FALSE(FileExists(base + "hkiv/img"));  // a folder is no file
  // The result carries the disk's spelling for each component, two folders and the file, not the
  // spelling that was asked for.
  EXPECT_EQ(OsPath(base + "hkiv/img/haus.jpg"), (tmp.Path() / "Hkiv/IMG/Haus.JPG").string());
  EXPECT_EQ(ReadWholeFile(base + "HKIV/Img/HAUS.jpg"), "picture");

  // Missing names keep their spelling; the existing prefix still gets the disk's.
  EXPECT_EQ(OsPath(base + "hkiv/neu/datei.txt"), (tmp.Path() / "Hkiv/neu/datei.txt").string());
  EXPECT_FALSE(FileExists(base + "hkiv/img/haus.png"));

  // Writing through another spelling replaces the existing file instead of adding one.
  ASSERT_TRUE(WriteFileAtomic(base + "hkiv/img/haus.jpg", "new"));
  EXPECT_EQ(Slurp(tmp.Path() / "Hkiv/IMG/Haus.JPG"), "new");
  // The distance between the iterators counts directory entries; 2 would mean a second file had
  // appeared beside Haus.JPG.
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp.Path() / "Hkiv/IMG"), {}), 1);
}

TEST(Files, ExactNameWinsOverOtherSpellings) {
  test::TempFolder tmp;
  // Needs a file system that tells case apart; otherwise the second Touch would overwrite the
  // first file and both reads would return "upper".
  Touch(tmp.Path() / "a.txt", "lower");
  Touch(tmp.Path() / "A.txt", "upper");
  EXPECT_EQ(ReadWholeFile(tmp.Program() + "A.txt"), "upper");
  EXPECT_EQ(ReadWholeFile(tmp.Program() + "a.txt"), "lower");
}

TEST(Files, Windows1252NamesMeetUtf8OnDisk) {
  test::TempFolder tmp;
  // The literals are split because a hex escape takes as many hex digits as follow, and the b of
  // "bung" would be read as part of it.
  Touch(tmp.Path() / "\xC3\x9C" "bung.txt", "u");           // Übung.txt in UTF-8
  Touch(tmp.Path() / "\xE6\x97\xA5.txt");                   // a character without a 1252 form
  Touch(tmp.Path() / "\xFF" "broken.txt");                   // not UTF-8 at all
  fs::create_directory(tmp.Path() / "Ordner");

  std::vector<DirEntry> entries = ListDirectory(tmp.Program());
  // Four entries exist, but the two whose names cannot be expressed in Windows-1252 are left out
  // of the listing.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "Ordner");
  EXPECT_TRUE(entries[0].isDirectory);
  EXPECT_EQ(entries[1].name, "\xDC" "bung.txt");
  EXPECT_FALSE(entries[1].isDirectory);

  EXPECT_TRUE(FileExists(tmp.Program() + "\xDC" "bung.txt"));
  EXPECT_TRUE(FileExists(tmp.Program() + "\xFC" "BUNG.TXT"));  // ü matches Ü

  // The single byte DF has to reach the disk as the UTF-8 pair C3 9F, the reverse of the
  // conversion done for listings.
  ASSERT_TRUE(WriteFileAtomic(tmp.Program() + "Stra\xDF" "e.txt", "s"));
  EXPECT_TRUE(fs::exists(tmp.Path() / "Stra\xC3\x9F" "e.txt"));
}

TEST(Files, ListingMissingFolderIsEmpty) {
  test::TempFolder tmp;
  EXPECT_TRUE(ListDirectory(tmp.Program() + "nothing/").empty());
}

TEST(Files, AtomicWriteLeavesNoTemporaryAndSurvivesFailure) {
  test::TempFolder tmp;
  const std::string file = tmp.Program() + "data.bin";
  // The explicit length of 6 is needed because the text holds a zero byte, where a plain C string
  // would end after "a". The line ending and FF show that no text conversion happens.
  std::string payload("a\0b\r\n\xFF", 6);
  ASSERT_TRUE(WriteFileAtomic(file, payload));
  EXPECT_EQ(ReadWholeFile(file), payload);

  // With true as the third argument the write reports failure; the old content must stay complete
  // and the folder must still hold one entry.
  EXPECT_FALSE(files_internal::WriteFileAtomic(file, "half", true));
  EXPECT_EQ(ReadWholeFile(file), payload);
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp.Path()), {}), 1);

  EXPECT_FALSE(WriteFileAtomic(tmp.Program() + "missing/folder/x.txt", "x"));
  EXPECT_FALSE(WriteFileAtomic(tmp.Program(), "x"));  // a folder name
}

TEST(Files, AtomicWriteReplacesTheFileBehindALink) {
  test::TempFolder tmp;
  fs::create_directory(tmp.Path() / "real");
  Touch(tmp.Path() / "real/settings.ini", "old");
  fs::create_symlink(tmp.Path() / "real/settings.ini", tmp.Path() / "link.ini");
  ASSERT_TRUE(WriteFileAtomic(tmp.Program() + "link.ini", "new"));
  // Replacing by rename on the link's own name would turn the link into a plain file and leave the
  // real one at "old".
  EXPECT_TRUE(fs::is_symlink(tmp.Path() / "link.ini"));
  EXPECT_EQ(Slurp(tmp.Path() / "real/settings.ini"), "new");
}

TEST(Files, AtomicWriteKeepsPermissions) {
  test::TempFolder tmp;
  fs::path p = tmp.Path() / "script.sh";
  Touch(p, "old");
  // Owner rwx plus group read is unlike what a newly created file normally gets, so permissions
  // lost during replacement would be noticed.
  fs::permissions(p, fs::perms::owner_all | fs::perms::group_read);
  ASSERT_TRUE(WriteFileAtomic(tmp.Program() + "script.sh", "new"));
  EXPECT_EQ(fs::status(p).permissions() & fs::perms::all, fs::perms::owner_all | fs::perms::group_read);
}

TEST(Files, ReadingRefusesOversizeFoldersAndMissing) {
  test::TempFolder tmp;
  Touch(tmp.Path() / "ten.txt", "0123456789");
  // The limit is inclusive: ten bytes pass with a limit of 10 and are refused with 9, rather than
  // being cut short.
  EXPECT_EQ(ReadWholeFile(tmp.Program() + "ten.txt", 10), "0123456789");
  EXPECT_EQ(ReadWholeFile(tmp.Program() + "ten.txt", 9), std::nullopt);
  EXPECT_EQ(ReadWholeFile(tmp.Program()), std::nullopt);
  EXPECT_EQ(ReadWholeFile(tmp.Program() + "missing.txt"), std::nullopt);
  EXPECT_EQ(ReadWholeFile(""), std::nullopt);
}

TEST(Files, FoldersTimesSpaceAndRemoval) {
  test::TempFolder tmp;
  const std::string deep = tmp.Program() + "a/b/c/";
  ASSERT_TRUE(CreateDirectories(deep));
  EXPECT_TRUE(DirectoryExists(deep));
  EXPECT_TRUE(CreateDirectories(tmp.Program() + "A/B/c/d"));  // reuses a/b/c
  EXPECT_TRUE(fs::is_directory(tmp.Path() / "a/b/c/d"));

  Touch(tmp.Path() / "plain", "p");
  // A plain file stands where a folder is needed, so the path cannot be created.
  EXPECT_FALSE(CreateDirectories(tmp.Program() + "plain/sub"));

  const std::string file = deep + "f.txt";
  ASSERT_TRUE(WriteFileAtomic(file, "x"));
  ASSERT_TRUE(SetFileTime(file, 1000000000));
  EXPECT_EQ(FileTime(file), 1000000000);
  EXPECT_EQ(FileTime(deep + "none"), std::nullopt);
  EXPECT_FALSE(SetFileTime(deep + "none", 1));

  EXPECT_GT(FreeDiskSpace(tmp.Program()), 0);
  // Failure is -1, which keeps it apart from a full disk with 0 bytes free.
  EXPECT_EQ(FreeDiskSpace(tmp.Program() + "none/"), -1);

  EXPECT_TRUE(RemoveFile(file));
  EXPECT_FALSE(FileExists(file));
  EXPECT_FALSE(RemoveFile(file));
}

TEST(Files, ExecutableFolderHoldsTheRunningProgram) {
  std::string folder = ExecutableFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  // Ties the test to its binary's name: the executable has to be called test_platform.
  EXPECT_TRUE(FileExists(folder + "test_platform"));
}

}  // namespace
}  // namespace kiv
