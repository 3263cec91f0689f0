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

struct DragTagsTest : kivtest::TaskPageFixture {
  std::vector<std::string> dragged;
  int solved = 0;

  DragTagsTest() {
    kiv::RegisterDragTags();
    page.OnDrag = [this](const std::string& text) { dragged.push_back(text); };
    page.OnSolved = [this](bool&) { ++solved; };
  }
  tDragAufgabenListe& Drag() {
    tDragAufgabenListe* list = FindPart<tDragAufgabenListe>(page);
    EXPECT_NE(list, nullptr);
    return *list;
  }
  // Presses on the block with the word, moves it to the hole's corner and lets go.
  void DragWordTo(const std::string& word, kiv::Rect hole) {
    tDragAufgabenListe& list = Drag();
    int block = -1;
    for (int i = 0; i < list.BlockCount(); ++i)
      if (list.Block(i).text == word) block = i;
    ASSERT_GE(block, 0) << word;
    const kiv::Rect home = list.Block(block).home;
    page.MouseDown(MouseButton::Left, 0, home.left + 5, home.top + 5 - page.scrollOffset);
    ASSERT_NE(page.dragX, -1) << "no drag started on " << word << " at " << home.left << ","
                              << home.top << " input " << page.InputEnabled();
    page.MouseMove(kiv::ssLeft, hole.left + 5, hole.top + 5 - page.scrollOffset);
    page.MouseUp(MouseButton::Left, 0, hole.left + 5, hole.top + 5 - page.scrollOffset);
  }
};

TEST_F(DragTagsTest, BlocksOfThePageFillTheirHolesAndWrongOnesVanish) {
  Show("<A DRAG>der</A> Hund und <A DRAG>die</A> Katze<KLOTZ FALSCH=\"das\" NR=4 Y=300>");
  ASSERT_EQ(Drag().HoleCount(), 2);
  ASSERT_EQ(Drag().BlockCount(), 3);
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
  page.ExecuteLink("+autolog", {});
  EXPECT_TRUE(page.HasCondition("autolog"));
  page.ExecuteLink("+autolog", {});
  EXPECT_FALSE(page.HasCondition("autolog"));
  EXPECT_EQ(commands, (std::vector<std::string>{"+autolog", "-autolog"}));
}

TEST_F(DragTagsTest, ChoiceOnThePageAnswersItsLinks) {
  std::vector<std::string> commands;
  page.OnCommand = [&](const std::string& c) { commands.push_back(c); };
  Show("Frage<MULTIPLE COORDS=100,200,150,40 DIM=2,2 TXT=\"Katze|Hund|Maus\" REACTION=quiz>");
  page.ExecuteLink("\xA7mchx+", {});
  EXPECT_EQ(commands, std::vector<std::string>{"quiz+"});
}

}  // namespace
