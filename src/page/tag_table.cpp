#include "page/tags.h"

namespace kiv {

const std::vector<TTagEntry>& TagTable() {
  static const std::vector<TTagEntry> table = {
      {"/IF", false, true, TagEndIf},
      {"ELSE", false, true, TagElse},
      {"/TITLE", false, true, TagEndTitle},
      {"HTML", false, false, TagIgnore},
      {"/HTML", false, false, TagIgnore},
      {"TITLE", false, false, TagTitle},
      {"IF", false, false, TagIf},
      {"MAP", false, false, TagMap},
      {"AREA", false, false, TagArea},
      {"KLOTZ", false, false, TagKlotz},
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
      {"BOX", false, false, TagBox},
      {"ELLIPSE", false, false, TagEllipse},
      {"H", true, false, TagHeading},
      {"/H", true, false, TagEndHeading},
      {"P", false, false, TagParagraph},
      {"BR", false, false, TagBreak},
      {"A", false, false, TagAnchor},
      {"/A", false, false, TagEndAnchor},
      {"TT", false, false, TagTT},
      {"/TT", false, false, TagEndTT},
      {"FONT", false, false, TagFont},
      {"/FONT", false, false, TagEndFont},
      {"W", false, false, TagPhrase},
      {"/W", false, false, TagEndPhrase},
      {"PRE", false, false, TagPre},
      {"/PRE", false, false, TagEndPre},
      {"IMG", false, false, TagImg},
      {"BODY", false, false, TagBody},
      {"CENTER", false, false, TagCenter},
      {"/CENTER", false, false, TagEndCenter},
      {"BUTTON", false, false, TagButton},
      {"MULTIPLE", false, false, TagMultiple},
      {"EDIT", false, false, TagEdit},
      {"INCLUDE", false, false, TagInclude},
      {"ALIAS", false, false, TagAlias},
      {"DEFINE", false, false, TagDefine},
      {"COLORS", false, false, TagColors},
      {"BLOCK", false, false, TagBlock},
      {"RIGHT", false, false, TagRight},
      {"ONCLICK", false, false, TagOnClick},
      {"CHECKBOX", false, false, TagCheckBox},
      {"INPUT", false, false, TagInput},
      {"RECORDER", false, false, TagRecorder},
      {"+", true, false, TagApplyStyle},
      {"SATZ", false, false, TagSatz},
  };
  return table;
}

const TTagEntry* FindTag(std::string_view upperName) {
  for (const TTagEntry& e : TagTable()) {
    if (e.prefix ? upperName.substr(0, e.name.size()) == e.name : upperName == e.name) return &e;
  }
  return nullptr;
}

}  // namespace kiv
