/*
 * Holds the one list that ties tag names to handler functions, and the lookups over it. A lookup
 * walks the list from the top and returns the first entry that fits, by whole name or by leading
 * characters. Registration swaps the handler inside an existing entry, so later lookups get the
 * new one. Rows are not added or removed after the list is built, so a pointer to an entry stays
 * valid.
 */
#include "page/tags.h"

namespace kiv {

namespace {

// The list is built on the first call, so it is filled before any caller can use it. Row order
// matters where a prefix row could take a whole name: HTML stands above H and /HTML above /H,
// otherwise HTML would go to TagHeading.
std::vector<TTagEntry>& Table() {
  // Handlers of higher layers are set by RegisterTag when they start.
  static std::vector<TTagEntry> table = {
      {"/IF", false, true, TagEndIf},
      {"ELSE", false, true, TagElse},
      {"/TITLE", false, true, TagEndTitle},
      {"HTML", false, false, TagIgnore},
      {"/HTML", false, false, TagIgnore},
      {"TITLE", false, false, TagTitle},
      {"IF", false, false, TagIf},
      {"MAP", false, false, TagMap},
      {"AREA", false, false, TagArea},
      {"KLOTZ", false, false, TagNotBuilt},
      {"INV", false, false, TagInv},
      {"/INV", false, false, TagEndInv},
      {"CLEAR", false, false, TagClear},
      {"B", false, false, TagBold},
      {"/B", false, false, TagEndBold},
      {"I", false, false, TagItalic},
      {"/I", false, false, TagEndItalic},
      {"U", false, false, TagUnderline},
      {"/U", false, false, TagEndUnderline},
      {"STRONG", false, false, TagBold},
      {"/STRONG", false, false, TagEndBold},
      {"EM", false, false, TagEm},
      {"/EM", false, false, TagEndEm},
      {"CITE", false, false, TagItalic},
      {"/CITE", false, false, TagEndItalic},
      {"X", true, false, TagX},
      {"BOX", false, false, TagNotBuilt},
      {"ELLIPSE", false, false, TagNotBuilt},
      {"H", true, false, TagHeading},
      {"/H", true, false, TagEndHeading},
      {"P", false, false, TagParagraph},
      {"BR", false, false, TagBreak},
      {"A", false, false, TagNotBuilt},
      {"/A", false, false, TagNotBuilt},
      {"TT", false, false, TagTT},
      {"/TT", false, false, TagEndTT},
      {"FONT", false, false, TagFont},
      {"/FONT", false, false, TagEndFont},
      {"W", false, false, TagPhrase},
      {"/W", false, false, TagEndPhrase},
      {"PRE", false, false, TagPre},
      {"/PRE", false, false, TagEndPre},
      {"IMG", false, false, TagNotBuilt},
      {"BODY", false, false, TagNotBuilt},
      {"CENTER", false, false, TagCenter},
      {"/CENTER", false, false, TagEndCenter},
      {"BUTTON", false, false, TagNotBuilt},
      {"MULTIPLE", false, false, TagNotBuilt},
      {"EDIT", false, false, TagNotBuilt},
      {"INCLUDE", false, false, TagInclude},
      {"ALIAS", false, false, TagAlias},
      {"DEFINE", false, false, TagDefine},
      {"COLORS", false, false, TagColors},
      {"BLOCK", false, false, TagBlock},
      {"RIGHT", false, false, TagRight},
      {"ONCLICK", false, false, TagOnClick},
      {"CHECKBOX", false, false, TagNotBuilt},
      {"INPUT", false, false, TagNotBuilt},
      {"RECORDER", false, false, TagNotBuilt},
      {"+", true, false, TagApplyStyle},
      {"SATZ", false, false, TagSatz},
  };
  return table;
}

}  // namespace

const std::vector<TTagEntry>& TagTable() { return Table(); }

// The name is compared whole, for prefix rows too: H is registered as "H", not as "H1". A second
// call for the same name replaces the first handler. Rows that share a handler, such as B and
// STRONG, are changed one at a time.
bool RegisterTag(std::string_view name, TTagHandler handler) {
  for (TTagEntry& e : Table()) {
    if (e.name != name) continue;
    e.handler = handler;
    return true;
  }
  return false;
}

void TagNotBuilt(TTagContext&) {}

void TagSatz(TTagContext& ctx) { ctx.page.emSlot = ctx.format.StylePart(); }

const TTagEntry* FindTag(std::string_view upperName) {
  for (const TTagEntry& e : TagTable()) {
    // For a prefix row, substr cuts "H2" to "H". A name shorter than the prefix stays short and
    // compares unequal.
    if (e.prefix ? upperName.substr(0, e.name.size()) == e.name : upperName == e.name) return &e;
  }
  return nullptr;
}

}  // namespace kiv
