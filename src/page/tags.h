// Tag handlers and the one table that maps tag names to them.
#pragma once

#include <string_view>
#include <vector>

#include "page/xpage.h"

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

// Elements built by other parts of the page (tags_pending.cpp until they arrive).
void TagKlotz(TTagContext&);
void TagBox(TTagContext&);
void TagEllipse(TTagContext&);
void TagAnchor(TTagContext&);
void TagEndAnchor(TTagContext&);
void TagImg(TTagContext&);
void TagBody(TTagContext&);
void TagButton(TTagContext&);
void TagMultiple(TTagContext&);
void TagEdit(TTagContext&);
void TagCheckBox(TTagContext&);
void TagInput(TTagContext&);
void TagRecorder(TTagContext&);
void TagSatz(TTagContext&);

}  // namespace kiv
