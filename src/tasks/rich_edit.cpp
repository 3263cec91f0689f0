#include "tasks/rich_edit.h"

#include "platform/keys.h"
#include "view/pointer.h"
#include "view/xpage.h"

namespace kiv {

namespace {

constexpr int kKeyF2 = VK_F1 + 1;

}  // namespace

TXRichEdit::TXRichEdit(Control* parent) : TEditControl(parent) { name = "answer field"; }

void TXRichEdit::SetLsg(const std::vector<std::string>& solutions) {
  lsg_ = solutions;
  attempts_ = 0;
}

void TXRichEdit::SetHilfe(const std::string& value, const TRandomSource& random) {
  if (value == hilfe_) return;
  if (value == "*") {
    hilfe_ = HelpMask(lsg_.empty() ? std::string() : lsg_.front(), random);
  } else {
    hilfe_ = value;
  }
}

void TXRichEdit::KeyDown(int& key, int shift) {
  TEditControl::KeyDown(key, shift);
  if (readOnly) return;
  storedText_ = Text();
  caretMark_ = CaretPos();
  if (key == VK_RETURN) {
    Judge();
  } else if (key == VK_F1) {
    CycleAccent();
  } else if (key == kKeyF2 || key == VK_F12) {
    ShowHelp();
  }
}

void TXRichEdit::MouseMove(int shift, int x, int y) {
  TEditControl::MouseMove(shift, x, y);
  // The page shows the hint, as it shows a link's.
  if (auto* page = dynamic_cast<TXPage*>(Parent()); page && !hint.empty())
    PointAtControlHint(*page, *this, hint, {x, y});
}

void TXRichEdit::MouseLeave() {
  if (auto* page = dynamic_cast<TXPage*>(Parent())) EndControlHint(*page, *this);
}

void TXRichEdit::CycleAccent() {
  if (caretMark_ <= 0 || caretMark_ > static_cast<int>(Text().size())) return;
  char next = 0;
  if (!NextAccent(Text()[static_cast<std::size_t>(caretMark_ - 1)], TAccentGroups::AnswerField, next))
    return;
  SetSelection(caretMark_ - 1, 1);
  newTextColor = kBlack;
  ReplaceSelection(std::string(1, next));
}

void TXRichEdit::ShowHelp() {
  newTextColor = kBlack;
  SetText(hilfe_);
  SetCaretPos(HelpCaret(hilfe_));
}

void TXRichEdit::CharTyped(char c) {
  newTextColor = kBlack;
  if (!InsertTyped(c)) return;
  // A typed letter takes the place of the "_" or "." of the help text right of it.
  const int pos = CaretPos();
  if (pos < static_cast<int>(Text().size()) && SelLength() == 0) {
    const char right = Text()[static_cast<std::size_t>(pos)];
    if (right == '.' || right == '_') {
      SetSelection(pos, 1);
      ReplaceSelection("");
    }
  }
}

void TXRichEdit::Judge() {
  const TVerdict v = JudgeAnswer(lsg_, storedText_, attempts_);
  attempts_ = v.attempts;
  switch (v.kind) {
    case TVerdictKind::Right:
      SetVisible(false);
      if (OnReturn) OnReturn();
      if (OnRichtig) OnRichtig();
      break;
    case TVerdictKind::AlmostRight: {
      const TMarking m = MarkAlmostRight(storedText_, lsg_[static_cast<std::size_t>(v.solution)], v.common);
      for (std::size_t i = 0; i < m.red.size(); ++i)
        SetCharColor(static_cast<int>(i), m.red[i] ? kMarkColor : kBlack);
      SetCaretPos(m.caret);
      if (OnBeinahe) OnBeinahe();
      break;
    }
    case TVerdictKind::Wrong:
      SetText("");
      if (OnReturn) OnReturn();
      break;
    case TVerdictKind::GivenUp:
      SetVisible(false);
      if (OnReturn) OnReturn();
      if (OnFalsch) OnFalsch();
      break;
  }
}

}  // namespace kiv
