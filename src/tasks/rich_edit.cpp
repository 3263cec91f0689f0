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
  EndWrongFlash();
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

void TXRichEdit::SetPreset(const std::string& text) {
  preset_ = text;
  SetText(text);
  // The preset is the end of the answer (a dictation's punctuation): the learner writes
  // what comes before it.
  SetCaretPos(0);
}

bool TXRichEdit::MovesOverMask(char c) const {
  if (SelLength() > 0 || readOnly) return false;
  const std::size_t pos = static_cast<std::size_t>(CaretPos());
  const std::string& text = Text();
  if (pos >= text.size() || text[pos] != c) return false;
  // The untouched rest of the preset after what the learner wrote.
  // A help text, while the text still lines up with it letter for letter.
  if (masked_ && text.size() == hilfe_.size()) {
    const char fixed = hilfe_[pos];
    return fixed != '_' && fixed != '.' && fixed == c;
  }
  return InPresetTail(pos);
}

bool TXRichEdit::InPresetTail(std::size_t pos) const {
  const std::string& text = Text();
  if (preset_.empty() || pos > text.size()) return false;
  const std::size_t rest = text.size() - pos;
  return rest > 0 && rest <= preset_.size() &&
         text.compare(pos, rest, preset_, preset_.size() - rest, rest) == 0;
}

void TXRichEdit::ShowHelp() {
  newTextColor = kBlack;
  masked_ = true;
  SetText(hilfe_);
  SetCaretPos(HelpCaret(hilfe_));
}

void TXRichEdit::CharTyped(char c) {
  EndWrongFlash();
  newTextColor = kBlack;
  const int at = CaretPos();
  const std::size_t pos = static_cast<std::size_t>(at);
  // Characters of the preset ending stepped over just before: a blank may turn out to be the
  // sentence's own, when the learner writes on instead of finishing.
  const bool afterSteps = !stepped_.empty() && steppedAt_ == at && SelLength() == 0 &&
                          pos >= stepped_.size() &&
                          Text().compare(pos - stepped_.size(), stepped_.size(), stepped_) == 0;
  if (MovesOverMask(c)) {
    if (!masked_ || Text().size() != hilfe_.size()) {
      stepped_ = (afterSteps ? stepped_ : std::string()) + c;
      steppedAt_ = at + 1;
    }
    SetCaretPos(at + 1);
    return;
  }
  if (afterSteps && InPresetTail(pos)) {
    // The learner writes on: what was stepped over goes back in front of the preset.
    const std::string back = stepped_;
    stepped_.clear();
    if (!InsertTyped(c)) return;
    const int caret = CaretPos();
    ReplaceSelection(back);
    SetCaretPos(caret);
    return;
  }
  stepped_.clear();
  if (!InsertTyped(c)) return;
  // A typed letter takes the place of the "_" or "." of the help text right of it.
  const int after = CaretPos();
  if (after < static_cast<int>(Text().size()) && SelLength() == 0) {
    const char right = Text()[static_cast<std::size_t>(after)];
    // The dots of a preset ending ("...") are the answer's own, not places for letters.
    const bool presetDot = right == '.' && InPresetTail(static_cast<std::size_t>(after));
    if ((right == '.' && !presetDot) || right == '_') {
      SetSelection(after, 1);
      ReplaceSelection("");
    }
  }
}

void TXRichEdit::ShowVerdict(TFlashKind kind, const std::string& text) {
  if (!Parent()) return;
  if (!flash_) flash_ = std::make_unique<TAnswerFlash>(Parent());
  flash_->Show(kind, Bounds(), font, text);
}

void TXRichEdit::EndWrongFlash() {
  if (flash_ && flash_->Visible() && flash_->Kind() == TFlashKind::Wrong) flash_->End();
}

void TXRichEdit::Judge() {
  const TVerdict v = JudgeAnswer(lsg_, storedText_, attempts_);
  attempts_ = v.attempts;
  // A noun without its article is almost right: the article goes in, in red.
  if (v.kind == TVerdictKind::Wrong || v.kind == TVerdictKind::AlmostRight) {
    const TMissingArticle missing = MissingArticle(lsg_, storedText_);
    if (missing.solution >= 0) {
      newTextColor = kBlack;
      SetText(lsg_[static_cast<std::size_t>(missing.solution)]);
      for (int i = 0; i < missing.length; ++i) SetCharColor(i, kMarkColor);
      if (OnBeinahe) OnBeinahe();
      return;
    }
  }
  switch (v.kind) {
    case TVerdictKind::Right:
      ShowVerdict(TFlashKind::Right, storedText_);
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
      ShowVerdict(TFlashKind::Wrong, storedText_);
      masked_ = false;
      SetText("");
      if (OnReturn) OnReturn();
      break;
    case TVerdictKind::GivenUp:
      // The learner sees what was wanted before the field goes.
      if (!lsg_.empty()) ShowVerdict(TFlashKind::Solution, lsg_.front());
      SetVisible(false);
      if (OnReturn) OnReturn();
      if (OnFalsch) OnFalsch();
      break;
  }
}

}  // namespace kiv
