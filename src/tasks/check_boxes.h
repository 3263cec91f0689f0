// Check boxes: squares in the running text that switch a named page condition, and tell
// the main window of every switch as a command.
#pragma once

#include <string>
#include <vector>

#include "view/xpage.h"
#include "platform/bitmap.h"
#include "view/page_part.h"

namespace kiv {

struct TCheckBox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool checked = false;
  std::string name;
};

class TCheckBoxList : public TPagePart {
 public:
  // Larger boxes would cover the page; the text layout caps nothing by itself.
  static constexpr int kMaxSize = 500;

  TPartKind Kind() const override { return TPartKind::CheckBoxes; }

  int Add(const std::string& name, int size, bool checked);
  int Count() const { return static_cast<int>(boxes_.size()); }
  const TCheckBox& Box(int i) const { return boxes_[static_cast<std::size_t>(i)]; }
  // The box of that name (letter case counts), or -1.
  int Find(const std::string& name) const;
  // A frame two pixels wide; the inside black when checked, white when not.
  static void Draw(Bitmap& target, const TCheckBox& box);

  // ---- TPagePart ----
  bool PaintRun(TXPage& page, Canvas& buffer, int runIndex, const TXText& run) override;
  // "+name": toggles the box, sets or removes the condition, raises "+name" or "-name".
  bool Link(TXPage& page, const std::string& name) override;

 private:
  std::vector<TCheckBox> boxes_;
};

// CHECKBOX: a check-box run in the text with the link "+" + name.
void ReadCheckBoxTag(TTagContext& ctx, TCheckBoxList& list);

}  // namespace kiv
