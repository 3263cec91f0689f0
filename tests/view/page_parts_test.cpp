// Page parts: kept sorted by kind, asked at the fixed steps of the render pass and of the
// page's messages, made by tag handlers that higher layers register, and destroyed when
// the page is cleared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page/tags.h"
#include "platform/event_loop.h"
#include "view/interaction_test_support.h"

namespace {

using kiv::TPartKind;

// Writes every step it is asked into a shared log.
template <TPartKind kKind>
struct LoggingPart : kiv::TPagePart {
  std::vector<std::string>* log = nullptr;
  bool* destroyed = nullptr;
  ~LoggingPart() override {
    if (destroyed) *destroyed = true;
  }
  TPartKind Kind() const override { return kKind; }
  std::string Name() const { return std::to_string(static_cast<int>(kKind)); }
  void Add(const std::string& step) const {
    if (log) log->push_back(Name() + ":" + step);
  }
  void AfterLayout(kiv::TXPage&) override { Add("layout"); }
  void PaintBackground(kiv::TXPage&, kiv::Bitmap&) override { Add("background"); }
  void PaintIntoBuffer(kiv::TXPage&, kiv::Canvas&) override { Add("buffer"); }
  void ShowOverBand(kiv::TXPage&) override { Add("band"); }
  bool HandleMessage(kiv::TXPage&, int, std::intptr_t parameter) override {
    Add("message " + std::to_string(parameter));
    return parameter == 77;
  }
  int OpenTasks() const override { return 2; }
};

using Buttons = LoggingPart<TPartKind::Buttons>;
using Lomo = LoggingPart<TPartKind::LomoBox>;
using Typing = LoggingPart<TPartKind::TypingTasks>;

struct PageParts : kivtest::InteractionFixture {
  std::vector<std::string> log;
  template <class T>
  T& Make() {
    T& part = kiv::PartOf<T>(page);
    part.log = &log;
    return part;
  }
};

TEST_F(PageParts, KeptInKindOrderMadeOnceAskedInRenderOrder) {
  Show("start.html", "Start");
  Buttons& buttons = Make<Buttons>();
  Make<Typing>();
  Make<Lomo>();
  EXPECT_EQ(&kiv::PartOf<Buttons>(page), &buttons);  // found, not made again
  ASSERT_EQ(page.parts.size(), 3u);
  EXPECT_EQ(page.parts[0]->Kind(), TPartKind::LomoBox);
  EXPECT_EQ(page.parts[2]->Kind(), TPartKind::Buttons);
  EXPECT_EQ(page.OpenTasks(), 6);

  std::string text = "Neu";
  kiv::TPageDocument::EnsurePageEnding(text);
  page.ShowPageText(text);  // keeps the parts: a page shown into the current one
  page.RenderPage();
  const std::string lomo = std::to_string(static_cast<int>(TPartKind::LomoBox));
  const std::string typing = std::to_string(static_cast<int>(TPartKind::TypingTasks));
  const std::string button = std::to_string(static_cast<int>(TPartKind::Buttons));
  EXPECT_EQ(log, (std::vector<std::string>{
                     lomo + ":layout", typing + ":layout", button + ":layout",
                     lomo + ":background", typing + ":background", button + ":background",
                     lomo + ":buffer", typing + ":buffer", button + ":buffer",
                     lomo + ":band", typing + ":band", button + ":band"}));
}

TEST_F(PageParts, FieldReactionGoesToTheFirstPartThatTakesIt) {
  Make<Typing>();
  Make<Buttons>();
  page.PostMessage(kiv::kMsgFieldReaction, 77);
  page.PostMessage(0x0401, 5);  // other messages are not the parts'
  kiv::EventLoop::Instance().ProcessMessages();
  const std::string typing = std::to_string(static_cast<int>(TPartKind::TypingTasks));
  EXPECT_EQ(log, std::vector<std::string>{typing + ":message 77"});
}

TEST_F(PageParts, ClearingThePageDestroysItsParts) {
  bool destroyed = false;
  Make<Buttons>().destroyed = &destroyed;
  page.ClearPage();
  EXPECT_TRUE(destroyed);
  EXPECT_TRUE(page.parts.empty());
}

// A task tag as tasks/ registers one: the handler reaches the page control and makes its
// part there.
struct CountedButtons : kiv::TPagePart {
  int tags = 0;
  TPartKind Kind() const override { return TPartKind::Buttons; }
};

void TagCountedButton(kiv::TTagContext& ctx) { ++kiv::PartOf<CountedButtons>(kiv::PageOf(ctx)).tags; }

TEST_F(PageParts, ARegisteredTagHandlerMakesItsPart) {
  ASSERT_TRUE(kiv::RegisterTag("BUTTON", TagCountedButton));
  EXPECT_FALSE(kiv::RegisterTag("NOSUCHTAG", TagCountedButton));
  Show("start.html", "<BUTTON NAME=eins> text <BUTTON>");
  kiv::RegisterTag("BUTTON", kiv::TagNotBuilt);
  CountedButtons* buttons = kiv::FindPart<CountedButtons>(page);
  ASSERT_NE(buttons, nullptr);
  EXPECT_EQ(buttons->tags, 2);
  // Not built, the tag leaves nothing.
  Show("start.html", "<BUTTON NAME=eins> text");
  EXPECT_EQ(kiv::FindPart<CountedButtons>(page), nullptr);
}

}  // namespace
