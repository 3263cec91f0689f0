// The tags of drag tasks, sentence building, check boxes and multiple choice.
#pragma once

namespace kiv {

// Gives KLOTZ, SATZ, CHECKBOX, MULTIPLE and the DRAG form of A their handlers; the
// application calls it once at start.
void RegisterDragTags();

}  // namespace kiv
