/*
 * Writes small files into a temporary folder, opens them through SetXFile and checks what the page
 * then holds: the laid-out runs, the names and history, and the message boxes kept by the
 * recorder. Markup can also come straight from memory, through an include or from a collection of
 * exercises. gtest builds a new fixture for each test, so page state and recorded messages build
 * up only within one test. Tests that count messages after earlier failures therefore clear the
 * recorder first.
 */
#include <gtest/gtest.h>

#include "platform/inflate.h"
#include "page/page_test_support.h"
#include "platform/event_loop.h"

using kivtest::Dump;
using kivtest::ShownRuns;

namespace {

struct LoadingTest : kivtest::PageFixture {
  // Points the page at the folder dir.Write fills, so bare names such as "a.htx" resolve there.
  LoadingTest() { page.SetXPath(dir.Folder()); }
};

// The ending is a CR followed by a NUL. Text is cut at its first NUL, and a final CR is not
// doubled: "a\r" gains only the NUL. "a\r\n" ends in LF, so it still gets a CR of its own.
TEST_F(LoadingTest, PageEnding) {
  struct Case { std::string in, out; };
  // Strings with a NUL need an explicit length, because construction from a plain literal would
  // stop at that NUL.
  const Case cases[] = {
      {"", std::string("\r\0", 2)},
      {"a\r", std::string("a\r\0", 3)},
      {"a\r\n", std::string("a\r\n\r\0", 5)},
      {std::string("a\0b", 3), std::string("a\r\0", 3)},
  };
  for (const Case& c : cases) {
    std::string t = c.in;
    kiv::TXPage::EnsurePageEnding(t);
    EXPECT_EQ(t, c.out);
  }
}

// The .htx and .hkiv files are written compressed and the other two as plain markup. All four must
// give the same runs, so a wrong choice of reader shows up as different runs or a message.
TEST_F(LoadingTest, FileKindsByExactExtension) {
  std::string markup = "<B>bold</B> text";
  dir.Write("a.htx", kiv::DeflateZlib(markup));
  dir.Write("b.hkiv", kiv::DeflateZlib(markup));
  dir.Write("c.html", markup);
  dir.Write("d.HTX", markup);  // upper case: plain text
  for (const char* name : {"a.htx", "b.hkiv", "c.html", "d.HTX"}) {
    page.SetXFile(name);
    EXPECT_EQ(Dump(ShownRuns(page)), "bold|_|text") << name;
    EXPECT_EQ(page.XFile(), name);
    EXPECT_EQ(page.XPath(), dir.Folder());
  }
  EXPECT_TRUE(messages.calls.empty());
  EXPECT_TRUE(page.InputEnabled());
}

// An empty file counts as a successful load with no runs, unlike a missing file, which brings up a
// message.
TEST_F(LoadingTest, EmptyFileAndFileEndingInCr) {
  dir.Write("empty.html", "");
  page.SetXFile("empty.html");
  EXPECT_EQ(ShownRuns(page).Count(), 0);
  EXPECT_TRUE(messages.calls.empty());
  dir.Write("cr.html", "a\r");
  page.SetXFile("cr.html");
  EXPECT_EQ(Dump(ShownRuns(page)), "a");
}

// A missing file, data that is not zlib and a stream that breaks off are all reported with the
// same not-found message, which carries the full path.
TEST_F(LoadingTest, MissingAndDamagedFiles) {
  dir.Write("shown.html", "shown");
  page.SetXFile("shown.html");
  dir.Write("broken.htx", "this is not zlib data");
  // Half of a genuine stream starts correctly, so the failure appears only when the data runs out,
  // unlike in broken.htx, which is wrong from its first bytes.
  std::string truncated = kiv::DeflateZlib(std::string(5000, 'x'));
  dir.Write("short.htx", truncated.substr(0, truncated.size() / 2));
  for (const char* name : {"missing.html", "broken.htx", "short.htx"}) {
    messages.calls.clear();
    page.SetXFile(name);
    ASSERT_EQ(messages.calls.size(), 1u) << name;
    EXPECT_EQ(messages.calls[0].text,
              "Die Datei \"" + dir.Folder() + name + "\" wurde nicht gefunden!");
    EXPECT_EQ(messages.calls[0].caption, "*kiv");
    EXPECT_EQ(messages.calls[0].flags, kiv::MB_OK | kiv::MB_ICONERROR);
    EXPECT_TRUE(page.InputEnabled());
    EXPECT_EQ(Dump(ShownRuns(page)), "shown");  // the current page stays
    EXPECT_EQ(page.XFile(), "shown.html");
  }
  // Only shown.html is recorded; the three failed loads add nothing.
  EXPECT_EQ(page.History().size(), 1u);
}

// No XPath is set on this page, so the relative name is looked up below the program folder. After
// loading, XPath is the folder of the loaded file, not the program folder.
TEST_F(LoadingTest, RelativeNamesUseTheProgramFolderWithoutAPage) {
  kiv::TXPage fresh;
  fresh.SetProgramFolder(dir.Folder());
  dir.Write("hkiv/start.html", "start");
  fresh.SetXFile("hkiv/start.html");
  EXPECT_EQ(Dump(ShownRuns(fresh)), "start");
  EXPECT_EQ(fresh.XPath(), dir.Folder() + "hkiv/");
}

TEST_F(LoadingTest, HistoryAndEvents) {
  dir.Write("one.html", "one");
  dir.Write("two.html", "two");
  std::vector<std::string> events;
  page.OnFileChange = [&] { events.push_back("file"); };
  page.OnTitleChange = [&](const std::string& t) { events.push_back("title " + t); };
  page.OnBadLink = [&](const std::string& b) { events.push_back("bad [" + b + "]"); };
  page.SetXFile("one.html");
  page.SetXFile("one.html");
  page.SetXFile("two.html");
  // Entries are full paths. Three loads give two entries because opening one.html twice in a row
  // is recorded once.
  EXPECT_EQ(page.History(),
            (std::vector<std::string>{dir.Folder() + "one.html", dir.Folder() + "two.html"}));
  // Only the first three events are compared, so later loads may add more. The file has no TITLE,
  // hence the default title, and the bad-link handler is called with an empty string.
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events[0], "file");
  EXPECT_EQ(events[1], "title ohne Titel");
  EXPECT_EQ(events[2], "bad []");
}

TEST_F(LoadingTest, EmptyXFileShowsAnEmptyPage) {
  dir.Write("one.html", "one");
  page.SetXFile("one.html");
  page.SetXFile("");
  EXPECT_EQ(ShownRuns(page).Count(), 0);
  EXPECT_EQ(page.XFile(), "");
  EXPECT_TRUE(page.InputEnabled());
}

TEST_F(LoadingTest, ShowPageStream) {
  std::string s = "generated <B>page";
  page.ShowPageStream(s);
  EXPECT_EQ(Dump(ShownRuns(page)), "generated|_|page");
  std::string empty;
  // An empty stream leaves the shown page alone, whereas an empty file or an empty XFile gives an
  // empty page.
  page.ShowPageStream(empty);
  EXPECT_EQ(Dump(ShownRuns(page)), "generated|_|page");
}

TEST_F(LoadingTest, Include) {
  dir.Write("inc/part.html", "<B>in</B>side <I>");
  dir.Write("main.html", "before <INCLUDE HREF=\"inc/part.html\">after");
  page.SetXFile("main.html");
  // Blank state belongs to one scan: the blank before the tag waits in the including scan.
  EXPECT_EQ(Dump(ShownRuns(page)), "before|in|side|_|after");
  // This word was scanned before the include, so formats set inside the included file do not reach
  // back to it.
  EXPECT_EQ(ShownRuns(page)[0].format->style, 0);
  EXPECT_EQ(ShownRuns(page)[1].format->style, kiv::stBold);
  EXPECT_EQ(ShownRuns(page).Last().format->style, kiv::stItalic);  // the included page's end format
  EXPECT_TRUE(messages.calls.empty());
}

// Each failing include must bring up exactly one message, even when the failure lies several files
// deep, and the including page must still show the "z" behind the tag.
TEST_F(LoadingTest, IncludeFailures) {
  dir.Write("self.html", "x<INCLUDE HREF=\"self.html\">y");
  dir.Write("a.html", "a<INCLUDE HREF=\"b.html\">");
  dir.Write("b.html", "b<INCLUDE HREF=\"a.html\">");
  dir.Write("bad.htx", "no zlib");
  std::string deep;
  // Files d0 to d19 each include the next one, ending at d20. No file repeats in this chain, so it
  // is its depth that must be refused, not a cycle as with self.html or a.html and b.html.
  for (int i = 0; i < 20; ++i)
    dir.Write("d" + std::to_string(i) + ".html",
              "d<INCLUDE HREF=\"d" + std::to_string(i + 1) + ".html\">");
  dir.Write("d20.html", "end");
  struct Case { std::string markup, message; unsigned flags; };
  // An unquoted HREF yields an empty name, so its message shows no path. Files that are not found
  // use the error icon; the other failures use the information icon.
  const Case cases[] = {
      {"<INCLUDE HREF=\"none.html\">",
       "INCLUDE-Datei wurde nicht gefunden " + dir.Folder() + "none.html!!!",
       kiv::MB_OK | kiv::MB_ICONERROR},
      {"<INCLUDE HREF=none.html>", "INCLUDE-Datei wurde nicht gefunden !!!",
       kiv::MB_OK | kiv::MB_ICONERROR},
      {"<INCLUDE SRC=\"a.html\">", "Fehler bei INCLUDE <2>!!!",
       kiv::MB_OK | kiv::MB_ICONINFORMATION},
      {"<INCLUDE HREF=\"bad.htx\">", "Fehler bei INCLUDE!!!", kiv::MB_OK | kiv::MB_ICONINFORMATION},
      {"<INCLUDE HREF=\"self.html\">", "Fehler bei INCLUDE!!!", kiv::MB_OK | kiv::MB_ICONINFORMATION},
      {"<INCLUDE HREF=\"a.html\">", "Fehler bei INCLUDE!!!", kiv::MB_OK | kiv::MB_ICONINFORMATION},
      {"<INCLUDE HREF=\"d0.html\">", "Fehler bei INCLUDE!!!", kiv::MB_OK | kiv::MB_ICONINFORMATION},
  };
  for (const Case& c : cases) {
    messages.calls.clear();
    dir.Write("page.html", c.markup + "z");
    page.SetXFile("page.html");
    ASSERT_EQ(messages.calls.size(), 1u) << c.markup;
    EXPECT_EQ(messages.calls[0].text, c.message);
    EXPECT_EQ(messages.calls[0].flags, c.flags);
    EXPECT_EQ(ShownRuns(page).Last().text, "z") << c.markup;  // the including page goes on
  }
  // A page that includes itself stops at once; the page itself still shows.
  messages.calls.clear();
  // Scanning the nested copy would have put a second "x" into the dump.
  page.SetXFile("self.html");
  EXPECT_EQ(Dump(ShownRuns(page)), "x|y");
  EXPECT_EQ(messages.calls.size(), 1u);
}

// Text before the first EX is the header and text after the closing tag is the footer. A further
// EX also ends the exercise before it. Header and exercises are trimmed but the footer is not, so
// " foot" keeps its blank and gains the CR of the page ending. Without a closing tag the last
// exercise takes the rest and the footer is empty.
TEST_F(LoadingTest, CollectionSplitting) {
  struct Case {
    std::string text, header;
    std::vector<std::string> exercises;
    std::string footer;
  };
  const Case cases[] = {
      {"<EX>a<EX>b</EX>", "", {"a", "b"}, "\r"},
      {"<EX>a</EX>", "", {"a"}, "\r"},
      {" head <EX> one \r\n<EX>two</EX> foot", "head", {"one", "two"}, " foot\r"},
      {"<EX>a", "", {"a"}, ""},
  };
  for (const Case& c : cases) {
    // Loading reads and changes this count, so each case starts from the same value.
    page.exercisesLeft = 0;
    dir.Write("set.kiv", "KIV!03" + c.text);
    page.SetXFile("set.kiv");
    EXPECT_EQ(page.exerciseHeader, c.header) << c.text;
    EXPECT_EQ(page.exercises, c.exercises) << c.text;
    EXPECT_EQ(page.exerciseFooter, c.footer) << c.text;
    EXPECT_EQ(page.Aufgaben(), static_cast<int>(c.exercises.size()));
  }
}

TEST_F(LoadingTest, CollectionShowsAnExercise) {
  dir.Write("set.kiv", "KIV!05<IF #ex>ex:</IF><EX>a<EX>b<EX>c</EX><BR>.");
  // With -1 the count comes from the file: 05 gives five, and showing the first exercise on load
  // leaves four.
  page.exercisesLeft = -1;
  page.SetXFile("set.kiv");
  EXPECT_EQ(page.exercisesLeft, 4);  // the file's count, one shown
  ASSERT_EQ(ShownRuns(page).Count(), 4);
  EXPECT_EQ(ShownRuns(page)[0].text, "ex:");
  std::string shown = ShownRuns(page)[1].text.str();
  // The exercise is picked at random, so the test accepts each of the three and does not depend on
  // the seed.
  EXPECT_TRUE(shown == "a" || shown == "b" || shown == "c");
  EXPECT_EQ(ShownRuns(page)[3].text, ".");
  ASSERT_TRUE(page.aliases);
  // The fallback "-" tells a missing alias from one that is set but empty, which matters for the
  // last check of this test.
  EXPECT_EQ(page.aliases->Get("#next", "-"), "ex");
  EXPECT_FALSE(page.exerciseMode);
  // Three picks without repetition.
  page.ShowExercise(-1);
  // Together with the pick made on load this is the third, so the sorted list must hold each index
  // once.
  page.ShowExercise(-1);
  std::vector<int> picks = page.recentExercises;
  std::sort(picks.begin(), picks.end());
  EXPECT_EQ(picks, (std::vector<int>{0, 1, 2}));
  page.ShowExercise(-1);  // all shown recently: still one of them
  EXPECT_EQ(page.recentExercises.size(), 4u);

  // A count given by the opening link wins over the file's.
  page.exercisesLeft = 2;
  page.SetXFile("set.kiv");
  EXPECT_EQ(page.exercisesLeft, 1);
  EXPECT_EQ(page.aliases->Get("#next", "-"), "ex");
  page.ShowExercise(-1);
  EXPECT_EQ(page.aliases->Get("#next", "-"), "");
}

TEST_F(LoadingTest, CollectionWithWrongIdOrCount) {
  dir.Write("shown.html", "shown");
  page.SetXFile("shown.html");
  // The ID is case-sensitive, so "kiv!" is refused and the earlier page, its name and the history
  // stay.
  dir.Write("bad.kiv", "kiv!05<EX>a</EX>");
  page.SetXFile("bad.kiv");
  ASSERT_EQ(messages.calls.size(), 1u);
  EXPECT_EQ(messages.calls[0].text, "Falsches Format (ID)");
  EXPECT_EQ(messages.calls[0].flags, kiv::MB_OK | kiv::MB_ICONWARNING);
  EXPECT_EQ(Dump(ShownRuns(page)), "shown");
  EXPECT_EQ(page.XFile(), "shown.html");
  EXPECT_EQ(page.History().size(), 1u);

  dir.Write("count.kiv", "KIV!xx<EX>a<EX>b</EX>");
  page.exercisesLeft = -1;
  page.SetXFile("count.kiv");
  // Two exercises less the one shown on load leave 1.
  EXPECT_EQ(page.exercisesLeft, 1);  // not a number: every exercise once
  dir.Write("none.kiv", "KIV!01no exercises");
  // The message about the wrong ID is still recorded and would break the count below.
  messages.calls.clear();
  page.SetXFile("none.kiv");
  ASSERT_EQ(messages.calls.size(), 1u);
  EXPECT_EQ(messages.calls[0].text, "Keine Aufgaben vorhanden!");
}

}  // namespace
