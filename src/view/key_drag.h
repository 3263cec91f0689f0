// Dragging by keys: with the ring on a drag block or a sentence tile, Return or Space picks
// it up, the arrows, Tab, Home and End carry it from place to place (holes, sentence slots),
// Return or Space lays it down and Escape puts it back. Every step is the pointer's own drag
// step, so a key drop is checked, drawn, flown home and reported like a pointer drop.
#pragma once

#include "platform/types.h"

namespace kiv {

class TXPage;
class TPagePart;

// Picks up the item at the document rectangle (one of the part's KeyDragItems); false when
// nothing could be lifted there.
bool KeyLift(TXPage& page, const Rect& item);
// An item picked up by a key is being carried.
bool KeyLifted(TXPage& page);
// A key while an item is carried; true when it was used.
bool KeyDragKey(TXPage& page, int key, int shift);
// Lays the carried item back where it was picked (Escape, or the pointer takes over).
void PutBack(TXPage& page);

}  // namespace kiv
