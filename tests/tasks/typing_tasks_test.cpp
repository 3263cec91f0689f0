// Answer fields on a page: the EDIT, GAP and INPUT tags, reactions through the posted
// message, the solved check, and the BUTTON tag.
#include <gtest/gtest.h>

#include "page/layout.h"
#include "page/parser.h"
#include "tasks/button_list.h"
#include "tasks/entry_field.h"
#include "tasks/evaluation.h"
#include "tasks/typing_tags.h"
#include "tasks/typing_tasks.h"
#include "view/hint_window.h"
#include "view/interaction_test_support.h"
#include "view/key_focus.h"

namespace {

using kiv::VK_RETURN;

// A sentence still to be built: one open task of another kind.
struct OpenSentence : kiv::TPagePart {
  kiv::TPartKind Kind() const override { return kiv::TPartKind::SentenceTasks; }
  int OpenTasks() const override { return 1; }
};

struct TasksPage : kivtest::InteractionFixture {
  kiv::tTippAufgabenListe* tasks;
  int solved = 0;
  bool react = false;

  TasksPage() {
    tasks = &kiv::PartOf<kiv::tTippAufgabenListe>(page);
    page.OnSolved = [this](bool& doReact) {
      ++solved;
      doReact = react;
    };
    form.Show();
  }
  // Runs a tag handler on the attribute text as the scan would.
  template <class Handler, class Part>
  auto RunTag(const std::string& attributes, Handler handler, Part& part) {
    kiv::TParser parser(attributes);
    kiv::tHTML_format format;
    const std::string tagName = "TAG";
    kiv::TTagContext ctx{page, parser, format, tagName, 0, {}};
    return handler(ctx, part);
  }
  kiv::THintWindow* Hint() { return dynamic_cast<kiv::THintWindow*>(page.hintWindow.get()); }
  void Answer(kiv::TXRichEdit& field, const std::string& text) {
    field.SetFocus();
    form.InjectText(text);
    form.InjectKeyDown(VK_RETURN);
    kiv::EventLoop::Instance().ProcessMessages();
  }
};

TEST_F(TasksPage, EditTagReadsItsAttributes) {
  page.SetVariable("wort", "Haus");
  RunTag(" COORDS=10,20,100,30 LSG=\"$wort\" HELP=\"*\" TIP=\"Tipp\" REACTION=\"lab\" NOBORDER INIT=\"H\"",
         kiv::EditTag, *tasks);
  ASSERT_EQ(tasks->Count(), 1);
  kiv::TXRichEdit& f = tasks->Field(0);
  EXPECT_EQ(f.Bounds(), kiv::MakeRect(10, 20, 100, 30));
  EXPECT_EQ(f.Lsg(), (std::vector<std::string>{"Haus"}));
  EXPECT_EQ(f.Hilfe(), "H__s");
  EXPECT_EQ(f.hint, "Tipp");
  EXPECT_EQ(f.Command, "lab");
  EXPECT_FALSE(f.Border());
  EXPECT_EQ(f.Text(), "H");
  EXPECT_TRUE(f.Centered());
  EXPECT_FALSE(f.Visible());
  // 30 pixels is less than twice the text height: the margin centres the text.
  EXPECT_GT(f.Margin(), 2);

  RunTag(" LSG=\"a;b c\"", kiv::EditTag, *tasks);
  EXPECT_EQ(tasks->Field(1).Lsg(), (std::vector<std::string>{"a", "c"}));
  // Without LSG the field has no solution: it can only be given up.
  RunTag(" COORDS=1,1,50,200", kiv::EditTag, *tasks);
  EXPECT_TRUE(tasks->Field(2).Lsg().empty());
  EXPECT_EQ(tasks->Field(2).Margin(), 2);
}

// A dictation field starts with the sentence's end punctuation: the learner writes the
// sentence as heard, with or without that ending.
struct DictationCase {
  const char* solution;
  const char* init;
  const char* typed;
};

TEST_F(TasksPage, DictationFieldsTakeTheSentenceAsHeard) {
  const std::vector<DictationCase> cases = {
      {"Bis morgen!", "!", "Bis morgen"},
      {"Bis morgen!", "!", "Bis morgen!"},
      {"Wie geht's ?", " ?", "Wie geht's"},
      {"Wie geht's ?", " ?", "Wie geht's ?"},
      {"Es war einmal...", "...", "Es war einmal."},
      // A full stop inside the sentence first steps over the preset, then goes back.
      {"Ja. Bis dann...", "...", "Ja. Bis dann"},
  };
  for (const DictationCase& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " | " + c.init);
    const int i = tasks->Count();
    // As the lab page writes it: the preset comes from a variable.
    page.SetVariable("init", c.init);
    RunTag(std::string(" COORDS=10,20,300,30 LSG=\"") + c.solution + "\" INIT=\"$init\"", kiv::EditTag, *tasks);
    kiv::TXRichEdit& f = tasks->Field(i);
    EXPECT_EQ(f.Text(), c.init);
    EXPECT_EQ(f.CaretPos(), 0);
    f.SetVisible(true);
    Answer(f, c.typed);
    EXPECT_FALSE(f.Visible()) << f.Text();
    EXPECT_EQ(f.Attempts(), 1);
  }
}

TEST_F(TasksPage, ReactionsThroughThePostedMessage) {
  dir.Write("next.htx", kiv::DeflateZlib("Weiter"));
  struct Case {
    std::string command, answer;
    int wrongFirst;
    std::string command_raised, page_loaded;
  };
  const Case cases[] = {
      {"lab", "Haus", 0, "lab#1+", ""},
      {"lab", "Haus", 2, "lab#3+", ""},
      {"lab", "", 0, "lab-", ""},
      {"", "", 0, "-", ""},
      {"next.htx", "Haus", 0, "", "next.htx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command + "/" + c.answer);
    commands.clear();
    page.SetXFile("");
    // Clearing the page dropped its parts.
    tasks = &kiv::PartOf<kiv::tTippAufgabenListe>(page);
    const int i = tasks->Add(page, false);
    kiv::TXRichEdit& f = tasks->Field(i);
    f.SetVisible(true);
    f.SetLsg({"Haus"});
    f.Command = c.command;
    for (int k = 0; k < c.wrongFirst; ++k) Answer(f, "Katze");
    Answer(f, c.answer);
    if (!c.command_raised.empty()) {
      EXPECT_EQ(commands, (std::vector<std::string>{c.command_raised}));
    }
    if (!c.page_loaded.empty()) {
      EXPECT_EQ(page.XFile(), c.page_loaded);
    }
    EXPECT_EQ(solved, 0);
  }
}

TEST_F(TasksPage, SolvedCheckWaitsForEveryOpenTask) {
  for (int i = 0; i < 2; ++i) {
    tasks->Add(page, false);
    tasks->Field(i).SetLsg({"Haus"});
    tasks->Field(i).SetVisible(true);
  }
  EXPECT_EQ(kiv::OpenTasks(page.parts), 2);
  Answer(tasks->Field(0), "Haus");
  EXPECT_EQ(solved, 0);
  Answer(tasks->Field(1), "Haus");
  EXPECT_EQ(solved, 1);  // the owner said no feedback

  // A field solved while a sentence is still open shows nothing.
  page.AddPart(std::make_unique<OpenSentence>());
  const int i = tasks->Add(page, false);
  tasks->Field(i).SetLsg({"x"});
  tasks->Field(i).SetVisible(true);
  Answer(tasks->Field(i), "x");
  EXPECT_EQ(solved, 1);
}

// A page with answer fields shown before its window appears (the start page, a page named on the
// command line): once the window shows, typing goes to the first field without a click.
TEST(AnswerFieldFocus, FirstFieldTakesTheKeysWhenTheWindowAppears) {
  struct Hidden : kivtest::InteractionFixture {
    void TestBody() override {}
  } fx;
  kiv::RegisterTypingTags();
  ASSERT_FALSE(fx.form.Shown());
  fx.page.SetFocus();
  fx.Show("first.html", "<EDIT COORDS=10,20,100,30 LSG=\"a\"> <EDIT COORDS=10,60,100,30 LSG=\"b\">");
  auto& tasks = kiv::PartOf<kiv::tTippAufgabenListe>(fx.page);
  ASSERT_EQ(tasks.Count(), 2);
  fx.form.Show();
  EXPECT_TRUE(tasks.Field(0).Focused());
  fx.form.InjectText("x");
  EXPECT_EQ(tasks.Field(0).Text(), "x");
}

TEST_F(TasksPage, AnAnsweredFieldHandsTheKeysAndTheRingToTheNextOpenField) {
  kiv::RegisterTypingTags();
  Show("fields.html", "<EDIT COORDS=10,20,100,30 LSG=\"a\"><EDIT COORDS=10,60,100,30 LSG=\"b\">"
                      "<EDIT COORDS=10,100,100,30 LSG=\"c\">");
  tasks = &kiv::PartOf<kiv::tTippAufgabenListe>(page);
  ASSERT_EQ(tasks->Count(), 3);
  auto ringField = [this]() -> const kiv::Control* {
    const int i = kiv::FocusedStop(page);
    return i < 0 ? nullptr : kiv::FocusStops(page)[static_cast<std::size_t>(i)].control;
  };
  auto type = [this](const std::string& text) {
    form.InjectText(text);
    form.InjectKeyDown(VK_RETURN);
    kiv::EventLoop::Instance().ProcessMessages();
  };
  struct Step {
    const char* title;
    int tabs;          // Tab presses before typing: the ring comes along
    const char* text;  // "" gives up
    int keys;          // the field with the keys afterwards, -1 for none
    int ring;          // the field with the ring, -1 for none
  };
  const Step steps[] = {
      {"the keys go on without a ring", 0, "a", 1, -1},
      {"the ring goes along, after the last field to the first open one", 1, "c", 1, 1},
      {"given up, nothing is left open", 0, "", -1, -1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.title);
    for (int i = 0; i < s.tabs; ++i) kiv::FocusKey(page, kiv::VK_TAB, 0);
    type(s.text);
    for (int i = 0; i < tasks->Count(); ++i) {
      EXPECT_EQ(tasks->Field(i).Focused(), i == s.keys) << i;
      if (i == s.ring) {
        EXPECT_EQ(ringField(), &tasks->Field(i));
      }
    }
    if (s.ring < 0) {
      EXPECT_EQ(ringField(), nullptr);
    }
  }
}

TEST_F(TasksPage, GapFieldsLieOverTheirWordsAndShowThemWhenSolved) {
  page.gapColor = kiv::RGBColor(255, 0, 0);
  kiv::RegisterTypingTags();
  Show("gap.html", "Das <A GAP LSG=\"Haus; Heim\" HELP=\"*\" TIP=\"t\" REACTION=\"\">Haus</A> ist alt.");
  tasks = &kiv::PartOf<kiv::tTippAufgabenListe>(page);  // the new page made its own
  ASSERT_EQ(tasks->Count(), 1);
  kiv::TXRichEdit& f = tasks->Field(0);
  EXPECT_EQ(f.Lsg(), (std::vector<std::string>{"Haus", "Heim"}));
  EXPECT_EQ(f.Hilfe(), "H__s");
  EXPECT_EQ(f.hint, "t");
  EXPECT_EQ(f.Margin(), 0);
  EXPECT_TRUE(f.Visible());
  EXPECT_TRUE(f.Focused());
  EXPECT_TRUE(page.focusGiven);
  // The page handing its focus on gives it to the first field.
  page.SetFocus();
  EXPECT_TRUE(tasks->TakeFocus(page));
  EXPECT_TRUE(f.Focused());
  EXPECT_FALSE(tasks->GapPicture(0).Empty());
  // F2's help, then the missing letters.
  form.InjectKeyDown(kiv::VK_F1 + 1);
  form.InjectText("au");
  EXPECT_EQ(f.Text(), "Haus");
  const kiv::Rect r = f.Bounds();
  form.InjectKeyDown(VK_RETURN);
  kiv::EventLoop::Instance().ProcessMessages();
  EXPECT_FALSE(f.Visible());
  EXPECT_EQ(solved, 1);
  // The word's picture (in the gap colour) is in the buffer now.
  bool red = false;
  for (int y = r.top; y < r.bottom && !red; ++y)
    for (int x = r.left; x < r.right && !red; ++x) red = page.Buffer().Pixel(x, y) == page.gapColor;
  EXPECT_TRUE(red);
}

TEST_F(TasksPage, GapWithoutLsgTakesItsWords) {
  kiv::RegisterTypingTags();
  Show("gap.html", "<A GAP TIP=\"x\">zwei W\xF6rter</A>");
  tasks = &kiv::PartOf<kiv::tTippAufgabenListe>(page);
  ASSERT_EQ(tasks->Count(), 1);
  tasks->AfterLayout(page);
  EXPECT_EQ(tasks->Field(0).Lsg(), (std::vector<std::string>{"zwei W\xF6rter"}));
  EXPECT_EQ(tasks->Field(0).hint, "x");
}

TEST_F(TasksPage, InputFieldAttributes) {
  kiv::TEntryFieldPart& entry = kiv::PartOf<kiv::TEntryFieldPart>(page);
  page.SetVariable("user", "Gast");
  RunTag(" COORDS=10,10,200,99 NAME=\"user\" UPPER MAXL=5", kiv::InputTag, entry);
  kiv::TEntryField& f = *entry.Field();
  EXPECT_EQ(f.Text(), "Gast");  // no VALUE: the variable's value
  EXPECT_LT(f.Height(), 99);
  EXPECT_FALSE(f.Visible());
  entry.ShowOverBand(page);
  EXPECT_TRUE(f.Focused());
  f.SelectAll();
  form.InjectText("annabella");
  EXPECT_EQ(f.Text(), "ANNAB");
  EXPECT_EQ(page.GetVariable("user"), "ANNAB");
  // Return posts the reaction: the page raises the variable's name as its command.
  form.InjectKeyDown(VK_RETURN);
  kiv::EventLoop::Instance().ProcessMessages();
  EXPECT_EQ(commands, (std::vector<std::string>{"user"}));
  EXPECT_EQ(f.Text(), "ANNAB");

  struct Case {
    std::string attributes;
    int maxLength;
  };
  for (const Case& c : {Case{" NAME=\"a\" MAXL=0", 0}, Case{" NAME=\"a\" MAXL=900", 200},
                        Case{" NAME=\"a\" MAXL=abc", 0}, Case{" NAME=\"a\" MAXL=-3", 0}}) {
    RunTag(c.attributes, kiv::InputTag, entry);
    EXPECT_EQ(entry.Field()->maxLength, c.maxLength) << c.attributes;
  }
  RunTag(" NAME=\"pw\" VALUE=\"geheim\" PASSWORD LOWER", kiv::InputTag, entry);
  EXPECT_EQ(page.GetVariable("pw"), "geheim");
  EXPECT_EQ(entry.Field()->passwordChar, '*');
  entry.ShowOverBand(page);
  form.InjectText("X");
  EXPECT_EQ(page.GetVariable("pw"), "geheimx");
  // F1 cycles accents but has no "sß" group here.
  entry.Field()->SetText("es");
  form.InjectKeyDown(kiv::VK_F1);
  EXPECT_EQ(entry.Field()->Text(), "es");
  entry.Field()->SetText("e");
  form.InjectKeyDown(kiv::VK_F1);
  EXPECT_EQ(entry.Field()->Text(), "\xE9");
}

TEST_F(TasksPage, ButtonTagAndItsLink) {
  kiv::tButtonListe buttons;
  RunTag(" COORDS=100,100,80,30 CAPTION=\"Los!\" HREF=\"\xA7go\" COLOR=#FF0000 FLASH=#00FF00 3D", kiv::ButtonTag,
         buttons);
  ASSERT_EQ(buttons.Count(), 1);
  kiv::tXColorButton& b = buttons.Button(0);
  EXPECT_EQ(b.Caption(), "Los!");
  EXPECT_EQ(b.Befehl, "\xA7go");
  EXPECT_EQ(b.Color(), kiv::RGBColor(255, 0, 0));
  EXPECT_EQ(b.FlashColor(), kiv::RGBColor(0, 255, 0));
  EXPECT_TRUE(b.MouseOver && b.MouseOver3D);
  EXPECT_FALSE(b.Visible());
  buttons.ShowOverBand(page);
  Click({140, 115});
  EXPECT_EQ(commands, (std::vector<std::string>{"go"}));
  buttons.Scrolled(page, -40);
  EXPECT_EQ(b.Top(), 60);
}

// A field's hint shows as a link's does: half a second after the pointer came onto the field,
// for two seconds, next to the pointer. A gap without TIP says "Hilfe mit F12!", in the
// learner's interface language when that has the words.
TEST_F(TasksPage, AnswerFieldsShowTheirHintsUnderThePointer) {
  kiv::RegisterTypingTags();
  struct Case {
    const char* title;
    const char* interfaceText;  // the page's answer to "#gap_hint"; nullptr: no answer
    std::string gapHint;
  };
  const Case cases[] = {
      {"without interface texts", nullptr, "Hilfe mit F12!"},
      {"a language without the text", "", "Hilfe mit F12!"},
      {"in the learner's interface language", "Help with F12!", "Help with F12!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    page.OnSpecialCode = nullptr;
    if (c.interfaceText)
      page.OnSpecialCode = [&c](std::string& code) { code = code == "#gap_hint" ? c.interfaceText : ""; };
    Show("hint.html", "<EDIT COORDS=20,20,200,30 LSG=\"Haus\" TIP=\"Tipp\"><P><P><P><P>"
                      "Das <A GAP LSG=\"Tisch\" HELP=\"*\">Tisch</A> ist rot.");
    tasks = &kiv::PartOf<kiv::tTippAufgabenListe>(page);
    ASSERT_EQ(tasks->Count(), 2);
    const std::string expected[] = {"Tipp", c.gapHint};
    for (int i = 0; i < 2; ++i) {
      const kiv::Point p = tasks->Field(i).ClientToForm({5, 5});
      form.InjectMouseMove(p.x, p.y);
      Advance(499);
      EXPECT_EQ(Hint(), nullptr);
      // Moving on the field does not start the wait again.
      form.InjectMouseMove(p.x + 1, p.y);
      Advance(1);
      ASSERT_NE(Hint(), nullptr);
      EXPECT_TRUE(Hint()->Visible());
      EXPECT_EQ(Hint()->HintText(), expected[i]);
      EXPECT_EQ(Hint()->Left(), p.x + 1 + 12);
      EXPECT_EQ(Hint()->Top(), p.y + 16);
      Advance(2000);
      EXPECT_EQ(Hint(), nullptr);
      form.InjectMouseMove(700, 550);
    }
  }

  // Leaving the field before the half second, or a page change, and no hint shows.
  Show("hint.html", "<EDIT COORDS=20,20,200,30 LSG=\"Haus\" TIP=\"Tipp\">");
  tasks = &kiv::PartOf<kiv::tTippAufgabenListe>(page);
  const kiv::Point p = tasks->Field(0).ClientToForm({5, 5});
  form.InjectMouseMove(p.x, p.y);
  Advance(300);
  form.InjectMouseMove(700, 550);
  Advance(1000);
  EXPECT_EQ(Hint(), nullptr);
  form.InjectMouseMove(p.x, p.y);
  Advance(300);
  Show("next.html", "Weiter");
  Advance(1000);
  EXPECT_EQ(Hint(), nullptr);
  // Leaving a shown hint's field hides it at once.
  Show("hint.html", "<EDIT COORDS=20,20,200,30 LSG=\"Haus\" TIP=\"Tipp\">");
  form.InjectMouseMove(700, 550);
  form.InjectMouseMove(p.x, p.y);
  Advance(600);
  ASSERT_NE(Hint(), nullptr);
  form.InjectMouseMove(700, 550);
  EXPECT_EQ(Hint(), nullptr);
}

// NOBORDER anywhere in a gap's A tag: the field lies exactly over its word, without a frame.
TEST_F(TasksPage, NoborderTakesTheFrameOffAGap) {
  kiv::RegisterTypingTags();
  struct Case {
    const char* tag;
    bool border;
  };
  const Case cases[] = {
      {"<A GAP LSG=\"Haus\" HELP=\"*\">", true},
      {"<A GAP LSG=\"Haus\" HELP=\"*\" NOBORDER>", false},
      {"<A NOBORDER GAP LSG=\"Haus\" HELP=\"*\">", false},
      {"<A GAP LSG=\"Haus\" HELP=\"*\" TIP=\"t\" REACTION=\"lab\" NOBORDER>", false},
  };
  int framedHeight = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    Show("gap.html", std::string("<FONT SIZE=5>Das ") + c.tag + "Haus</A> ist alt.");
    tasks = &kiv::PartOf<kiv::tTippAufgabenListe>(page);
    ASSERT_EQ(tasks->Count(), 1);
    kiv::TXRichEdit& f = tasks->Field(0);
    EXPECT_EQ(f.Border(), c.border);
    if (c.border) framedHeight = f.Height();
    else EXPECT_EQ(f.Height(), framedHeight - 4);
    // The frame's dark inner line, or the field's white.
    form.Repaint();
    const kiv::Point corner = f.ClientToForm({1, 1});
    EXPECT_EQ(form.Surface().Pixel(corner.x, corner.y) == kiv::kBlack, c.border);
  }
}

// A field at most twice the text height centres its text by the margin; the line keeps its
// full height, so the help text's "_" shows as in a roomy field.
TEST_F(TasksPage, TightFieldsShowTheWholeLine) {
  auto ink = [this](kiv::TXRichEdit& f, const std::string& text) {
    f.SetText(text);
    form.Repaint();
    const kiv::Point o = f.ClientToForm({0, 0});
    int n = 0;
    for (int y = 2; y < f.Height() - 2; ++y)
      for (int x = 2; x < f.Width() - 2; ++x) {
        const kiv::TColor px = form.Surface().Pixel(o.x + x, o.y + y);
        n += kiv::RedOf(px) + kiv::GreenOf(px) + kiv::BlueOf(px) < 300;
      }
    return n;
  };
  kiv::Bitmap scratch(1, 1);
  kiv::Canvas canvas(scratch);
  const auto field = [&](int height) -> kiv::TXRichEdit& {
    const int i = tasks->Count();
    RunTag(" COORDS=20,20,200," + std::to_string(height) + " LSG=\"Haus\" HELP=\"*\"", kiv::EditTag, *tasks);
    kiv::TXRichEdit& f = tasks->Field(i);
    f.SetVisible(true);
    return f;
  };
  kiv::TXRichEdit& roomy = field(200);
  canvas.font = roomy.font;
  const int textHeight = canvas.TextExtent("ABOPqgj").cy;
  const int roomyInk = ink(roomy, "H__s");
  const int blanksInk = ink(roomy, "H  s");
  ASSERT_GT(roomyInk, blanksInk);
  roomy.SetVisible(false);
  for (int height : {textHeight + 4, textHeight * 3 / 2, textHeight * 2}) {
    SCOPED_TRACE(height);
    kiv::TXRichEdit& f = field(height);
    EXPECT_GT(f.Margin(), 0);
    EXPECT_EQ(ink(f, "H__s"), roomyInk);
    f.SetVisible(false);
  }
}

// Typed text stands in the middle of a field of any height, as on the lab's roomy field.
TEST_F(TasksPage, TypedTextStandsInTheMiddleOfTheField) {
  for (int height : {38, 60, 120}) {
    SCOPED_TRACE(height);
    const int i = tasks->Count();
    RunTag(" COORDS=20,20,300," + std::to_string(height) + " LSG=\"Haus\"", kiv::EditTag, *tasks);
    kiv::TXRichEdit& f = tasks->Field(i);
    f.SetVisible(true);
    f.SetText("HHHH");
    form.Repaint();
    const kiv::Point o = f.ClientToForm({0, 0});
    int top = -1, bottom = -1;
    for (int y = 3; y < f.Height() - 3; ++y)
      for (int x = 3; x < f.Width() - 3; ++x) {
        const kiv::TColor px = form.Surface().Pixel(o.x + x, o.y + y);
        if (kiv::RedOf(px) + kiv::GreenOf(px) + kiv::BlueOf(px) < 300) {
          if (top < 0) top = y;
          bottom = y;
        }
      }
    ASSERT_GE(top, 0);
    // Capitals stand above the middle of the line by about half the descent.
    const int above = top, below = f.Height() - 1 - bottom;
    EXPECT_LE(std::abs(above - below), f.font.height < 0 ? -f.font.height / 2 + 2 : 8)
        << "ink rows " << top << ".." << bottom;
    f.SetVisible(false);
  }
}

}  // namespace
