// Tags whose elements are built by other parts of the page control. Each handler here is
// replaced by the real one when that part is added.
#include "page/tags.h"

namespace kiv {

void TagKlotz(TTagContext&) {}
void TagButton(TTagContext&) {}
void TagMultiple(TTagContext&) {}
void TagEdit(TTagContext&) {}
void TagCheckBox(TTagContext&) {}
void TagInput(TTagContext&) {}
void TagRecorder(TTagContext&) {}
// The sentence font is the style part in force at SATZ.
void TagSatz(TTagContext& ctx) { ctx.page.emSlot = ctx.format.StylePart(); }

}  // namespace kiv
