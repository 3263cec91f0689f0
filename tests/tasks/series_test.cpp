// Exercise series: picks without repetition, "#next" while picks remain, and what happens
// when every task was shown lately.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "view/interaction_test_support.h"

namespace {

struct SeriesTest : kivtest::InteractionFixture {
  std::string Shown() {
    return page.layoutRuns && page.layoutRuns->Count() > 0 ? (*page.layoutRuns)[0].text.str() : "";
  }
};

TEST_F(SeriesTest, FiveTasksThreePicks) {
  dir.Write("set.kiv", "KIV!05<EX>a<EX>b<EX>c<EX>d<EX>e</EX>");
  Show("start.html", "<A HREF=\"EX PICK=3 FILE=set.kiv WEITER=menu.html\">go</A>");
  ClickLink("EX PICK=3 FILE=set.kiv WEITER=menu.html");
  std::set<std::string> shown{Shown()};
  // "task n of 3" from the page variables the footer shows.
  EXPECT_EQ(page.GetVariable("extask") + "/" + page.GetVariable("extasks"), "1/3");
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(page.aliases);
    EXPECT_EQ(page.aliases->Get("#next", "-"), "ex");
    page.ExecuteLink("#next", page.ClientRect());
    shown.insert(Shown());
    EXPECT_EQ(page.GetVariable("extask") + "/" + page.GetVariable("extasks"), std::to_string(i + 2) + "/3");
  }
  EXPECT_EQ(shown.size(), 3u);
  // After the last pick "#next" leads nowhere.
  EXPECT_EQ(page.aliases->Get("#next", "-"), "");
  const std::string last = Shown();
  page.ExecuteLink("#next", page.ClientRect());
  EXPECT_EQ(Shown(), last);
  EXPECT_TRUE(messages.calls.empty());
}

// The page that opened a series is still XFile while a task is shown; a link back to it from
// the header or footer of the collection is a real link, drawn in the link colour, that works.
TEST_F(SeriesTest, LinkBackToTheListThatOpenedTheSeries) {
  dir.Write("set.kiv",
            "KIV!05<body text=#000000><font link=#ff0000><a href=\"list.html\">&lt; back</a></font> "
            "<EX>a<EX>b</EX><font link=#ff0000><a href=\"list.html\">&lt; $[x]</a></font>");
  Show("list.html", "<A HREF=\"EX PICK=2 FILE=set.kiv WEITER=list.html\">go</A>");
  page.SetVariable("x", "all");
  ClickLink("EX PICK=2 FILE=set.kiv WEITER=list.html");
  EXPECT_EQ(page.XFile(), "list.html");
  ASSERT_EQ(LinkNames(), (std::vector<std::string>{"list.html", "list.html"}));
  for (const kiv::TXText& run : *page.layoutRuns) {
    if (run.kind != kiv::rkWord) continue;
    SCOPED_TRACE(run.text);
    if (run.text == "<" || run.text == "back" || run.text == "all") {
      EXPECT_NE(run.format->linkIndex, -1);
      EXPECT_EQ(run.format->color, kiv::RGBColor(255, 0, 0));
    }
  }
  form.Repaint();
  ClickLink("list.html");
  EXPECT_EQ(Shown(), "go");
  EXPECT_TRUE(messages.calls.empty());
}

TEST_F(SeriesTest, WhenEveryTaskWasShownLatelyTheOldestComesBack) {
  dir.Write("two.kiv", "KIV!09<EX>a<EX>b</EX>");
  page.exercisesLeft = -1;
  page.SetXFile("two.kiv");
  page.ShowExercise(-1);
  ASSERT_EQ(page.recentExercises.size(), 2u);
  for (int i = 0; i < 6; ++i) {
    const int oldest = page.recentExercises[page.recentExercises.size() - 2];
    page.ShowExercise(-1);
    EXPECT_EQ(page.recentExercises.back(), oldest);
  }
  EXPECT_NE(page.recentExercises.back(), page.recentExercises[page.recentExercises.size() - 2]);
  // The list of recent picks keeps at most 20.
  for (int i = 0; i < 30; ++i) page.ShowExercise(-1);
  EXPECT_EQ(page.recentExercises.size(), 20u);
}

TEST_F(SeriesTest, EmptySeriesAndDamagedHeader) {
  dir.Write("none.kiv", "KIV!03no tasks at all");
  dir.Write("bad.kiv", "KIW!03<EX>a</EX>");
  Show("start.html", "start");
  page.SetXFile("bad.kiv");
  page.SetXFile("none.kiv");
  EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Falsches Format (ID)", "Keine Aufgaben vorhanden!"}));
  EXPECT_EQ(Shown(), "start");
  messages.calls.clear();
  page.ExecuteLink("EX", page.ClientRect());
  EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Keine Aufgaben vorhanden!"}));
}

}  // namespace
