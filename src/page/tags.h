// Tag handlers and the one table that maps tag names to them.
//
// The table lists every tag of the page language in dispatch order. The document's own tags
// (formatting, conditions, styles, includes) have their handlers here; the tags of the
// page's look (BODY, BOX, ELLIPSE, IMG, A) are registered by view/ (RegisterViewTags, run
// by every page control), the task tags (KLOTZ, EDIT, INPUT, CHECKBOX, MULTIPLE, BUTTON,
// RECORDER...) by tasks/ from a registration function the application calls at start.
// Until then such a tag is handled by TagNotBuilt.
#pragma once

#include <string_view>
#include <vector>

#include "page/page_document.h"

namespace kiv {

using TTagHandler = void (*)(TTagContext&);

struct TTagEntry {
  std::string_view name;   // upper case
  bool prefix;             // the name is a prefix of the tag names it handles
  bool whileSkipping;      // acts also while IF or TITLE skip
  TTagHandler handler;
};

// In dispatch order: the first entry that matches wins.
const std::vector<TTagEntry>& TagTable();
// The entry for an upper-case tag name, or nullptr.
const TTagEntry* FindTag(std::string_view upperName);
// Gives the table's entry `name` (upper case, as listed, e.g. "BOX" or "/A") its handler.
// False when the table has no such entry: the set of tags is fixed, only who handles one
// is not.
bool RegisterTag(std::string_view name, TTagHandler handler);

// A tag whose part is not built: the scan has cut out the tag's text, so its attributes
// are read by nobody and the tag leaves no trace.
void TagNotBuilt(TTagContext&);

// Formatting (tags_format.cpp).
void TagIgnore(TTagContext&);
void TagTitle(TTagContext&);
void TagEndTitle(TTagContext&);
void TagInv(TTagContext&);
void TagEndInv(TTagContext&);
void TagClear(TTagContext&);
void TagBold(TTagContext&);
void TagEndBold(TTagContext&);
void TagItalic(TTagContext&);
void TagEndItalic(TTagContext&);
void TagUnderline(TTagContext&);
void TagEndUnderline(TTagContext&);
void TagEm(TTagContext&);
void TagEndEm(TTagContext&);
void TagX(TTagContext&);
void TagHeading(TTagContext&);
void TagEndHeading(TTagContext&);
void TagParagraph(TTagContext&);
void TagBreak(TTagContext&);
void TagTT(TTagContext&);
void TagEndTT(TTagContext&);
void TagFont(TTagContext&);
void TagEndFont(TTagContext&);
void TagPhrase(TTagContext&);
void TagEndPhrase(TTagContext&);
void TagPre(TTagContext&);
void TagEndPre(TTagContext&);
void TagCenter(TTagContext&);
void TagEndCenter(TTagContext&);
void TagRight(TTagContext&);
void TagBlock(TTagContext&);

// Variables, conditions and definitions (tags_condition.cpp).
void TagIf(TTagContext&);
void TagElse(TTagContext&);
void TagEndIf(TTagContext&);
void TagDefine(TTagContext&);
void TagAlias(TTagContext&);
void TagColors(TTagContext&);
void TagOnClick(TTagContext&);

// Styles and image maps (tags_style.cpp).
void TagApplyStyle(TTagContext&);
void TagMap(TTagContext&);
void TagArea(TTagContext&);
// FONT ID: defines a named style from the current format (called by TagFont).
void DefineStyle(TTagContext& ctx, const std::string& name, const tStylePart& before,
                 bool lineSpacingGiven, int lineSpacingN, int lineSpacingBefore,
                 bool trackingGiven, int trackingN, int trackingBefore);

// Files (tags_include.cpp).
void TagInclude(TTagContext&);

// SATZ: the sentence font is the style part in force at the tag (tag_table.cpp). The
// sentence part's handler calls it first when it is registered.
void TagSatz(TTagContext&);

}  // namespace kiv
