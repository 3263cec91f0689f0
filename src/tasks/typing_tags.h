// The tags of typing tasks, entry fields and page buttons.
#pragma once

namespace kiv {

// Gives EDIT, INPUT, BUTTON and the GAP form of A their handlers; called once at start.
void RegisterTypingTags();

}  // namespace kiv
