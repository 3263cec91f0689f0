/*
 * Checks the check-box and multiple-choice tags by running one tag at a time through its reader on
 * a test page and examining what results. Check boxes are laid out and rendered, so their tests
 * compare text runs, pixels, links and page conditions. Choice questions pile up in one shared
 * list, and their tests compare the markup each tag inserts. The fixtures record the commands the
 * page raises, mainly to show that these parts raise none themselves. A condition has to be set
 * before its box is built, because the box takes its start state from it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "page/named_rects.h"
#include "tasks/check_boxes.h"
#include "tasks/multiple_choice.h"
#include "tasks/task_page_fixture.h"
#include "view/key_list.h"

namespace kivtest {
namespace {

using kiv::Rect;
using kiv::TCheckBoxList;
using kiv::TChoiceFeedback;
using kiv::TMultipleChoice;

constexpr kiv::TColor kBlack = 0x000000;
constexpr kiv::TColor kWhite = 0xFFFFFF;

// The search resumes one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa".
int CountOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

struct ChoiceFixture : TaskPageFixture {
  std::vector<std::string> commands;
  ChoiceFixture() {
    page.OnCommand = [this](const std::string& c) { commands.push_back(c); };
  }
};

// ---- check boxes ----

struct CheckBoxFixture : ChoiceFixture {
  TCheckBoxList boxes;
  // Starts from an empty list and a cleared page, so that Box(0) belongs to the attributes of this
  // call even when a test builds repeatedly. The tag comes before the text, which puts the box in
  // front of its label.
  void Build(const std::string& attributes) {
    boxes = TCheckBoxList();
    Clear();
    Tag("CHECKBOX", attributes, [this](kiv::TTagContext& c) { kiv::ReadCheckBoxTag(c, boxes); });
    Show(" Automatisch anmelden");
    Render(boxes);
  }
  const kiv::TXText& BoxRun() {
    for (const kiv::TXText& run : *page.layoutRuns)
      if (run.kind == kiv::rkCheckBox) return run;
    // A function returning a reference cannot use ASSERT, so the failure is recorded and the first
    // run stands in as the result.
    ADD_FAILURE() << "no check-box run";
    return (*page.layoutRuns)[0];
  }
  // Frame at the corner, inside at the centre.
  void ExpectDrawn(const kiv::TCheckBox& box, bool checked) {
    EXPECT_EQ(Pixel(box.x, box.y), kBlack);
    // In a 12 by 12 box this is pixel (1,10), black in both states like the corner. The mark is
    // probed at (6,6) and (2,2), which are white while the box is unchecked.
    EXPECT_EQ(Pixel(box.x + 1, box.y + box.height - 2), kBlack);
    EXPECT_EQ(Pixel(box.x + box.width / 2, box.y + box.height / 2), checked ? kBlack : kWhite);
    EXPECT_EQ(Pixel(box.x + 2, box.y + 2), checked ? kBlack : kWhite);
  }
};

TEST_F(CheckBoxFixture, BoxIsASquareInTheTextWithItsSpaceAfterIt) {
  Build("COORDS=12,6 NAME=\"autolog\"");
  const kiv::TXText& run = BoxRun();
  // 12 for the box plus 6 for the space, both from COORDS=12,6. The ascent is the box alone, so
  // the box stands on the baseline.
  EXPECT_EQ(run.width, 18);
  EXPECT_EQ(run.ascent, 12);
  ASSERT_EQ(boxes.Count(), 1);
  const kiv::TCheckBox& box = boxes.Box(0);
  EXPECT_EQ(box.x, run.x);
  EXPECT_EQ(box.y, run.baseline - 12);
  EXPECT_EQ(box.width, 12);
  ExpectDrawn(box, false);
  EXPECT_EQ(Pixel(box.x + 12, box.y + 6), kWhite);  // the space after it
  ASSERT_TRUE(page.linkRects);
  // The run carries a link index, and the link's name is a plus sign and the box name, whatever
  // state the box is in.
  EXPECT_EQ(page.linkRects->Name(run.format->linkIndex), "+autolog");
}

TEST_F(CheckBoxFixture, StartStateAndToggling) {
  struct Case {
    const char* attributes;
    bool conditionBefore;
    bool startsChecked;
    const char* command;
  };
  const Case cases[] = {
      {"COORDS=12,6 NAME=\"autolog\"", false, false, "+autolog"},
      {"COORDS=12,6 NAME=\"autolog\"", true, true, "-autolog"},
      {"COORDS=12,6 NAME=\"AutoLog\"", true, true, "-AutoLog"},  // conditions ignore case
      {"COORDS=12,6 NAME=\"autolog\" CHECKED", false, true, "-autolog"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    commands.clear();
    // Set on every pass, also to false, because the pass before leaves the condition toggled.
    page.SetCondition("autolog", c.conditionBefore);
    Build(c.attributes);
    const std::string name = boxes.Box(0).name;
    EXPECT_EQ(boxes.Box(0).checked, c.startsChecked);
    ExpectDrawn(boxes.Box(0), c.startsChecked);
    // The link has a plus sign even when the box is checked: it means toggle, and the direction
    // comes from the current state.
    EXPECT_TRUE(boxes.Link(page, "+" + name));
    // The page raises the command from the condition (DragTagsTest covers it).
    EXPECT_TRUE(commands.empty());
    // Works out the command that fits the new condition. In the first case the condition goes from
    // false to true, which gives "+autolog"; in the third the spelling of the tag is kept,
    // "-AutoLog".
    EXPECT_EQ(page.HasCondition(name) ? "+" + name : "-" + name, c.command);
    EXPECT_EQ(boxes.Box(0).checked, !c.startsChecked);
    EXPECT_EQ(page.HasCondition(name), !c.startsChecked);
    ExpectDrawn(boxes.Box(0), !c.startsChecked);
  }
}

TEST_F(CheckBoxFixture, LinksTheBoxesDoNotOwn) {
  page.SetCondition("diktat", true);
  Build("COORDS=12,6 NAME=\"autolog\"");
  // No box of that name: it counts as unchecked.
  EXPECT_TRUE(boxes.Link(page, "+diktat"));
  // The condition was true and is now cleared: it takes the state of the named box, and a missing
  // box leaves it false.
  EXPECT_FALSE(page.HasCondition("diktat"));
  // The box name is compared exactly.
  EXPECT_TRUE(boxes.Link(page, "+AUTOLOG"));
  EXPECT_FALSE(boxes.Box(0).checked);
  // The page raises "-diktat" and "-AUTOLOG" from the conditions, not the part.
  EXPECT_TRUE(commands.empty());
  EXPECT_FALSE(page.HasCondition("AUTOLOG"));
  // Not a check-box link: the continue link of a series, other links.
  EXPECT_FALSE(boxes.Link(page, "+"));
  EXPECT_FALSE(boxes.Link(page, "seite.htx"));
}

// Huge, negative, missing and tiny sizes still make exactly one box, even without a name, with a
// width held between 0 and kMaxSize.
TEST_F(CheckBoxFixture, OddSizesStayOnThePage) {
  for (const char* attributes : {"COORDS=99999,99999 NAME=\"a\"", "COORDS=-5 NAME=\"a\"", "NAME=\"a\"",
                                  "COORDS=1,1"}) {
    SCOPED_TRACE(attributes);
    Build(attributes);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_LE(boxes.Box(0).width, TCheckBoxList::kMaxSize);
    EXPECT_GE(boxes.Box(0).width, 0);
  }
}

// ---- multiple choice: the markup of a question ----

struct MultipleFixture : ChoiceFixture {
  kiv::TChoiceQuestions questions;
  std::string markup;
  // Reads one more MULTIPLE tag: the next question of the page.
  const TMultipleChoice& Read(const std::string& attributes) {
    // The reader leaves its markup in the page's insertText. It is moved out within the callback,
    // so the tests can read it as text. A tag beyond the question limit adds nothing, and the last
    // accepted question is returned.
    Tag("MULTIPLE", attributes, [this](kiv::TTagContext& c) {
      kiv::ReadMultipleTag(c, questions);
      markup = page.insertText;
      page.insertText.clear();
    });
    return questions.Question(questions.Count() - 1);
  }
};

TEST_F(MultipleFixture, TwoByTwoGridWithThreeAnswers) {
  // COORDS gives the first cell. The second column starts at 100 + 150 = 250 and the second row at
  // 200 + 40 = 240. The right answer is the first one in TXT.
  const TMultipleChoice& choice = Read("COORDS=100,200,150,40 DIM=2,2 TXT=\"Katze|Hund|Maus\"");
  ASSERT_EQ(choice.Answers().size(), 3u);
  EXPECT_EQ(choice.RightAnswer(), "Katze");
  EXPECT_EQ(CountOf(markup, "<box coords="), 4);
  EXPECT_EQ(CountOf(markup, "<a href="), 3);
  // Column by column, top to bottom.
  for (const char* cell : {"<box coords=100,200,150,40 align=m>", "<box coords=100,240,150,40 align=m>",
                           "<box coords=250,200,150,40 align=m>", "<box coords=250,240,150,40 align=m>"})
    EXPECT_NE(markup.find(cell), std::string::npos) << cell;
  // The fourth cell is an empty box at the end.
  EXPECT_EQ(markup.substr(markup.size() - 35), "<box coords=250,240,150,40 align=m>");
  // The expected links follow the order of Answers(), so the test holds wherever the right answer
  // lands. Positions count from 1: Hund at index 1 gives "-[Hund]@2" and key 2.
  for (int i = 0; i < 3; ++i) {
    const std::string& a = choice.Answers()[static_cast<std::size_t>(i)];
    const std::string k = std::to_string(i + 1);
    const std::string link = a == "Katze" ? "<a href=\"\xA7mchx+@" + k + "\" key=" + k + ">Katze</a>"
                                          : "<a href=\"\xA7mchx-[" + a + "]@" + k + "\" key=" + k + ">" + a + "</a>";
    EXPECT_NE(markup.find(link), std::string::npos) << link;
  }
  // A second question on the page names its number in its links.
  Read("COORDS=100,300,150,40 TXT=\"ja\"");
  EXPECT_NE(markup.find("<a href=\"\xA7mchx2+@1\" key=1>ja</a>"), std::string::npos) << markup;
}

TEST_F(MultipleFixture, BadMultipleInputGivesASensiblePage) {
  std::string thousand;
  for (int i = 0; i < 1000; ++i) thousand += (i ? "|a" : "a") + std::to_string(i);
  struct Case {
    std::string attributes;
    std::size_t answers;
    int cells;
  };
  // Without DIM, or with one that is zero, negative or no number, there is one cell. A grid of 999
  // by 999 ends at 400 cells. Missing answers leave the cells in place but empty.
  const Case cases[] = {
      {"COORDS=10,10,100,30 TXT=\"" + thousand + "\"", 1, 1},
      {"COORDS=10,10,100,30 DIM=20,20 TXT=\"" + thousand + "\"", 400, 400},
      {"COORDS=10,10,100,30 DIM=999,999 TXT=\"" + thousand + "\"", 400, 400},
      {"COORDS=10,10,100,30 DIM=0,-3 TXT=\"a|b\"", 1, 1},
      {"COORDS=10,10,100,30 DIM=2,2 TXT=\"\"", 0, 4},
      {"COORDS=10,10,100,30 DIM=2,2", 0, 4},
      {"DIM=x,y TXT=\"a|b\" COORDS=2147483647,-2147483647,2147483647,2147483647", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes.substr(0, 50));
    // A fresh list for each case, or the questions of earlier cases would count towards the limit
    // and shift the numbers.
    questions = kiv::TChoiceQuestions();
    const TMultipleChoice& choice = Read(c.attributes);
    EXPECT_EQ(choice.Answers().size(), c.answers);
    EXPECT_EQ(CountOf(markup, "align=m>"), c.cells);
    if (c.answers) {
      // The right answer is always among the answers shown.
      const auto& a = choice.Answers();
      // With 1000 answers and one cell, only the right answer may fill it; dropping it would leave
      // a question nobody can solve.
      EXPECT_NE(std::find(a.begin(), a.end(), choice.RightAnswer()), a.end());
    } else {
      EXPECT_EQ(questions.Choose(page, "+"), TChoiceFeedback::None);
    }
    Clear();
    // The generated markup goes back through the page, so extreme coordinates have to survive
    // layout as well.
    Show(markup);
  }
  // Links of questions the page does not have choose nothing.
  questions = kiv::TChoiceQuestions();
  // This page has one question, so only number 1 exists. Leading zeros do not help 00002, and
  // 999999999999 is too large for a 32-bit integer.
  Read("COORDS=1,1,5,5 TXT=\"a|b\"");
  for (const char* rest : {"7+", "0+", "2-[b]", "999999999999+", "00002+"})
    EXPECT_EQ(questions.Choose(page, rest), TChoiceFeedback::None) << rest;
  // Past the last question a page may hold, tags show nothing.
  questions = kiv::TChoiceQuestions();
  for (int i = 0; i < kiv::TChoiceQuestions::kMaxQuestions; ++i) Read("COORDS=1,1,5,5 TXT=\"a\"");
  Read("COORDS=1,1,5,5 TXT=\"a\"");
  // Read overwrites markup each time, so the empty text comes from the one tag beyond the limit.
  EXPECT_EQ(markup, "");
  EXPECT_EQ(questions.Count(), kiv::TChoiceQuestions::kMaxQuestions);
  EXPECT_TRUE(commands.empty());
}

}  // namespace
}  // namespace kivtest
