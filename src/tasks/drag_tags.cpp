#include "tasks/drag_tags.h"

#include <map>
#include <memory>
#include <string>

#include "page/tags.h"
#include "tasks/check_boxes.h"
#include "tasks/drag_tasks.h"
#include "tasks/multiple_choice.h"
#include "tasks/sentence_tasks.h"
#include "view/body_tags.h"
#include "view/xpage.h"

namespace kiv {

namespace {

// The A handler in force before ours: other layers extend A the same way, so each calls the
// one it found and the extensions compose whatever the order of registration.
TTagHandler previousAnchor = nullptr;

void TagAnchorWithDrag(TTagContext& ctx) {
  if (previousAnchor) previousAnchor(ctx);
  AnchorDrag(ctx);
}

// The choice state outlives page clears (the answered view is rebuilt from it), so it is
// kept per page control rather than in a part.
TMultipleChoice& ChoiceOf(TXPage& page) {
  static std::map<const TXPage*, std::unique_ptr<TMultipleChoice>> choices;
  auto& slot = choices[&page];
  if (!slot) slot = std::make_unique<TMultipleChoice>();
  return *slot;
}

// Answers the "mchx..." links of a page with a MULTIPLE question.
class TChoiceLinks : public TPagePart {
 public:
  TPartKind Kind() const override { return TPartKind::CheckBoxes; }
  bool Link(TXPage& page, const std::string& name) override {
    if (name.rfind("mchx", 0) != 0) return false;
    // Choosing may clear the page and with it this part: nothing of it is used afterwards.
    ChoiceOf(page).Choose(page, std::string_view(name).substr(4));
    return true;
  }
};

void TagKlotz(TTagContext& ctx) { ReadKlotzTag(ctx, PartOf<tDragAufgabenListe>(PageOf(ctx))); }

void TagSatzParts(TTagContext& ctx) {
  TagSatz(ctx);
  ReadSatzTag(ctx, PartOf<tSatzbauListe>(PageOf(ctx)));
}

void TagCheckBox(TTagContext& ctx) { ReadCheckBoxTag(ctx, PartOf<TCheckBoxList>(PageOf(ctx))); }

void TagMultiple(TTagContext& ctx) {
  TXPage& page = PageOf(ctx);
  PartOf<TChoiceLinks>(page);
  ReadMultipleTag(ctx, ChoiceOf(page));
}

}  // namespace

void RegisterDragTags() {
  static bool done = false;
  if (done) return;
  done = true;
  // The view's tags first, so that its A handler is the one extended and not the one that
  // replaces the extension later.
  RegisterViewTags();
  if (const TTagEntry* anchor = FindTag("A")) previousAnchor = anchor->handler;
  RegisterTag("A", TagAnchorWithDrag);
  RegisterTag("KLOTZ", TagKlotz);
  RegisterTag("SATZ", TagSatzParts);
  RegisterTag("CHECKBOX", TagCheckBox);
  RegisterTag("MULTIPLE", TagMultiple);
}

}  // namespace kiv
