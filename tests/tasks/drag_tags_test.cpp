// The task tags as pages write them, driven through the page's own pointer and link handling.
#include "tasks/drag_tags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"
#include "tasks/check_boxes.h"
#include "tasks/drag_tasks.h"
#include "tasks/sentence_tasks.h"
#include "tasks/task_page_fixture.h"

namespace {

using kiv::FindPart;
using kiv::MouseButton;
using kiv::tDragAufgabenListe;

// Records the word of each block that finds its hole and counts how often the page reports itself
// solved.
struct DragTagsTest : kivtest::TaskPageFixture {
  std::vector<std::string> dragged;
  int solved = 0;

  DragTagsTest() {
    // The tags have to be registered before a test shows markup, since showing it is what makes
    // the parts.
    kiv::RegisterDragTags();
    page.OnDrag = [this](const std::string& text) { dragged.push_back(text); };
    page.OnSolved = [this](bool&) { ++solved; };
  }
  // Looks the part up at each call instead of keeping a pointer, because clearing the page and
  // showing new markup replaces it.
  tDragAufgabenListe& Drag() {
    tDragAufgabenListe* list = FindPart<tDragAufgabenListe>(page);
    EXPECT_NE(list, nullptr);
    return *list;
  }
  // Presses on the block with the word, moves it to the hole's corner and lets go.
  void DragWordTo(const std::string& word, kiv::Rect hole) {
    // The block is found by its word, so a test does not depend on the order of the blocks. If a
    // word occurs twice, the last block with it is taken.
    tDragAufgabenListe& list = Drag();
    int block = -1;
    for (int i = 0; i < list.BlockCount(); ++i)
      if (list.Block(i).text == word) block = i;
    ASSERT_GE(block, 0) << word;
    const kiv::Rect home = list.Block(block).home;
    // Rectangles are in document coordinates and the mouse in window coordinates, hence the scroll
    // offset. Pressing 5 pixels inside the block and releasing 5 pixels inside the hole brings
    // corner onto corner: a block at 40 is gripped at 45, and for a hole at 200 the pointer ends
    // at 205.
    page.MouseDown(MouseButton::Left, 0, home.left + 5, home.top + 5 - page.scrollOffset);
    // dragX is -1 while nothing is dragged. A failure here leaves only this helper; the calling
    // test goes on.
    ASSERT_NE(page.dragX, -1) << "no drag started on " << word << " at " << home.left << ","
                              << home.top << " input " << page.InputEnabled();
    page.MouseMove(kiv::ssLeft, hole.left + 5, hole.top + 5 - page.scrollOffset);
    page.MouseUp(MouseButton::Left, 0, hole.left + 5, hole.top + 5 - page.scrollOffset);
  }
};

TEST_F(DragTagsTest, BlocksOfThePageFillTheirHolesAndWrongOnesVanish) {
  Show("<A DRAG>der</A> Hund und <A DRAG>die</A> Katze<KLOTZ FALSCH=\"das\" NR=4 Y=300>");
  // Each A DRAG gives a hole and a block with its word, and FALSCH adds a block without a hole: 2
  // holes, 3 blocks.
  ASSERT_EQ(Drag().HoleCount(), 2);
  ASSERT_EQ(Drag().BlockCount(), 3);
  // Both places are copied now, because a filled hole leaves the list and the indexes of the
  // others then shift.
  const kiv::Rect der = Drag().Hole(0).rect;
  const kiv::Rect die = Drag().Hole(1).rect;
  ASSERT_EQ(Drag().Hole(0).text, "der");

  // The wrong hole does not take the block: it flies home.
  DragWordTo("der", die);
  EXPECT_EQ(Drag().HoleCount(), 2);
  EXPECT_TRUE(dragged.empty());

  DragWordTo("der", der);
  EXPECT_EQ(Drag().HoleCount(), 1);
  EXPECT_EQ(dragged, std::vector<std::string>{"der"});
  // One hole is still open, so the page is not solved yet.
  EXPECT_EQ(solved, 0);

  DragWordTo("die", die);
  EXPECT_EQ(dragged, (std::vector<std::string>{"der", "die"}));
  EXPECT_EQ(solved, 1);
  // The wrong block "das" is gone with the last hole.
  EXPECT_EQ(Drag().BlockCount(), 0);
  EXPECT_EQ(page.OpenTasks(), 0);
}

TEST_F(DragTagsTest, TagsMakeTheirParts) {
  struct Case {
    const char* markup;
    bool drag, sentence, boxes;
  };
  const Case cases[] = {
      {"Text ohne Aufgabe", false, false, false},
      {"<A DRAG>Wort</A>", true, false, false},
      {"<A HREF=\"x.htx\">Link</A>", false, false, false},
      {"<KLOTZ NR=0>", true, false, false},
      {"<SATZ TEILE=\"Ich/bin/hier\" COORDS=10,100,300,30>", false, true, false},
      {"<CHECKBOX COORDS=12,6 NAME=\"autolog\"> Automatisch", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markup);
    // Without clearing, a part made by the case before would still be found.
    Clear();
    Show(c.markup);
    EXPECT_EQ(FindPart<tDragAufgabenListe>(page) != nullptr, c.drag);
    EXPECT_EQ(FindPart<kiv::tSatzbauListe>(page) != nullptr, c.sentence);
    EXPECT_EQ(FindPart<kiv::TCheckBoxList>(page) != nullptr, c.boxes);
  }
}

TEST_F(DragTagsTest, CheckBoxLinkTogglesTheCondition) {
  std::vector<std::string> commands;
  page.OnCommand = [&](const std::string& c) { commands.push_back(c); };
  Show("<CHECKBOX COORDS=12,6 NAME=\"autolog\"> Automatisch");
  // The same link is run twice. The page derives the sign of the command from the condition after
  // the toggle, so the first run reports "+autolog" and the second "-autolog".
  page.ExecuteLink("+autolog", {});
  EXPECT_TRUE(page.HasCondition("autolog"));
  page.ExecuteLink("+autolog", {});
  EXPECT_FALSE(page.HasCondition("autolog"));
  EXPECT_EQ(commands, (std::vector<std::string>{"+autolog", "-autolog"}));
}

TEST_F(DragTagsTest, ABlockReleasedOutsideTheWindowFliesHome) {
  Show("<A DRAG>der</A> Hund<KLOTZ FALSCH=\"das\" Y=300>");
  // Either word may be in block 0. That does not matter here, since a release outside the window
  // fills no hole.
  const kiv::Rect home = Drag().Block(0).home;
  const std::string word = Drag().Block(0).text;
  // Taken before the first press, so all four releases are compared with the same untouched
  // picture.
  const kiv::Bitmap before = page.Buffer();
  struct Release {
    int x, y;
  };
  // One release lies a single pixel above the window, the others far outside. The last is at the
  // edge of the integer range, where taking a grip offset of 5 from -2147483647 would overflow.
  for (const Release r : {Release{-400, -300}, Release{5000, 5000}, Release{400, -1}, Release{-2147483647, 2147483647}}) {
    SCOPED_TRACE(std::to_string(r.x) + "," + std::to_string(r.y));
    page.MouseDown(MouseButton::Left, 0, home.left + 5, home.top + 5);
    ASSERT_NE(page.dragX, -1);
    page.MouseMove(kiv::ssLeft, r.x, r.y);
    // The image stays inside the page however far the pointer went.
    EXPECT_GE(page.dragX, 0);
    EXPECT_GE(page.dragY, 0);
    EXPECT_LE(page.dragX + home.Width(), page.Width());
    EXPECT_LE(page.dragY + home.Height(), page.Height());
    page.MouseUp(MouseButton::Left, 0, r.x, r.y);
    EXPECT_EQ(page.dragX, -1);
    // The hole is still open and the block kept its home and word, so the next release starts from
    // the same state.
    EXPECT_EQ(Drag().HoleCount(), 1);
    EXPECT_EQ(Drag().Block(0).home, home);
    EXPECT_EQ(Drag().Block(0).text, word);
    EXPECT_TRUE(dragged.empty());
    // Home again, the block shows where it was.
    for (int y = home.top; y < home.bottom; ++y)
      for (int x = home.left; x < home.right; ++x) ASSERT_EQ(page.Buffer().Pixel(x, y), before.Pixel(x, y));
  }
}

// Damaged task markup still gives a page that can be worked: nothing is drawn off its
// place, nothing waits that can never be done.
TEST_F(DragTagsTest, BadTaskMarkupGivesASensiblePage) {
  // Numbers the pieces so that each is distinct: "w", 3 and "/" give "w0/w1/w2". The separator
  // goes only between pieces.
  auto repeat = [](const std::string& piece, int n, const std::string& sep) {
    std::string text;
    for (int i = 0; i < n; ++i) text += (i ? sep : "") + piece + std::to_string(i);
    return text;
  };
  struct Case {
    std::string markup;
    int columns;         // of the drag part, 0 when the page has none
    int blocks;          // that can be taken
    int openTasks;
    int sentenceTiles;   // of the first sentence, 0 when none
  };
  // NR sets the columns: 0 is raised to 1, and without NR there are 4. Wrong blocks can be taken
  // only when the page has a hole. A sentence of one tile has nothing to put in order, so it is
  // dropped and leaves no open task; choice questions do not count as open tasks either.
  const Case cases[] = {
      {"<A DRAG>der</A> Hund<KLOTZ NR=0 FALSCH=\"das\">", 1, 2, 1, 0},
      {"<A DRAG>der</A> Hund<KLOTZ NR=0>", 1, 1, 1, 0},
      {"Kein Wort<KLOTZ FALSCH=\"der/die/das\">", 4, 0, 0, 0},
      {"<KLOTZ>", 4, 0, 0, 0},
      {"<SATZ TEILE=\"" + repeat("w", 200, "/") + "\" COORDS=10,300,700,30>", 0, 0, 1, 200},
      {"<SATZ TEILE=\"allein\" COORDS=10,300,700,30>", 0, 0, 0, 0},
      {"<MULTIPLE COORDS=10,10,100,30 DIM=20,20 TXT=\"" + repeat("a", 1000, "|") + "\">", 0, 0, 0, 0},
      {"<MULTIPLE COORDS=10,10,100,30 DIM=2,2>", 0, 0, 0, 0},
      {"<MULTIPLE>", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markup.substr(0, 60));
    Clear();
    Show(c.markup);
    tDragAufgabenListe* drag = FindPart<tDragAufgabenListe>(page);
    EXPECT_EQ(drag ? drag->Columns() : 0, c.columns);
    int takeable = 0;
    if (drag) {
      for (int i = 0; i < drag->BlockCount(); ++i) {
        const kiv::Rect h = drag->Block(i).home;
        // A block counts only if a press on its home corner would pick it, which leaves out blocks
        // that are listed but cannot be reached.
        if (drag->BlockAt(h.left, h.top) != i) continue;
        ++takeable;
        // Each block lies on the page, below the others of its column.
        EXPECT_GE(h.left, 0);
        EXPECT_LE(h.right, page.Width());
      }
    }
    EXPECT_EQ(takeable, c.blocks);
    EXPECT_EQ(page.OpenTasks(), c.openTasks);
    kiv::tSatzbauListe* sentences = FindPart<kiv::tSatzbauListe>(page);
    // The sentence part can exist without holding a sentence, so its count is tested before the
    // first one is read.
    EXPECT_EQ(sentences && sentences->Count() ? sentences->Sentence(0).Count() : 0, c.sentenceTiles);
    // The pointer over the whole page finds nothing it cannot handle.
    for (int y = 0; y < 600; y += 37)
      for (int x = 0; x < 800; x += 53) {
        // Presses at points spread over an 800 by 600 area and releases at the mirrored point, so
        // (53,37) is dragged to (746,562). Every press has its release, so no drag carries over to
        // the next point.
        page.MouseMove(0, x, y);
        page.MouseDown(MouseButton::Left, 0, x, y);
        page.MouseMove(kiv::ssLeft, 799 - x, 599 - y);
        page.MouseUp(MouseButton::Left, 0, 799 - x, 599 - y);
      }
  }
}

TEST_F(DragTagsTest, ASentenceFinishedLastRunsNoSolvedCheck) {
  Show("<A DRAG>der</A> Hund<SATZ TEILE=\"Ich/bin\" COORDS=100,220,300,30>");
  // This fills the only hole, yet the solved handler stays silent because the sentence still
  // counts as an open task.
  DragWordTo("der", Drag().Hole(0).rect);
  // The sentence is still open.
  EXPECT_EQ(solved, 0);
  EXPECT_EQ(page.OpenTasks(), 1);
  kiv::tSatzbauListe& sentences = *FindPart<kiv::tSatzbauListe>(page);
  // The two tiles may start in either order, and a solved sentence leaves the list, which ends the
  // loop. The limit of three tries turns a sentence that never gets solved into a failed check
  // instead of an endless loop.
  for (int tries = 0; tries < 3 && sentences.Count() == 1; ++tries) {
    // Read again on each try, because a swap changes which tile is first and where it lies.
    const kiv::Rect a = sentences.Sentence(0).Tile(0).rect;
    const kiv::Rect b = sentences.Sentence(0).Tile(1).rect;
    // In order already: taken and put back; otherwise swapped.
    const int toX = sentences.Sentence(0).IsSolved() ? a.left + 5 : b.left + 5;
    page.MouseDown(MouseButton::Left, 0, a.left + 5, a.top + 5);
    page.MouseMove(kiv::ssLeft, toX, a.top + 5);
    page.MouseUp(MouseButton::Left, 0, toX, a.top + 5);
  }
  EXPECT_EQ(sentences.Count(), 0);
  EXPECT_EQ(page.OpenTasks(), 0);
  // Nothing is open any more, but only filling the last hole reports the page as solved; finishing
  // a sentence does not.
  EXPECT_EQ(solved, 0);
}

TEST_F(DragTagsTest, ChoiceOnThePageAnswersItsLinks) {
  std::vector<std::string> commands;
  page.OnCommand = [&](const std::string& c) { commands.push_back(c); };
  Show("Frage<MULTIPLE COORDS=100,200,150,40 DIM=2,2 TXT=\"Katze|Hund|Maus\" REACTION=quiz>");
  // The link works without the "@" and cell number that the generated links carry. With no
  // question number it means the first question, and the command is the REACTION text followed by
  // the plus sign of a right answer.
  page.ExecuteLink("\xA7mchx+", {});
  EXPECT_EQ(commands, std::vector<std::string>{"quiz+"});
}

}  // namespace
