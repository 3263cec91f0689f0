#include "tasks/drag_tags.h"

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

void TagKlotz(TTagContext& ctx) { ReadKlotzTag(ctx, PartOf<tDragAufgabenListe>(PageOf(ctx))); }

void TagSatzParts(TTagContext& ctx) {
  TagSatz(ctx);
  ReadSatzTag(ctx, PartOf<tSatzbauListe>(PageOf(ctx)));
}

void TagCheckBox(TTagContext& ctx) { ReadCheckBoxTag(ctx, PartOf<TCheckBoxList>(PageOf(ctx))); }

void TagMultiple(TTagContext& ctx) {
  ReadMultipleTag(ctx, PartOf<TChoiceQuestions>(PageOf(ctx)));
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
