// A review round through the window's commands, as the answer field raises them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "app/app_test_support.h"
#include "app/command_dispatcher.h"
#include "app/main_window.h"
#include "app/review_round.h"
#include <algorithm>
#include "app/sprache.h"
#include "games/objectbase.h"
#include "learn/learner_session.h"
#include "platform/event_loop.h"
#include "platform/image_io.h"
#include <fstream>
#include "platform/inflate.h"
#include "platform/keys.h"
#include "tasks/typing_tags.h"
#include "view/xpage.h"

namespace kiv {
namespace {

using testing::BoxRecorder;
using testing::TempProgram;

std::string Entries(const std::vector<std::string>& entries) {
  std::string data;
  for (const std::string& e : entries) data += e + '\0';
  return data;
}

struct ReviewWorld {
  TempProgram prog;
  BoxRecorder boxes;
  std::unique_ptr<App> app;
  std::unique_ptr<TFX> fx;

  explicit ReviewWorld(int objects) {
    RegisterTypingTags();
    for (const char* page : {"name", "menu"})
      prog.Write(std::string("hkiv/") + page + ".htx", DeflateZlib(std::string("<title>") + page + "</title>x\r\n"));
    prog.Write("interface/english.txt",
               "rev_title=Review\nrev_done=Done\nrev_right=Right:\nrev_almost=Almost:\nrev_wrong=Wrong:\n"
               "rev_next=Next:\nrev_none=Nothing\nrev_type=Type\nmenu=Menu\nrev_hear=Hear\nrev_pick=Pick\n");
    std::vector<std::string> entries;
    std::string words;
    for (int i = 0; i < objects; ++i) {
      std::string id = "o" + std::to_string(i);
      entries.insert(entries.end(), {"ID=" + id, "IM=p" + std::to_string(i) + ".jpg", "IC=s.bmp", "CL=k"});
      words += id + "=word" + std::to_string(i) + "\r\n";
    }
    prog.Write("kiv.626", DeflateZlib(Entries(entries)));
    // A picture of its own colour for each word, so that the shots show where pictures go.
    for (int i = 0; i < objects; ++i)
      prog.Write("hkiv/img/p" + std::to_string(i) + ".jpg",
                 EncodeBmp(Bitmap(240, 160, RGBColor(40 + 15 * i % 200, 200 - 9 * i % 180, 90 + 13 * i % 160))));
    prog.Write("obj/Spanish.txt", words);
    prog.MakeDir("obj/Spanish/voc");
    app = prog.MakeApp();
    ReadCommandLine(*app, {"i=english", "l=Spanish", "n=Ann"});
    ReadSettings(*app);
    app->sprache = std::make_unique<TSprache>(*app, app->settings.interfaceLanguage);
    fx = std::make_unique<TFX>(*app);
    EventLoop::Instance().ProcessMessages();
  }
  // The window as shown, for looking at.
  void Shot(const std::string& name) {
    fx->Repaint();
    std::ofstream(std::string(KIV_BINARY_DIR) + "/" + name, std::ios::binary) << EncodePng(fx->Frame());
  }
  // The words of the page as laid out, one blank between runs.
  std::string PageText() {
    std::string text;
    if (!fx->XP().layoutRuns) return text;
    for (const TXText& run : *fx->XP().layoutRuns) text += run.text.str();
    return text;
  }
};

TEST(Review, ARoundAsksNewWordsUpToTheDayLimitThenSums) {
  ReviewWorld w(14);
  w.fx->XPCommand("review");
  ASSERT_NE(w.fx->Learner().Memory(), nullptr);
  // One wrong, one almost right, the rest right: ten new words a day. The three ways of
  // asking take turns: typed, heard and a picture picked, seen and a word picked.
  const char* pages[] = {"Type", "Hear", "Pick"};
  for (int i = 0; i < 10; ++i) {
    const TReviewRound* round = w.fx->Dispatcher().Review();
    ASSERT_NE(round, nullptr);
    EXPECT_NE(w.PageText().find(pages[i % 3]), std::string::npos) << i << " " << w.PageText();
    if (i < 3) w.Shot("review_question" + std::to_string(i) + ".png");
    const std::string id = w.app->objectbase->Object(round->Current()).ID;
    if (round->Mode() == TReviewMode::Type) {
      w.fx->XPCommand(i == 0 ? "rev-" : i == 3 ? "rev#2+" : "rev#1+");
    } else {
      EXPECT_EQ(round->Choices().size(), 4u);
      EXPECT_NE(std::find(round->Choices().begin(), round->Choices().end(), round->Current()), round->Choices().end());
      w.fx->XPCommand("revpick=" + id);
    }
  }
  const std::string summary = w.PageText();
  EXPECT_NE(summary.find("Done"), std::string::npos) << summary;
  EXPECT_NE(summary.find("Right: 8"), std::string::npos) << summary;
  EXPECT_NE(summary.find("Almost: 1"), std::string::npos) << summary;
  EXPECT_NE(summary.find("Wrong: 1"), std::string::npos) << summary;
  EXPECT_NE(summary.find("Next: "), std::string::npos) << summary;
  w.Shot("review_summary.png");
  // The day's new words are used up: a second round has nothing to ask.
  w.fx->XPCommand("review");
  EXPECT_NE(w.PageText().find("Nothing"), std::string::npos) << w.PageText();
}

// By keyboard only: the answer field has the keys from the start, Return judges the answer.
TEST(Review, TheAnswerFieldByKeyboardGradesTheAnswer) {
  struct Case {
    const char* typed;
    int right, wrong;
  };
  for (const Case& c : {Case{"word0", 1, 0}, Case{"", 0, 1}}) {
    SCOPED_TRACE(c.typed);
    ReviewWorld w(1);
    w.fx->XPCommand("review");
    TLearnerMemory& memory = *w.fx->Learner().Memory();
    w.fx->InjectText(c.typed);
    w.fx->InjectKeyDown(VK_RETURN);
    w.fx->InjectKeyUp(VK_RETURN);
    EventLoop::Instance().ProcessMessages();
    TItemState state = memory.State(*memory.Find(TItemKind::Word, "o0"));
    EXPECT_EQ(state.right, c.right);
    EXPECT_EQ(state.wrong, c.wrong);
    EXPECT_NE(w.PageText().find("Done"), std::string::npos) << w.PageText();
  }
}

}  // namespace
}  // namespace kiv
