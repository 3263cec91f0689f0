/*
 * Drives the file chooser as a person would, with keys, clicks, wheel turns and typed text
 * injected into a form, over a small folder tree written to a temporary directory for each test.
 * The chooser sits on that form and answers through its folder, entries, selection and scroll
 * position, and at the end through Done() and Result(). Tests that use keys or typed text give it
 * the focus first; the modal run gets its keys from a posted message instead.
 */
#include "view/file_chooser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/event_loop.h"
#include "platform/form.h"
#include "platform/keys.h"
#include "support/temp_folder.h"

namespace kiv {
namespace {

std::vector<std::string> Names(const std::vector<DirEntry>& entries) {
  std::vector<std::string> out;
  for (const DirEntry& e : entries) out.push_back(e.name);
  return out;
}

// A music tree: folders first, files of other kinds and hidden names are not listed.
class FileChooserTest : public ::testing::Test {
 protected:
  // The names mix upper and lower case on purpose: sorted by plain character codes, Zeta would
  // come before alpha, and a case-sensitive filter would lose b.MP3.
  void SetUp() override {
    tmp.Write("music/b.MP3", "x");
    tmp.Write("music/a.mp3", "x");
    tmp.Write("music/notes.txt", "x");
    tmp.Write("music/.hidden.mp3", "x");
    tmp.Write("music/Zeta/z.mp3", "x");
    tmp.Write("music/alpha/deep/d.mp3", "x");
    tmp.Write("music/.cache/c.mp3", "x");
  }
  // Keeps the closing slash, since Folder() is compared with it and names are appended directly.
  std::string Music() const { return tmp.Folder() + "music/"; }
  void Key(int key) { form.InjectKeyDown(key); form.InjectKeyUp(key); }
  // A row scrolled out of view has an empty rectangle. The assertion leaves only this helper, so
  // the calling test runs on after a failure.
  void ClickRow(TFileChooser& chooser, int index) {
    Rect r = chooser.RowRect(index);
    ASSERT_FALSE(r.IsEmpty()) << "row " << index << " is not in view";
    form.InjectMouseDown(MouseButton::Left, r.left + 5, r.top + 2);
    form.InjectMouseUp(MouseButton::Left, r.left + 5, r.top + 2);
  }

  test::TempFolder tmp;
  // Declared after tmp and so destroyed before it; the choosers are locals of the tests and go
  // before both.
  Form form{800, 600, true};
};

TEST_F(FileChooserTest, ListsFoldersThenWantedFilesSorted) {
  // Other tests rely on these positions: ".." is 0, alpha 1, Zeta 2, a.mp3 3 and b.MP3 4.
  EXPECT_EQ(Names(ChooserEntries(Music(), "mp3")),
            (std::vector<std::string>{"..", "alpha", "Zeta", "a.mp3", "b.MP3"}));
  EXPECT_EQ(Names(ChooserEntries(Music(), "txt;MP3")),
            (std::vector<std::string>{"..", "alpha", "Zeta", "a.mp3", "b.MP3", "notes.txt"}));
  EXPECT_EQ(Names(ChooserEntries("/", "mp3")).front() != "..", true) << "the root has no parent";
}

TEST_F(FileChooserTest, KeysWalkTheTreeAndTakeAFile) {
  TFileChooser chooser(form, Music(), "mp3");
  chooser.SetFocus();
  EXPECT_EQ(chooser.Folder(), Music());
  EXPECT_EQ(chooser.Entries()[chooser.Selected()].name, "alpha") << "not the parent first";
  Key(VK_RETURN);
  EXPECT_EQ(chooser.Folder(), Music() + "alpha/");
  Key(VK_RETURN);
  EXPECT_EQ(chooser.Folder(), Music() + "alpha/deep/");
  Key(VK_BACK);
  EXPECT_EQ(chooser.Folder(), Music() + "alpha/");
  EXPECT_EQ(chooser.Entries()[chooser.Selected()].name, "deep") << "back on the folder we left";
  Key(VK_BACK);
  EXPECT_EQ(chooser.Entries()[chooser.Selected()].name, "alpha");
  // From alpha at 1, three presses reach b.MP3 at 4.
  Key(VK_DOWN);
  Key(VK_DOWN);
  Key(VK_DOWN);
  Key(VK_DOWN);  // stays on the last entry
  EXPECT_EQ(chooser.Entries()[chooser.Selected()].name, "b.MP3");
  Key(VK_UP);
  EXPECT_FALSE(chooser.Done());
  Key(VK_RETURN);
  ASSERT_TRUE(chooser.Done());
  EXPECT_EQ(chooser.Result(), Music() + "a.mp3");
}

TEST_F(FileChooserTest, EscapeAndTheCancelButtonGiveNothing) {
  {
    TFileChooser chooser(form, Music(), "mp3");
    chooser.SetFocus();
    Key(VK_ESCAPE);
    EXPECT_TRUE(chooser.Done());
    EXPECT_EQ(chooser.Result(), "");
  }
  TFileChooser chooser(form, Music(), "mp3");
  Rect cancel = chooser.CancelButtonRect();
  // The press alone ends the chooser; no release is sent.
  form.InjectMouseDown(MouseButton::Left, cancel.left + 3, cancel.top + 3);
  EXPECT_TRUE(chooser.Done());
  EXPECT_EQ(chooser.Result(), "");
}

TEST_F(FileChooserTest, DoubleClickOpensAndTheOpenButtonTakes) {
  TFileChooser chooser(form, Music(), "mp3");
  ClickRow(chooser, 2);  // Zeta: selected only
  EXPECT_EQ(chooser.Folder(), Music());
  EXPECT_EQ(chooser.Selected(), 2);
  ClickRow(chooser, 2);  // the second click opens it
  EXPECT_EQ(chooser.Folder(), Music() + "Zeta/");
  ClickRow(chooser, 0);
  ClickRow(chooser, 0);  // ".." goes up
  EXPECT_EQ(chooser.Folder(), Music());
  // Back in the first folder, row 4 is b.MP3. One click only selects it, so the button has
  // something to take.
  ClickRow(chooser, 4);
  Rect open = chooser.OpenButtonRect();
  form.InjectMouseDown(MouseButton::Left, open.left + 3, open.top + 3);
  ASSERT_TRUE(chooser.Done());
  EXPECT_EQ(chooser.Result(), Music() + "b.MP3");
}

TEST_F(FileChooserTest, TypedLetterJumpsToTheNextNameWithIt) {
  TFileChooser chooser(form, Music(), "mp3");
  chooser.SetFocus();
  // The search ignores case and starts after the selection: from alpha at 1, "z" finds Zeta at 2,
  // then "a" finds a.mp3 at 3, and the next "a" wraps round to 1.
  form.InjectText("z");
  EXPECT_EQ(chooser.Entries()[chooser.Selected()].name, "Zeta");
  form.InjectText("a");
  EXPECT_EQ(chooser.Entries()[chooser.Selected()].name, "a.mp3");
  form.InjectText("a");
  EXPECT_EQ(chooser.Entries()[chooser.Selected()].name, "alpha") << "around to the first";
}

TEST_F(FileChooserTest, LongFolderScrollsWithKeysAndWheel) {
  // Counting from 1000 gives each name four digits, so sorting by text keeps number order. With
  // ".." there are 201 entries, the last at index 200.
  for (int i = 0; i < 200; ++i) tmp.Write("many/" + std::to_string(1000 + i) + ".mp3", "");
  TFileChooser chooser(form, tmp.Folder() + "many/", "mp3");
  chooser.SetFocus();
  ASSERT_EQ(chooser.Entries().size(), 201u);
  const int rows = chooser.VisibleRows();
  ASSERT_GT(rows, 5);
  ASSERT_LT(rows, 200);
  Key(VK_END);
  EXPECT_EQ(chooser.Selected(), 200);
  // The last page is full: with 20 visible rows the top would be 181, showing 181 to 200.
  EXPECT_EQ(chooser.TopRow(), 201 - rows) << "the selection is in view";
  EXPECT_FALSE(chooser.RowRect(200).IsEmpty());
  Key(VK_HOME);
  EXPECT_EQ(chooser.TopRow(), 0);
  Key(VK_NEXT);
  EXPECT_EQ(chooser.Selected(), rows - 1);
  Rect list = chooser.ListRect();
  // One notch down is -120 and moves three rows. The 600 below is five notches up, more than the
  // three rows left to go.
  form.InjectMouseWheel(-120, list.left + 10, list.top + 10);
  EXPECT_EQ(chooser.TopRow(), 3);
  form.InjectMouseWheel(600, list.left + 10, list.top + 10);
  EXPECT_EQ(chooser.TopRow(), 0) << "not above the first row";
  // Painting a long list draws only what is in view.
  form.Repaint();
}

TEST_F(FileChooserTest, StartsInTheNearestFolderThatExists) {
  TFileChooser chooser(form, Music() + "gone/away/", "mp3");
  EXPECT_EQ(chooser.Folder(), Music());
  TFileChooser fromFile(form, Music() + "a.mp3", "mp3");
  EXPECT_EQ(fromFile.Folder(), Music()) << "a file is no folder to start in";
}

TEST_F(FileChooserTest, FolderRemovedWhileShownIsNotEntered) {
  TFileChooser chooser(form, Music(), "mp3");
  chooser.SetFocus();
  // The list was read before this, so alpha is still shown and selected. Enter has to find it
  // missing, stay in the folder and read the list again.
  std::filesystem::remove_all(tmp.Path() / "music" / "alpha");
  Key(VK_RETURN);  // alpha was selected
  EXPECT_EQ(chooser.Folder(), Music());
  EXPECT_EQ(Names(chooser.Entries()), (std::vector<std::string>{"..", "Zeta", "a.mp3", "b.MP3"}));
}

// A script names the file: the chooser walks to its folder and takes it, if it lists it.
TEST_F(FileChooserTest, ChoosingAPathTakesTheFileItLists) {
  struct Case {
    std::string path;
    bool taken;
  } cases[] = {
      {Music() + "alpha/deep/d.mp3", true},
      {Music() + "alpha/../b.MP3", true},
      {Music() + "notes.txt", false},   // not of the wanted kind
      {Music() + "alpha/deep", false},  // a folder
      {Music() + "gone.mp3", false},
      {Music() + "nowhere/x.mp3", false},
      {"x.mp3", false},
  };
  for (const Case& c : cases) {
    // Each path gets a new chooser, because one that has taken a file is already done.
    TFileChooser chooser(form, tmp.Folder(), "mp3");
    EXPECT_EQ(chooser.Choose(c.path), c.taken) << c.path;
    EXPECT_EQ(chooser.Done(), c.taken) << c.path;
    if (c.taken) {
      // The path comes back as it was given: alpha/../b.MP3 keeps its "..".
      EXPECT_EQ(chooser.Result(), c.path) << c.path;
    }
  }
}

// Module files are no music: a sheet, not a note, and the line beside the buttons names
// what is listed.
TEST_F(FileChooserTest, TheFilterLineIsDrawnBesideTheButtons) {
  tmp.Write("mods/626nederlands.kiv", "kiv");
  // Counts pixels that differ from the background grey in the strip left of the Open button, at
  // the height of the button. The chooser ends with the call, so the next one is drawn without it.
  auto ink = [&](const TFileChooserTexts& texts) {
    TFileChooser chooser(form, tmp.Folder() + "mods/", "kiv", texts);
    form.Repaint();
    const Rect list = chooser.ListRect();
    const Rect open = chooser.OpenButtonRect();
    int dark = 0;
    for (int y = open.top; y < open.bottom; ++y)
      for (int x = list.left; x < open.left - 12; ++x)
        if (form.Surface().Pixel(x, y) != RGBColor(240, 240, 240)) ++dark;
    return dark;
  };
  // With no texts the strip is blank, which proves that the ink counted next comes from the filter
  // line.
  EXPECT_EQ(ink({}), 0);
  TFileChooserTexts texts;
  texts.filter = "*kiv modules (*.kiv)";
  EXPECT_GT(ink(texts), 20);
}

TEST_F(FileChooserTest, RunModalEndsWithTheChoiceOrWhenTheLoopEnds) {
  TFileChooser chooser(form, Music(), "mp3");
  // Keys arrive through the event queue while the chooser waits, as a person's would.
  struct Typist : Control {
    Form* form = nullptr;
    void HandleMessage(int, std::intptr_t) override {
      // End selects the last entry, b.MP3, and Enter takes it, which lets RunModal return.
      form->InjectKeyDown(VK_END);
      form->InjectKeyDown(VK_RETURN);
    }
  } typist;
  typist.form = &form;
  // Must be posted before RunModal, which does not return until a choice is made; the message
  // waits in the queue until then.
  typist.PostMessage(1, 0);
  EXPECT_EQ(chooser.RunModal(), Music() + "b.MP3");
  EXPECT_FALSE(chooser.Visible());

  TFileChooser second(form, Music(), "mp3");
  EventLoop::Instance().Terminate();
  EXPECT_EQ(second.RunModal(), "");
  // The event loop is shared by the whole process, so a later test would otherwise find it already
  // ended.
  EventLoop::Instance().ResetTerminated();
}

}  // namespace
}  // namespace kiv
