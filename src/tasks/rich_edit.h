// The answer field: the learner types a word, Return judges it against the solutions as
// right, almost right (letters marked red) or wrong; F1 cycles the accent of the letter
// before the caret, F2 and F12 put the help text in.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tasks/answer_flash.h"
#include "tasks/answer_rules.h"
#include "tasks/edit_control.h"

namespace kiv {

class TXRichEdit : public TEditControl {
 public:
  static constexpr TColor kMarkColor = RGBColor(255, 0, 0);

  explicit TXRichEdit(Control* parent = nullptr);

  // Accepted solutions; assigning resets the attempt counter.
  const std::vector<std::string>& Lsg() const { return lsg_; }
  void SetLsg(const std::vector<std::string>& solutions);
  // Help text of F2 and F12; "*" makes a mask of the first solution (random decides
  // which later letters stay visible).
  const std::string& Hilfe() const { return hilfe_; }
  void SetHilfe(const std::string& value, const TRandomSource& random);
  // The reaction: a page or a command raised after judging.
  std::string Command;
  // Shown by the page's hint window while the pointer rests on the field; none when empty.
  std::string hint;
  int Attempts() const { return attempts_; }
  // The text the field starts with (INIT), with the caret before it.
  void SetPreset(const std::string& text);
  // The text and caret position at the last key-down.
  const std::string& StoredText() const { return storedText_; }
  int CaretMark() const { return caretMark_; }

  // Right, finally wrong, almost right, and after each judgement that ends or resets the input.
  std::function<void()> OnRichtig;
  std::function<void()> OnFalsch;
  std::function<void()> OnBeinahe;
  std::function<void()> OnReturn;

  // Judges the stored text (what Return does).
  void Judge();
  // The verdict shown in the field's place for a moment; none before the first one.
  const TAnswerFlash* Flash() const { return flash_.get(); }

  void KeyDown(int& key, int shift) override;
  void MouseMove(int shift, int x, int y) override;
  void MouseLeave() override;

 protected:
  void CharTyped(char c) override;

 private:
  void CycleAccent();
  void ShowHelp();
  // In a field that holds the help text, a typed character equal to the text's fixed
  // character at the caret steps over it instead of going in a second time; so does one
  // equal to the rest of the preset text.
  bool MovesOverMask(char c) const;
  // Whether the text from pos to its end is the untouched end of the preset text.
  bool InPresetTail(std::size_t pos) const;
  void ShowVerdict(TFlashKind kind, const std::string& text);
  // The learner goes on typing: a wrong answer's flash gives way at once.
  void EndWrongFlash();

  std::vector<std::string> lsg_;
  std::string hilfe_;
  int attempts_ = 0;
  std::string storedText_;
  int caretMark_ = 0;
  bool masked_ = false;  // the help text was put in
  std::string preset_;
  std::string stepped_;  // preset characters the caret just stepped over
  int steppedAt_ = 0;    // the caret position after them
  std::unique_ptr<TAnswerFlash> flash_;
};

}  // namespace kiv
