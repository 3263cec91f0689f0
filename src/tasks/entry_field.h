// The INPUT entry field: a plain one-line field bound to a page variable; Return raises the
// page's command event with the variable's name.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "tasks/edit_control.h"
#include "view/page_part.h"

namespace kiv {

struct TTagContext;

class TEntryField : public TEditControl {
 public:
  static constexpr int kMaxLengthLimit = 200;

  explicit TEntryField(Control* parent = nullptr);

  // Return, which is not inserted.
  std::function<void()> OnReturn;

  void KeyDown(int& key, int shift) override;

 private:
  void CycleAccent();
};

class TEntryFieldPart : public TPagePart {
 public:
  TPartKind Kind() const override { return TPartKind::EntryField; }

  // A new field owned here and parented by the page, bound to no variable yet; a second
  // one replaces the first.
  TEntryField& Make(TXPage& page);
  TEntryField* Field() { return field_.get(); }
  // The page variable the field is bound to.
  const std::string& VariableName() const { return name_; }
  void Bind(TXPage& page, const std::string& name);

  void ShowOverBand(TXPage& page) override;
  bool HandleMessage(TXPage& page, int number, std::intptr_t parameter) override;

 private:
  std::unique_ptr<TEntryField> field_;
  std::string name_;
};

// The INPUT tag.
void InputTag(TTagContext& ctx, TEntryFieldPart& entry);

}  // namespace kiv
