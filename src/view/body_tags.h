// The tags that give a page its look beyond text: BODY, BOX, ELLIPSE and IMG.
#pragma once

#include <string>

#include "platform/types.h"
#include "view/xpage.h"

namespace kiv {

class TBoxList;

// A hover picture value from here upward holds a frame colour (IMG FCOLOR) instead.
constexpr int kFrameColourBase = 0x0A000000;

void TagBody(TTagContext& ctx);
void TagBox(TTagContext& ctx);
void TagEllipse(TTagContext& ctx);
void TagImg(TTagContext& ctx);
void TagAnchor(TTagContext& ctx);     // anchor_tag.cpp
// The GAP form of A, given by the tasks layer (until then the word is only coloured):
// `read` makes the answer field behind the gap word (the parser stands after GAP) and says
// whether it did; `frameless` takes the frame off that field when the same tag says NOBORDER.
struct TAnchorGapReader {
  bool (*read)(TTagContext&);
  void (*frameless)(TTagContext&);
};
void RegisterAnchorGap(TAnchorGapReader reader);
void TagEndAnchor(TTagContext& ctx);

// Gives the look tags (BODY, BOX, ELLIPSE, IMG, A, /A) their handlers in the tag table;
// every page control runs it when it is made.
void RegisterViewTags();

// What BOX LOMO sets up for the photo wall.
struct TLomoSetup {
  int boxIndex = -1;
  std::string dir;        // folder prefix of the pictures
  std::string list;       // picture names separated by "|"
  Rect zone2{};           // second zone (x, y, w, h as given), empty when none
  bool hasZone2 = false;
  int speed = 500;        // refresh interval, ms
};

// The page's box list, created by the first box of a page.
TBoxList& EnsureBoxes(TXPage& page);

// "!+" / "!-": the next or previous numbered page next to the current one, or empty when
// that file does not exist; sets or removes the condition "next" or "prev".
std::string NextOrPreviousPage(TXPage& page, const std::string& value);

// Loads the page's background picture; a file that cannot be loaded is ignored.
void LoadBackgroundPicture(TXPage& page, const std::string& path);

// Starts the timed jump of BODY WAIT: after `ms` the link is executed when AutoJump is on.
void StartTimedJump(TXPage& page, int ms, const std::string& link);

}  // namespace kiv
