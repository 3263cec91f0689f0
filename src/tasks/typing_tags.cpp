/*
 * Connects tag names with their handlers. Each handler looks up its task list from the page of the
 * tag being read, so one registration serves different pages.
 */
#include "tasks/typing_tags.h"

#include "page/tags.h"
#include "tasks/button_list.h"
#include "tasks/entry_field.h"
#include "tasks/typing_tasks.h"
#include "view/body_tags.h"
#include "view/xpage.h"

namespace kiv {

void RegisterTypingTags() {
  RegisterTag("EDIT", [](TTagContext& ctx) { EditTag(ctx, PartOf<tTippAufgabenListe>(PageOf(ctx))); });
  RegisterTag("INPUT", [](TTagContext& ctx) { InputTag(ctx, PartOf<TEntryFieldPart>(PageOf(ctx))); });
  RegisterTag("BUTTON", [](TTagContext& ctx) { ButtonTag(ctx, PartOf<tButtonListe>(PageOf(ctx))); });
  // GapTag returns -1 when it takes no further gap, which makes the first function answer false.
  RegisterAnchorGap({
      [](TTagContext& ctx) { return GapTag(ctx, PartOf<tTippAufgabenListe>(PageOf(ctx))) >= 0; },
      [](TTagContext& ctx) { GapWithoutBorder(ctx, PartOf<tTippAufgabenListe>(PageOf(ctx))); },
  });
}

}  // namespace kiv
