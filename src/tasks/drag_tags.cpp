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

// The view reads the A tag; a DRAG anchor then makes the part whose holes its words become.
void TagAnchorWithDrag(TTagContext& ctx) {
  TagAnchor(ctx);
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
  // The view's tags first: they are registered once, so its A handler cannot replace the
  // extension later. Registering again sets the same handlers.
  RegisterViewTags();
  RegisterTag("A", TagAnchorWithDrag);
  RegisterTag("KLOTZ", TagKlotz);
  RegisterTag("SATZ", TagSatzParts);
  RegisterTag("CHECKBOX", TagCheckBox);
  RegisterTag("MULTIPLE", TagMultiple);
}

}  // namespace kiv
