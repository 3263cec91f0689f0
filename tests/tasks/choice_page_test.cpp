// Multiple choice on a shown page: chosen by click and by digit key, with and without a
// reaction, inside and outside an exercise series, and two questions on one page.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "page/layout.h"
#include "tasks/drag_tags.h"
#include "tasks/feedback.h"
#include "tasks/multiple_choice.h"
#include "platform/keys.h"
#include "view/key_focus.h"
#include "view/interaction_test_support.h"

namespace {

using kiv::TChoiceFeedback;
using kiv::TChoiceQuestions;

constexpr char kCats[] = "COORDS=100,200,150,40 DIM=2,2 TXT=\"Katze|Hund|Maus\"";
constexpr kiv::TColor kMagenta = 0xFF00FF;

struct ChoicePage : kivtest::InteractionFixture {
  bool overlaySeen = false;
  ChoicePage() {
    kiv::RegisterDragTags();
    dir.Write("sound/right.mp3", "right");
    dir.Write("sound/wrong.mp3", "wrong");
  }
  const TChoiceQuestions& Questions() {
    const TChoiceQuestions* part = kiv::FindPart<TChoiceQuestions>(page);
    EXPECT_NE(part, nullptr);
    return *part;
  }
  std::vector<std::string> Answers(int question) { return Questions().Question(question).Answers(); }
  // The series of one task, shown as its first pick.
  void ShowSeries(const std::string& task) {
    dir.Write("set.kiv", "KIV!01<EX>" + task + "</EX>");
    page.exercisesLeft = -1;
    page.SetXFile("set.kiv");
    page.RenderPage();
  }
  // The choice link of an answer ("+" for the right one) of a question (1 = the first).
  std::string ChoiceLink(const std::string& rest, int question = 1) {
    const std::string command = "\xA7mchx" + (question > 1 ? std::to_string(question) : "") + rest;
    for (const std::string& name : LinkNames())
      if (name.rfind(command + "@", 0) == 0) return name;
    return "";
  }
  std::string ChoiceLinkOf(const std::string& answer, const std::string& right) {
    return ChoiceLink(answer == right ? "+" : "-[" + answer + "]");
  }
  // Answers that can be chosen by a click.
  int ChoiceLinks() {
    const std::vector<std::string> names = LinkNames();
    return static_cast<int>(std::count_if(names.begin(), names.end(),
                                          [](const std::string& n) {
                                            // Answers carry their number as a label; the digit keys' own links do not.
                                            return n.rfind("\xA7mchx", 0) == 0 && n.find('@') != std::string::npos;
                                          }));
  }
  // The laid-out run of a word, nullptr when none.
  const kiv::TXText* RunOf(const std::string& text) {
    for (const kiv::TXText& run : *page.layoutRuns)
      if (run.text == text) return &run;
    return nullptr;
  }
  // Chooses through the page as the learner would; the time the page was busy with it.
  std::uint32_t Choose(const std::string& link, bool byKey) {
    kiv::Timer probe;
    probe.SetInterval(500);
    probe.OnTimer = [&] {
      for (kiv::Control* c : page.Children()) overlaySeen = overlaySeen || c->name == "feedback";
    };
    const std::uint32_t start = kiv::EventLoop::Instance().Now();
    if (byKey) {
      const std::string digit = link.substr(link.rfind('@') + 1);
      page.SetFocus();
      form.InjectText(digit);
    } else {
      ClickLink(link);
    }
    return kiv::EventLoop::Instance().Now() - start;
  }
};

TEST_F(ChoicePage, ChoosingShowsTheAnswerAndTheFeedbackOrRaisesTheReaction) {
  struct Case {
    const char* name;
    bool series;
    const char* reaction;
    bool right;
    bool byKey;
  };
  const Case cases[] = {
      {"right in a series, clicked", true, "", true, false},
      {"wrong in a series, by key", true, "", false, true},
      {"right on a page, by key", false, "", true, true},
      {"wrong on a page, clicked", false, "", false, false},
      {"reaction, wrong, clicked", true, " REACTION=quiz", false, false},
      {"reaction, right, by key", false, " REACTION=quiz", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    commands.clear();
    overlaySeen = false;
    player.fileName.clear();
    const std::string task = std::string("Frage<MULTIPLE ") + kCats + c.reaction + ">";
    if (c.series)
      ShowSeries(task);
    else
      Show("q.html", task);
    const std::vector<std::string> order = Answers(0);
    ASSERT_EQ(order.size(), 3u);
    ASSERT_EQ(ChoiceLinks(), 3);
    const std::string wrong = order[0] == "Katze" ? order[1] : order[0];
    const std::string chosen = c.right ? "Katze" : wrong;
    const std::uint32_t busy = Choose(ChoiceLinkOf(chosen, "Katze"), c.byKey);

    if (*c.reaction) {
      const std::string first = c.right ? "quiz+" : "quiz-[" + wrong + "]";
      EXPECT_EQ(commands, std::vector<std::string>{first});
      EXPECT_EQ(busy, 0u);
      EXPECT_FALSE(overlaySeen);
      // Every further choice raises its command too: the same answer clicked again, and
      // another one by its key.
      const std::string other = c.right ? wrong : "Katze";
      ClickLink(ChoiceLinkOf(chosen, "Katze"));
      Choose(ChoiceLinkOf(other, "Katze"), true);
      EXPECT_EQ(commands, (std::vector<std::string>{first, first, other == "Katze" ? "quiz+" : "quiz-[" + other + "]"}));
      EXPECT_FALSE(overlaySeen);
      continue;
    }
    EXPECT_TRUE(commands.empty());
    // The feedback ran for its 1500 ms over the page, with the sound of its kind.
    EXPECT_TRUE(overlaySeen);
    EXPECT_GE(busy, 1500u);
    EXPECT_LT(busy, 1500u + 2 * kiv::TFeedbackAnimation::kFrameMs);
    EXPECT_EQ(player.fileName, dir.Folder() + (c.right ? "sound/right.mp3" : "sound/wrong.mp3"));
    EXPECT_FALSE(kiv::InteractionOf(page).blocked);
    // The same task again: the answers in their cells as before, none a link any more, the
    // right one underlined with the magenta marks running to its cell.
    EXPECT_EQ((*page.layoutRuns)[0].text, "Frage");
    EXPECT_EQ(Answers(0), order);
    EXPECT_EQ(ChoiceLinks(), 0);
    for (int i = 0; i < 3; ++i) {
      const kiv::TXText* run = RunOf(order[static_cast<std::size_t>(i)]);
      ASSERT_NE(run, nullptr) << order[static_cast<std::size_t>(i)];
      const int cellX = 100 + (i / 2) * 150, cellY = 200 + (i % 2) * 40;
      EXPECT_GE(run->x, cellX);
      EXPECT_LT(run->x, cellX + 150);
      EXPECT_GE(run->baseline, cellY);
      EXPECT_LE(run->baseline, cellY + 40);
      EXPECT_EQ((run->format->style & kiv::fsUnderline) != 0, order[static_cast<std::size_t>(i)] == "Katze");
    }
    const int right = static_cast<int>(std::find(order.begin(), order.end(), "Katze") - order.begin());
    const int markX = 100 + (right / 2) * 150, markY = 200 + (right % 2) * 40 + 20;
    EXPECT_EQ(page.Buffer().Pixel(markX, 201), kMagenta);
    EXPECT_EQ(page.Buffer().Pixel(markX + 150, markY), kMagenta);
    if (c.series) {
      EXPECT_EQ(page.aliases->Get("#next", "-"), "");
      EXPECT_TRUE(page.ShowsExercise());
    }
    // A second choice finds no link and no key.
    overlaySeen = false;
    EXPECT_EQ(Choose("@1", true), 0u);
    EXPECT_FALSE(overlaySeen);
  }
}

// Without a reaction the feedback plays over the question still shown; after it the page
// in the answered view is shown as a loaded page is, with its after-load steps.
TEST_F(ChoicePage, TheFeedbackComesFirstAndTheAnsweredViewAfterIt) {
  struct Case {
    const char* name;
    bool series;
    bool right;
    bool byKey;
  };
  const Case cases[] = {
      {"right in a series, clicked", true, true, false},
      {"wrong in a series, by key", true, false, true},
      {"wrong on a page, clicked", false, false, false},
  };
  std::vector<std::string> events;
  page.OnFileChange = [&] { events.push_back("file change"); };
  page.OnTitleChange = [&](const std::string&) { events.push_back("render"); };
  page.OnCommand = [&](const std::string& c) { events.push_back("command " + c); };
  // Samples the screen while the page is busy: the overlay, and the page under it.
  kiv::Timer probe;
  probe.SetInterval(100);
  probe.OnTimer = [&] {
    for (kiv::Control* child : page.Children()) {
      if (child->name != "feedback") continue;
      const kiv::Bitmap& buffer = page.Buffer();
      bool marked = false;
      for (int y = 0; y < buffer.Height() && !marked; ++y)
        for (int x = 0; x < buffer.Width() && !marked; ++x) marked = buffer.Pixel(x, y) == kMagenta;
      const std::string seen = marked ? "feedback over the answered view" : "feedback over the question";
      if (events.empty() || events.back() != seen) events.push_back(seen);
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string task = std::string("<BODY ONSHOW=\"shown\">Frage<MULTIPLE ") + kCats + ">";
    if (c.series)
      ShowSeries(task);
    else
      Show("q.html", task);
    const std::vector<std::string> order = Answers(0);
    ASSERT_EQ(order.size(), 3u);
    const std::string wrong = order[0] == "Katze" ? order[1] : order[0];
    events.clear();
    Choose(ChoiceLinkOf(c.right ? "Katze" : wrong, "Katze"), c.byKey);
    EXPECT_EQ(events, (std::vector<std::string>{"feedback over the question", "file change", "render", "command shown"}));
    EXPECT_EQ(player.fileName, dir.Folder() + (c.right ? "sound/right.mp3" : "sound/wrong.mp3"));
    EXPECT_EQ(ChoiceLinks(), 0);
    EXPECT_TRUE(page.InputEnabled());
  }
}

TEST_F(ChoicePage, TwoQuestionsOnOnePageKeepTheirOwnAnswers) {
  Show("q.html", std::string("Tiere<MULTIPLE ") + kCats + "> Farben<MULTIPLE COORDS=100,400,150,40 DIM=1,2 TXT=\"rot|blau\">");
  ASSERT_EQ(Questions().Count(), 2);
  const std::vector<std::string> animals = Answers(0), colours = Answers(1);
  EXPECT_EQ(ChoiceLinks(), 5);
  EXPECT_NE(ChoiceLink("+", 2), "");

  // The second question chosen: it shows its answer; the first stays open as it was.
  const std::string blue = ChoiceLink("-[blau]", 2);
  ASSERT_NE(blue, "");
  Choose(blue, false);
  EXPECT_EQ(player.fileName, dir.Folder() + "sound/wrong.mp3");
  EXPECT_TRUE(Questions().Question(1).Answered());
  EXPECT_FALSE(Questions().Question(0).Answered());
  EXPECT_EQ(Answers(0), animals);
  EXPECT_EQ(Answers(1), colours);
  EXPECT_EQ(ChoiceLinks(), 3);
  EXPECT_EQ(ChoiceLink("+", 2), "");

  // Then the first, with its own right answer.
  Choose(ChoiceLink("+"), false);
  EXPECT_EQ(player.fileName, dir.Folder() + "sound/right.mp3");
  EXPECT_TRUE(Questions().Question(0).Answered());
  EXPECT_EQ(ChoiceLinks(), 0);
  EXPECT_EQ(Answers(0), animals);
  EXPECT_EQ(Answers(1), colours);
  ASSERT_NE(RunOf("rot"), nullptr);
  EXPECT_NE(RunOf("rot")->format->style & kiv::fsUnderline, 0);
  ASSERT_NE(RunOf("Katze"), nullptr);
  EXPECT_NE(RunOf("Katze")->format->style & kiv::fsUnderline, 0);
}

// A question far down a long page: answering it shows the page again where the learner was.
TEST_F(ChoicePage, AnsweringKeepsTheScrollPosition) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "Zeile " + std::to_string(i) + "<br>";
  Show("q.html", text + "Tiere<MULTIPLE COORDS=100,2000,150,40 DIM=2,2 TXT=\"Katze|Hund|Maus\">");
  page.SetScrollPosition(1700);
  const int scrolled = page.scrollOffset;
  ASSERT_GT(scrolled, 0);
  Choose(ChoiceLink("+"), false);
  EXPECT_TRUE(Questions().Question(0).Answered());
  EXPECT_EQ(page.scrollOffset, scrolled);
}

TEST_F(ChoicePage, DigitKeysAnswerTheCurrentQuestion) {
  const std::string animals = std::string("Tiere<MULTIPLE ") + kCats, colours = "<MULTIPLE COORDS=100,400,150,40 DIM=1,2 TXT=\"rot|blau\"";
  // The digit of an answer of a question (0 = the first).
  auto digit = [&](int question, const std::string& answer) {
    const std::vector<std::string> order = Answers(question);
    return std::to_string(std::find(order.begin(), order.end(), answer) - order.begin() + 1);
  };
  auto press = [&](const std::string& key) {
    page.SetFocus();
    form.InjectText(key);
  };
  auto ringOnQuestion = [&](int number) {
    const std::string mark = "\xA7mchx" + std::to_string(number);
    for (int tab = 0; tab < 8; ++tab) {
      kiv::FocusKey(page, kiv::VK_TAB, 0);
      const int i = kiv::FocusedStop(page);
      if (i < 0) continue;
      const kiv::TFocusStop stop = kiv::FocusStops(page)[static_cast<std::size_t>(i)];
      if (stop.linkRect >= 0 && page.linkRects->Name((*page.linkRects)[stop.linkRect].nameIndex).rfind(mark, 0) == 0)
        return true;
    }
    return false;
  };

  // Nothing focused: the first open question, then, once it is answered, the next.
  Show("q.html", animals + "> Farben" + colours + ">");
  press(digit(0, "Katze"));
  EXPECT_TRUE(Questions().Question(0).Answered());
  EXPECT_FALSE(Questions().Question(1).Answered());
  EXPECT_EQ(player.fileName, dir.Folder() + "sound/right.mp3");
  press(digit(1, "blau"));
  EXPECT_TRUE(Questions().Question(1).Answered());
  EXPECT_EQ(player.fileName, dir.Folder() + "sound/wrong.mp3");

  // The keyboard ring on the second question: the digits are its own.
  Show("q2.html", animals + "> Farben" + colours + ">");
  ASSERT_TRUE(ringOnQuestion(2));
  // A digit beyond the current question's answers chooses nothing.
  press("3");
  EXPECT_FALSE(Questions().Question(0).Answered());
  EXPECT_FALSE(Questions().Question(1).Answered());
  press(digit(1, "rot"));
  EXPECT_TRUE(Questions().Question(1).Answered());
  EXPECT_FALSE(Questions().Question(0).Answered());
  EXPECT_EQ(player.fileName, dir.Folder() + "sound/right.mp3");

  // With reactions a question stays open after its command went out: every digit raises
  // the first question's reaction again, until the ring takes the digits to the second.
  commands.clear();
  Show("q3.html", animals + " REACTION=tier>" + colours + " REACTION=farbe>");
  press(digit(0, "Hund"));
  press(digit(0, "Katze"));
  ASSERT_TRUE(ringOnQuestion(2));
  press(digit(1, "rot"));
  press("3");
  EXPECT_EQ(commands, (std::vector<std::string>{"tier-[Hund]", "tier+", "farbe+"}));
}

TEST_F(ChoicePage, CheckBoxLinesOfABoxStartAlike) {
  // The blank after "Erst" is still pending when the next box begins; it belongs to no line
  // of the new box, not even behind its first check box.
  Show("c.html",
       "<BOX COORDS=0,0,400,30>Erst\n<BOX COORDS=0,100,400,80>\n<CHECKBOX COORDS=14,8 NAME=\"a\">Eins<BR>\n"
       "<CHECKBOX COORDS=14,8 NAME=\"b\">Zwei");
  const kiv::TXText* one = RunOf("Eins");
  const kiv::TXText* two = RunOf("Zwei");
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(one->x, two->x);
  for (const kiv::TXText& run : *page.layoutRuns) EXPECT_NE(run.kind, kiv::rkBlank) << "blank at x " << run.x;
}

TEST_F(ChoicePage, APageAfterASeriesIsShownAgainItselfNotTheSeriesTask) {
  ShowSeries("Serienaufgabe");
  Show("q.html", std::string("Frage<MULTIPLE ") + kCats + ">");
  EXPECT_FALSE(page.ShowsExercise());
  Choose(ChoiceLink("+"), false);
  EXPECT_EQ((*page.layoutRuns)[0].text, "Frage");
  EXPECT_EQ(ChoiceLinks(), 0);
  // The next pick of the series opens its question again.
  ShowSeries(std::string("Frage<MULTIPLE ") + kCats + ">");
  EXPECT_EQ(ChoiceLinks(), 3);
}

TEST_F(ChoicePage, ReactionsOfTwoQuestionsStaySeparate) {
  Show("q.html", std::string("<MULTIPLE ") + kCats + " REACTION=tier><MULTIPLE COORDS=100,400,150,40 TXT=\"rot\" REACTION=farbe>");
  Choose(ChoiceLink("+", 2), false);
  Choose(ChoiceLink("-[Hund]"), false);
  EXPECT_EQ(commands, (std::vector<std::string>{"farbe+", "tier-[Hund]"}));
}

}  // namespace
