/*
 * Checks the answer field through the events a learner would cause: typed text, keys, pointer and
 * clipboard, sent to the form and received by the focused field. Return judges the text against
 * the solutions set with SetLsg and reports through the On... callbacks, which the fixture logs in
 * order. Other tests cover the help text with its gaps, the accent key, the length limit and the
 * short flash after a verdict. Time stands still unless a test moves the clock, so blinking and
 * flashes can be checked to the millisecond.
 */
#include "tasks/rich_edit.h"

#include <gtest/gtest.h>

#include "platform/clipboard.h"
#include "platform/event_loop.h"
#include "platform/form.h"
#include "platform/keys.h"

namespace {

using kiv::VK_BACK;
using kiv::VK_DELETE;
using kiv::VK_END;
using kiv::VK_F1;
using kiv::VK_F12;
using kiv::VK_HOME;
using kiv::VK_LEFT;
using kiv::VK_RETURN;
using kiv::VK_RIGHT;

struct FieldFixture : ::testing::Test {
  kiv::Form form{400, 200, true};
  // Declared after the form and so destroyed before it, as the form is its owner.
  kiv::TXRichEdit field{&form};
  std::vector<std::string> events;

  FieldFixture() {
    kiv::EventLoop::Instance().UseManualClock(true);
    field.SetBounds(10, 10, 121, 21);
    field.font.height = -16;
    field.OnRichtig = [this] { events.push_back("richtig"); };
    field.OnFalsch = [this] { events.push_back("falsch"); };
    field.OnBeinahe = [this] { events.push_back("beinahe"); };
    field.OnReturn = [this] { events.push_back("return"); };
    field.SetFocus();
  }
  // The event loop is shared by the whole process, so the real clock has to be put back for later
  // tests.
  ~FieldFixture() override { kiv::EventLoop::Instance().UseManualClock(false); }

  // Goes to whichever control has the focus. Tests with a second field must call its SetFocus
  // first.
  void Type(const std::string& text) { form.InjectText(text); }
  void Key(int key, int shift = 0) { form.InjectKeyDown(key, shift); }
  // One character per letter, 'r' for marked and '.' for any other colour, so "...r" means that
  // only the fourth letter is red.
  std::string Red() const {
    std::string s;
    for (int i = 0; i < static_cast<int>(field.Text().size()); ++i)
      s += field.CharColor(i) == kiv::TXRichEdit::kMarkColor ? 'r' : '.';
    return s;
  }
};

TEST_F(FieldFixture, AnswersRightAlmostRightAndWrong) {
  field.SetLsg({"Haus", "H\xE4user"});
  Type("Hauz");
  Key(VK_RETURN);
  EXPECT_EQ(events, (std::vector<std::string>{"beinahe"}));
  EXPECT_EQ(field.Text(), "Hauz");
  EXPECT_EQ(Red(), "...r");
  // The caret stands before the wrong letter, ready for the correction.
  EXPECT_EQ(field.CaretPos(), 3);
  // Typing after the marked letter is black again.
  Key(VK_END);
  Key(VK_BACK);
  Type("s");
  EXPECT_EQ(Red(), "....");
  events.clear();
  Key(VK_RETURN);
  // The near miss logged only "beinahe"; "return" comes with a final verdict and precedes it. The
  // near miss still counts as an attempt, hence 2 below.
  EXPECT_EQ(events, (std::vector<std::string>{"return", "richtig"}));
  EXPECT_FALSE(field.Visible());
  EXPECT_EQ(field.Attempts(), 2);
}

TEST_F(FieldFixture, WrongAnswersClearUntilTheFifthGivesUp) {
  field.SetLsg({"Haus"});
  // Four wrong answers leave an empty field that can be used again; the fifth ends the task.
  for (int i = 0; i < 4; ++i) {
    Type("Katze");
    Key(VK_RETURN);
    EXPECT_EQ(field.Text(), "");
  }
  EXPECT_EQ(std::count(events.begin(), events.end(), "return"), 4);
  Type("Hauz");  // near, but the fifth attempt is not tested for nearness
  Key(VK_RETURN);
  EXPECT_EQ(events.back(), "falsch");
  EXPECT_FALSE(field.Visible());
  // Assigning the solutions again starts counting anew.
  field.SetLsg({"Haus"});
  EXPECT_EQ(field.Attempts(), 0);
}

TEST_F(FieldFixture, EmptyAnswerGivesUpAtOnce) {
  field.SetLsg({"Haus"});
  Key(VK_RETURN);
  EXPECT_EQ(events, (std::vector<std::string>{"return", "falsch"}));
}

TEST_F(FieldFixture, AccentKeyAfterAnAlmostRightAnswer) {
  field.SetLsg({"Haus\xE9"});
  Type("Hause");
  Key(VK_RETURN);
  // Only the accent is missing, so the caret goes behind the letter, not before it: the accent key
  // changes the letter left of the caret.
  EXPECT_EQ(field.CaretPos(), 5);
  Key(VK_F1);
  EXPECT_EQ(field.Text(), "Haus\xE9");
  EXPECT_EQ(Red(), ".....");
  // Round the whole group and back.
  for (const char* expected : {"Haus\xE8", "Haus\xEA", "Haus\xEB", "Hause"}) {
    // Together with the first press this makes five steps: é, è, ê, ë and back to the plain e.
    Key(VK_F1);
    EXPECT_EQ(field.Text(), expected);
  }
  field.SetText("Stra");
  Key(VK_LEFT);
  Key(VK_LEFT);
  Key(VK_F1);  // after "t": no group
  EXPECT_EQ(field.Text(), "Stra");
  Key(VK_HOME);
  Key(VK_RIGHT);
  Key(VK_F1);  // "S" has no group, only "s" has "ß"
  EXPECT_EQ(field.Text(), "Stra");
  // SetText leaves the caret at the end, so the key finds the "s" at once.
  field.SetText("Fus");
  Key(VK_F1);
  EXPECT_EQ(field.Text(), "Fu\xDF");
}

TEST_F(FieldFixture, HelpTextAndTypingIntoItsGaps) {
  field.SetLsg({"Haus"});
  field.SetHilfe("H__s", nullptr);
  Key(VK_F12);
  EXPECT_EQ(field.Text(), "H__s");
  EXPECT_EQ(field.CaretPos(), 1);
  // A letter typed on a gap replaces it and the length stays 4; it isn't inserted.
  Type("a");
  EXPECT_EQ(field.Text(), "Ha_s");
  Type("u");
  EXPECT_EQ(field.Text(), "Haus");
  Key(VK_RETURN);
  EXPECT_EQ(events.back(), "richtig");

  kiv::TXRichEdit other(&form);
  other.SetLsg({"Tisch"});
  // "*" derives the help from the solution: first and last letter stay and the three between
  // become gaps. The random function is fixed so that the result is too.
  other.SetHilfe("*", [](int) { return 0; });
  EXPECT_EQ(other.Hilfe(), "T___h");
  other.SetFocus();
  Key(VK_F1 + 1);  // F2
  EXPECT_EQ(other.Text(), "T___h");
}

TEST_F(FieldFixture, EditingKeysAndSelection) {
  Type("Hallo Welt");
  Key(VK_HOME);
  Key(VK_RIGHT, kiv::ssShift);
  Key(VK_RIGHT, kiv::ssShift);
  EXPECT_EQ(field.SelText(), "Ha");
  Key(VK_DELETE);
  EXPECT_EQ(field.Text(), "llo Welt");
  Key(VK_END);
  Key(VK_BACK);
  EXPECT_EQ(field.Text(), "llo Wel");
  // Selects back to the start of the word. The next typed character then replaces "Wel", which
  // leaves "llo " in front of it.
  Key(VK_LEFT, kiv::ssShift | kiv::ssCtrl);
  EXPECT_EQ(field.SelText(), "Wel");
  // Control characters never arrive; what Windows-1252 holds does.
  Type("\r\t\x1B\x7F" "\xE4");
  EXPECT_EQ(field.Text(), "llo \xE4");
  // Copy and paste; a pasted text keeps its first line only.
  Key('A', kiv::ssCtrl);
  Key('C', kiv::ssCtrl);
  EXPECT_EQ(kiv::ClipboardText(), "llo \xE4");
  kiv::SetClipboardText("Ei\r\nzwei");
  // Drops the selection made by Ctrl+A, so the paste is added at the end and doesn't replace the
  // text.
  Key(VK_END);
  Key('V', kiv::ssCtrl);
  // The literal is split because the E of "Ei" is a hex digit and would be read as part of the
  // escape.
  EXPECT_EQ(field.Text(), "llo \xE4" "Ei");
  // Nothing of it while read-only.
  field.readOnly = true;
  Type("x");
  Key(VK_BACK);
  EXPECT_EQ(field.Text(), "llo \xE4" "Ei");
}

TEST_F(FieldFixture, PointerPlacesTheCaretAndSelects) {
  Type("abcdef");
  const kiv::Rect fr = field.FormatRect();
  // FormatRect counts from the field's corner and the form wants its own coordinates, so the
  // field's left of 10 is added.
  form.InjectMouseDown(kiv::MouseButton::Left, 10 + fr.left, 15);
  EXPECT_EQ(field.CaretPos(), 0);
  // Column 120 is the last of the 121 pixel wide field, far behind the text, so the selection runs
  // to its end.
  form.InjectMouseMove(10 + 120, 15, kiv::ssLeft);
  form.InjectMouseUp(kiv::MouseButton::Left, 10 + 120, 15);
  EXPECT_EQ(field.SelText(), "abcdef");
}

TEST_F(FieldFixture, HugePasteIsCutToTheFieldsLimit) {
  kiv::SetClipboardText(std::string(1 << 20, 'x'));
  Key('V', kiv::ssCtrl);
  EXPECT_EQ(field.Text().size(), static_cast<std::size_t>(kiv::TEditControl::kDefaultLimit));
  // Painting a field filled to its limit has to work as well.
  form.Repaint();
  Type("y");
  EXPECT_EQ(field.Text().size(), static_cast<std::size_t>(kiv::TEditControl::kDefaultLimit));
  // Typing a megabyte ends at the limit too, and a help text's gap is not eaten meanwhile.
  int changes = 0;
  field.OnChange = [&] { ++changes; };
  field.SetText("");
  Type(std::string(1 << 20, 'z'));
  EXPECT_EQ(field.Text().size(), static_cast<std::size_t>(kiv::TEditControl::kDefaultLimit));
  // One change from SetText and one for each letter accepted; the letters refused at the limit
  // report nothing.
  EXPECT_EQ(changes, kiv::TEditControl::kDefaultLimit + 1);
  // The text is already at its limit of 3, so even a letter that would only fill the gap is
  // refused.
  field.maxLength = 3;
  field.SetText("H_s");
  field.SetCaretPos(1);
  Type("a");
  EXPECT_EQ(field.Text(), "H_s");
  field.readOnly = true;
  field.maxLength = 0;
  Type("a");
  EXPECT_EQ(field.Text(), "H_s");
}

TEST_F(FieldFixture, PaintsRedLettersAndABlinkingCaret) {
  field.SetLsg({"Haus"});
  Type("Hauz");
  Key(VK_RETURN);
  form.Repaint();
  auto hasRed = [&] {
    const kiv::Bitmap& s = form.Surface();
    for (int y = 10; y < 31; ++y)
      for (int x = 10; x < 131; ++x)
        if (s.Pixel(x, y) == kiv::TXRichEdit::kMarkColor) return true;
    return false;
  };
  EXPECT_TRUE(hasRed());
  EXPECT_TRUE(field.CaretShown());
  kiv::EventLoop::Instance().AdvanceClock(kiv::TEditControl::kCaretBlinkMs);
  // Moving the manual clock doesn't run the timers; they fire when the messages are processed.
  kiv::EventLoop::Instance().ProcessMessages();
  EXPECT_FALSE(field.CaretShown());
  Type("x");  // typing shows the caret at once
  EXPECT_TRUE(field.CaretShown());
}

// What the learner sees of each verdict, in the field's place, for a moment.
struct VerdictCase {
  const char* name;
  std::vector<std::string> answers;  // each typed and judged with Return
  kiv::TFlashKind kind;
  std::string shown;
  bool fieldStays;
};

TEST_F(FieldFixture, EveryVerdictShowsInTheFieldsPlaceForAMoment) {
  const std::vector<VerdictCase> cases = {
      {"wrong: struck through on red", {"Katze"}, kiv::TFlashKind::Wrong, "Katze", true},
      {"right: green", {"Haus"}, kiv::TFlashKind::Right, "Haus", false},
      {"empty gives up: the right word", {""}, kiv::TFlashKind::Solution, "Haus", false},
      {"fifth wrong gives up: the right word", {"Katze", "Maus", "Hund", "Igel", "Baum"},
       kiv::TFlashKind::Solution, "Haus", false},
  };
  auto& loop = kiv::EventLoop::Instance();
  for (const VerdictCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new field for each case, so the count of attempts starts at 0 and no flash is left from
    // the case before.
    kiv::TXRichEdit f(&form);
    f.SetBounds(10, 40, 121, 21);
    f.SetLsg({"Haus"});
    f.SetFocus();
    for (const std::string& answer : c.answers) {
      Type(answer);
      Key(VK_RETURN);
    }
    ASSERT_NE(f.Flash(), nullptr);
    const kiv::TAnswerFlash& flash = *f.Flash();
    EXPECT_TRUE(flash.Visible());
    EXPECT_EQ(flash.Kind(), c.kind);
    EXPECT_EQ(flash.ShownText(), c.shown);
    EXPECT_EQ(flash.Bounds(), f.Bounds());
    EXPECT_EQ(flash.StruckThrough(), c.kind == kiv::TFlashKind::Wrong);
    // The judgement itself is unchanged: a wrong answer is cleared, the others hide the field.
    EXPECT_EQ(f.Visible(), c.fieldStays);
    if (c.fieldStays) {
      EXPECT_EQ(f.Text(), "");
    }
    form.Repaint();
    const kiv::Bitmap& s = form.Surface();
    // Four pixels right and two below the field's corner: inside the flash but clear of its
    // letters, so the ground colour must show.
    EXPECT_EQ(s.Pixel(14, 42), flash.BackColor());
    bool textColor = false;
    for (int y = 41; y < 60; ++y)
      for (int x = 11; x < 130; ++x) textColor = textColor || s.Pixel(x, y) == flash.TextColor();
    EXPECT_TRUE(textColor);
    const int ms = c.kind == kiv::TFlashKind::Wrong   ? kiv::TAnswerFlash::kWrongMs
                   : c.kind == kiv::TFlashKind::Right ? kiv::TAnswerFlash::kRightMs
                                                      : kiv::TAnswerFlash::kSolutionMs;
    // One millisecond before its time is up the flash must still show, and the next one ends it.
    loop.AdvanceClock(ms - 1);
    loop.ProcessMessages();
    EXPECT_TRUE(flash.Visible());
    loop.AdvanceClock(1);
    loop.ProcessMessages();
    EXPECT_FALSE(flash.Visible());
  }
}

TEST_F(FieldFixture, TypingAgainEndsAWrongAnswersFlashAtOnce) {
  field.SetLsg({"Haus"});
  Type("Katze");
  Key(VK_RETURN);
  ASSERT_NE(field.Flash(), nullptr);
  EXPECT_TRUE(field.Flash()->Visible());
  // The flash doesn't hold up the input: the first letter hides it and arrives in the emptied
  // field.
  Type("H");
  EXPECT_FALSE(field.Flash()->Visible());
  EXPECT_EQ(field.Text(), "H");
}

// Typing a word through its help text as one would write it.
struct MaskCase {
  const char* name;
  const char* help;
  const char* typed;
  const char* text;
  int caret;
};

TEST_F(FieldFixture, TypedFixedCharactersOfTheHelpTextAreSteppedOver) {
  // In the first case "ie" fills two gaps, the blank and the K match and are passed, "atz" fills
  // the rest and the last e is passed: caret 9. In the second the H doesn't match the fixed K at
  // 4, so it is inserted there and the caret stands at 5.
  const std::vector<MaskCase> cases = {
      {"blank, capital and last letter stepped over", "d__ K___e", "ie Katze", "die Katze", 9},
      {"a different letter goes in before the fixed one", "d__ K___e", "ie H", "die HK___e", 5},
      {"the blank of a phrase", "B__ m_____!", "is morgen!", "Bis morgen!", 11},
  };
  for (const MaskCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the field first, so that the help text isn't mixed with the previous case.
    field.SetText("");
    field.SetHilfe(c.help, nullptr);
    Key(VK_F1 + 1);  // F2
    Type(c.typed);
    EXPECT_EQ(field.Text(), c.text);
    EXPECT_EQ(field.CaretPos(), c.caret);
  }
  // Text the learner wrote without the help text: every typed letter goes in.
  kiv::TXRichEdit other(&form);
  other.SetHilfe("d__ K___e", nullptr);
  other.SetFocus();
  Type("die Katze");
  Key(VK_HOME);
  Type("d");
  // The d matches the letter at the caret but is inserted all the same: stepping over needs the
  // help text to be in the field, not merely set.
  EXPECT_EQ(other.Text(), "ddie Katze");
}

TEST_F(FieldFixture, ANounWithoutItsArticleGetsTheArticleInRed) {
  field.SetLsg({"die Katze"});
  Type("Katze");
  Key(VK_RETURN);
  EXPECT_EQ(events, (std::vector<std::string>{"beinahe"}));
  EXPECT_EQ(field.Text(), "die Katze");
  // The added article and its blank are the four red letters; the learner's own word stays black.
  EXPECT_EQ(Red(), "rrrr.....");
  EXPECT_TRUE(field.Visible());
  events.clear();
  // The completed text counts as the answer, so Return alone is now right, as the second attempt.
  Key(VK_RETURN);
  EXPECT_EQ(events, (std::vector<std::string>{"return", "richtig"}));
  EXPECT_EQ(field.Attempts(), 2);
}

}  // namespace
