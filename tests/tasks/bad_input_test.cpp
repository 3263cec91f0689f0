// Malformed task markup and oversized input through the registered tags: the page is shown,
// nothing crashes, and what the learner can still do works.
#include <gtest/gtest.h>

#include "platform/clipboard.h"
#include "platform/keys.h"
#include "tasks/attribute_rows.h"
#include "tasks/button_list.h"
#include "tasks/entry_field.h"
#include "tasks/typing_tags.h"
#include "tasks/typing_tasks.h"
#include "view/interaction_test_support.h"

namespace {

using kiv::VK_RETURN;

// Registers the typing tags before a test shows its markup, because the fields under test are
// parts made from those tags. The lookups search the page on each call, so they can be repeated
// after every Show.
struct BadInput : kivtest::InteractionFixture {
  BadInput() {
    kiv::RegisterTypingTags();
    form.Show();
  }
  kiv::tTippAufgabenListe* Tasks() { return kiv::FindPart<kiv::tTippAufgabenListe>(page); }
  // Null when the page has no entry field part; otherwise the control which that part holds.
  kiv::TEntryField* Entry() {
    auto* part = kiv::FindPart<kiv::TEntryFieldPart>(page);
    return part ? part->Field() : nullptr;
  }
  // Runs the loop once after the key, so that whatever the key queued is done before the test
  // looks at texts and commands.
  void Press(int key) {
    form.InjectKeyDown(key);
    kiv::EventLoop::Instance().ProcessMessages();
  }
};

TEST_F(BadInput, AnswerFieldsFromMalformedMarkup) {
  struct Case {
    const char* what;
    std::string markup;
    std::vector<std::string> lsg;  // the solutions the field ends up with
    std::string hilfe;
  };
  // LSG counts only where a usable one comes before HELP; the GAP rows with another order, without
  // HELP or with an empty LSG fall back to the enclosed text and get no help mask. In the last two
  // rows the mask is built from the LSG solution, not from the text: "a" gives "_" and "Hut" gives
  // "H__".
  const Case cases[] = {
      {"EDIT without LSG", "<EDIT COORDS=20,20,200,30>", {}, ""},
      // Empty solutions: an empty answer gives up, so they are never right.
      {"EDIT with an empty LSG", "<EDIT COORDS=20,20,200,30 LSG=\"\">", {""}, ""},
      {"EDIT with a LSG of separators", "<EDIT COORDS=20,20,200,30 LSG=\";;;\">", {"", "", ""}, ""},
      {"EDIT with a huge box", "<EDIT COORDS=-5000,-5000,99999999,99999999 LSG=\"a\">", {"a"}, ""},
      {"GAP alone", "<A GAP>Wort</A>", {"Wort"}, ""},
      {"GAP with HELP before LSG", "<A GAP HELP=\"*\" LSG=\"x\">Wort</A>", {"Wort"}, ""},
      {"GAP with LSG and no HELP", "<A GAP LSG=\"Tisch\">Tisch</A>", {"Tisch"}, ""},
      {"GAP with an unclosed LSG", "<A GAP LSG=\"Tisch>Tisch</A>", {"Tisch"}, ""},
      {"GAP with an empty LSG", "<A GAP LSG=\"\" HELP=\"*\">Tisch</A>", {"Tisch"}, ""},
      {"GAP without text", "<A GAP LSG=\"a\" HELP=\"*\"></A>", {"a"}, "_"},
      {"GAP never closed", "<A GAP LSG=\"Hut\" HELP=\"*\">Hut und mehr", {"Hut"}, "H__"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixture lives through all rows, so the commands of the row before would otherwise be
    // compared too.
    commands.clear();
    Show("bad.html", c.markup);
    kiv::tTippAufgabenListe* tasks = Tasks();
    ASSERT_NE(tasks, nullptr);
    ASSERT_EQ(tasks->Count(), 1);
    kiv::TXRichEdit& f = tasks->Field(0);
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(f.Lsg(), c.lsg);
    EXPECT_EQ(f.Hilfe(), c.hilfe);
    // The help key gives what help there is; the learner can always give up.
    f.SetFocus();
    Press(kiv::VK_F12);
    EXPECT_EQ(f.Text(), c.hilfe);
    // The help just inserted would be judged as an answer. Only an empty field gives up at once,
    // which hides it and raises "-".
    f.SetText("");
    Press(VK_RETURN);
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(commands, std::vector<std::string>{"-"});
    EXPECT_TRUE(messages.calls.empty());
  }
}

TEST_F(BadInput, EntryFieldsFromMalformedMarkup) {
  struct Case {
    const char* what;
    std::string markup;
    int maxLength;
    std::string command;  // raised by Return
  };
  // A limit of 0 and one that is no number both end up as 0, while a number too large for 32 bits
  // ends up as 200.
  const Case cases[] = {
      {"MAXL 0 is unlimited", "<INPUT NAME=\"n\" MAXL=0>", 0, "n"},
      {"MAXL not a number", "<INPUT NAME=\"n\" MAXL=viel>", 0, "n"},
      {"MAXL too large", "<INPUT NAME=\"n\" MAXL=99999999999>", 200, "n"},
      {"VALUE before NAME", "<INPUT VALUE=\"x\" NAME=\"n\">", 0, "n"},
      // Without a variable there is nothing to store and no command to raise.
      {"no NAME", "<INPUT COORDS=10,10,100>", 0, ""},
      {"empty NAME", "<INPUT NAME=\"\">", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    commands.clear();
    // Every row types the same "abc", so a value left from the row before would hide a field that
    // stores nothing.
    page.SetVariable("n", "");
    Show("bad.html", c.markup);
    kiv::TEntryField* f = Entry();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->Visible());
    EXPECT_EQ(f->maxLength, c.maxLength);
    // Nothing sets the focus here: the text arrives only if showing the page has already given it
    // to the entry field.
    form.InjectText("abc");
    Press(VK_RETURN);
    EXPECT_EQ(commands, c.command.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.command});
    if (!c.command.empty()) {
      EXPECT_EQ(page.GetVariable(c.command), "abc");
    }
  }
}

// The sizes are cut to kMaxPartSize before anything is painted. A picture of 99999999 by 99999999
// would need about 10^16 pixels, so the repaint below depends on that cut.
TEST_F(BadInput, HugePartsArePaintedWithoutHugePictures) {
  Show("huge.html",
       "<BUTTON COORDS=-99999999,0,99999999,99999999 CAPTION=\"x\">"
       "<INPUT COORDS=0,0,99999999 NAME=\"n\"><EDIT COORDS=0,0,99999999,99999999 LSG=\"a\">");
  auto* buttons = kiv::FindPart<kiv::tButtonListe>(page);
  ASSERT_NE(buttons, nullptr);
  EXPECT_EQ(buttons->Button(0).Width(), kiv::kMaxPartSize);
  EXPECT_EQ(buttons->Button(0).Height(), kiv::kMaxPartSize);
  EXPECT_EQ(Entry()->Width(), kiv::kMaxPartSize);
  EXPECT_EQ(Tasks()->Field(0).Width(), kiv::kMaxPartSize);
  form.Invalidate();
  form.Repaint();
  form.InjectText("abc");  // the entry field has the focus
  EXPECT_EQ(Entry()->Text(), "abc");
}

// Typing and pasting reach the field in different ways, and each has to stop at the default limit.
// The entry field has MAXL=0, so that value lifts the tag's own limit but not this one.
TEST_F(BadInput, AMegabyteTypedOrPastedEndsAtTheFieldsLimit) {
  const std::string megabyte(1 << 20, 'x');
  Show("big.html", "<INPUT NAME=\"n\" MAXL=0><EDIT COORDS=20,100,200,30 LSG=\"Haus\">");
  kiv::TEntryField* entry = Entry();
  ASSERT_NE(entry, nullptr);
  kiv::TXRichEdit& answer = Tasks()->Field(0);
  // Both fields are cast to their common base, because the list needs a single element type.
  for (kiv::TEditControl* f : {static_cast<kiv::TEditControl*>(entry), static_cast<kiv::TEditControl*>(&answer)}) {
    SCOPED_TRACE(f->name);
    f->SetFocus();
    form.InjectText(megabyte);
    EXPECT_EQ(f->Text().size(), static_cast<std::size_t>(kiv::TEditControl::kDefaultLimit));
    // Emptied so that the paste has to fill the field itself; in a full one the size would be
    // right even if nothing was pasted.
    f->SetText("");
    kiv::SetClipboardText(megabyte);
    form.InjectKeyDown('V', kiv::ssCtrl);
    EXPECT_EQ(f->Text().size(), static_cast<std::size_t>(kiv::TEditControl::kDefaultLimit));
    form.Repaint();
  }
  // The variable follows the field's text without Return, which has not been pressed yet. The
  // answer field was focused last, so the Return below goes there.
  EXPECT_EQ(page.GetVariable("n").size(), static_cast<std::size_t>(kiv::TEditControl::kDefaultLimit));
  // A huge wrong answer is judged like any other: cleared, the field still open.
  Press(VK_RETURN);
  EXPECT_TRUE(answer.Visible());
  EXPECT_EQ(answer.Text(), "");
}

TEST_F(BadInput, BrokenCollections) {
  struct Case {
    const char* what;
    std::string file;
    std::vector<std::string> messages;
  };
  const std::string none = "Keine Aufgaben vorhanden!";
  const std::string id = "Falsches Format (ID)";
  // The header is checked before the contents: a damaged one gives the format message even with
  // tasks behind it. With a sound header only a file without a task is reported, and neither a
  // count of 00 nor one that is no number matters. The row with the zero byte passes its length,
  // since a plain literal would end at that byte.
  const Case cases[] = {
      {"no tasks", "KIV!03nur Text", {none}},
      {"an empty task list", "KIV!00<EX></EX>", {}},
      {"a damaged header", "KIW!03<EX>a<EX>b</EX>", {id}},
      {"a header cut short", "KI", {id}},
      {"an empty file", "", {id}},
      {"a header and nothing else", "KIV!", {none}},
      {"a count that is no number", "KIV!xy<EX>a</EX>", {}},
      {"a zero byte in the header", std::string("KIV\0!03<EX>a</EX>", 18), {id}},
      {"an end mark before the tasks", "KIV!02</EX><EX>a<EX>b", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages.calls.clear();
    // Tasks left from the row before would let the closing "EX" show one of them instead of
    // reporting that there are none.
    page.exercises.clear();
    Show("start.html", "<A HREF=\"EX PICK=2 FILE=set.kiv WEITER=start.html\">los</A>");
    // The file has to be in place before the click, which is what loads the collection.
    dir.Write("set.kiv", c.file);
    ClickLink("EX PICK=2 FILE=set.kiv WEITER=start.html");
    EXPECT_EQ(messages.Texts(), c.messages);
    if (!c.messages.empty()) {
      // The learner stays where he was, and "EX" says there is nothing to show.
      ASSERT_TRUE(page.layoutRuns);
      EXPECT_EQ(page.layoutRuns->Count() > 0 ? (*page.layoutRuns)[0].text.str() : "", "los");
      messages.calls.clear();
      // Without arguments "EX" draws on the collection already loaded. After a failed load that is
      // empty, so even the rows with a format message now report missing tasks.
      page.ExecuteLink("EX", page.ClientRect());
      EXPECT_EQ(messages.Texts(), std::vector<std::string>{none});
    }
  }
}

}  // namespace
