// The page's typing tasks: answer fields of EDIT tags and of typing gaps (A GAP), with the
// picture of each gap's word, and the page's reactions to their answers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "tasks/rich_edit.h"
#include "view/page_part.h"

namespace kiv {

struct TTagContext;
using TPartList = std::vector<std::unique_ptr<TPagePart>>;

class tTippAufgabenListe : public TPagePart {
 public:
  tTippAufgabenListe();
  ~tTippAufgabenListe() override;

  TPartKind Kind() const override { return TPartKind::TypingTasks; }

  // A new answer field, hidden, owned here and parented by the page; its index. Gap
  // fields also draw their word's picture when they are solved.
  int Add(TXPage& page, bool gap);
  int Count() const { return static_cast<int>(fields_.size()); }
  TXRichEdit& Field(int i) { return *fields_[static_cast<std::size_t>(i)]; }
  // The picture of a gap's word (empty for EDIT fields).
  Bitmap& GapPicture(int i) { return *pictures_[static_cast<std::size_t>(i)]; }
  const std::string& PendingReaction() const { return pendingReaction_; }

  // ---- page part ----
  void AfterLayout(TXPage& page) override;
  bool PaintRun(TXPage& page, Canvas& buffer, int runIndex, const TXText& run) override;
  void ShowOverBand(TXPage& page) override;
  bool HandleMessage(TXPage& page, int number, std::intptr_t parameter) override;
  bool TakeFocus(TXPage& page) override;
  int OpenTasks() const override;

 private:
  void Richtig(TXPage& page, TXRichEdit* field);
  void Falsch(TXPage& page, TXRichEdit* field);
  void GapReturn(TXPage& page, TXRichEdit* field);
  int IndexOf(const TXRichEdit* field) const;

  std::vector<std::unique_ptr<TXRichEdit>> fields_;
  std::vector<std::unique_ptr<Bitmap>> pictures_;
  std::vector<bool> gap_;
  std::vector<Rect> wordRects_;  // document rectangle of each gap's word
  std::string pendingReaction_;
  bool checkPending_ = false;    // a right answer without reaction: the solved check
};

// The EDIT tag: a free-standing answer field.
void EditTag(TTagContext& ctx, tTippAufgabenListe& tasks);
// The GAP attribute of the A tag (the parser stands after "GAP"): makes the gap's field and
// marks the format so that the words up to /A belong to it; the field's index.
int GapTag(TTagContext& ctx, tTippAufgabenListe& tasks);
// NOBORDER in the A tag of a gap: the gap's field (the format's task) has no frame.
void GapWithoutBorder(TTagContext& ctx, tTippAufgabenListe& tasks);

// The reaction of a right answer: the command with the attempts ("lab#1+").
std::string RightReaction(const std::string& command, int attempts);
// The reaction of a given-up answer ("-" appended to a command without extension).
std::string WrongReaction(const std::string& command);
// Whether a reaction names a page file (it has an extension).
bool IsPageReaction(const std::string& reaction);

}  // namespace kiv
