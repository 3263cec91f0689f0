// Conditions (IF, ELSE, /IF) and definitions (DEFINE, ALIAS, COLORS, ONCLICK).
#include "page/parser.h"
#include "page/tags.h"
#include "platform/encoding.h"

namespace kiv {

namespace {

// An alias with an empty value counts as not set, as does any alias on a page without an alias
// table.
bool AliasSet(const TPageDocument& page, const std::string& name) {
  return page.aliases && !page.aliases->Get(name, "").empty();
}

}  // namespace

// The first character picks the kind of condition: $ a variable, ? a question to the OnSpecialCode
// callback, # an alias, and no mark a named condition. The text is kept in currentCondition
// because ELSE has to know the kind again.
void TagIf(TTagContext& ctx) {
  TPageDocument& page = ctx.page;
  page.titleFlag = false;
  std::string cond = ctx.parser.Rest();
  if (cond.empty()) return;
  page.currentCondition = cond;
  if (cond.front() == '$') {
    std::size_t eq = cond.find('=');
    if (eq != std::string::npos) {
      // For "$a=Yes" eq is 2, so the name is "a" and the value to compare is "Yes". Case is
      // ignored in the comparison.
      std::string name = cond.substr(1, eq - 1);
      std::string compare = cond.substr(eq + 1, 255);
      page.skip = LowerCase(page.GetVariable(name)) != LowerCase(compare);
    } else {
      // Without "=" the text is shown when the variable has any value at all.
      page.skip = page.GetVariable(cond.substr(1, 255)).empty();
    }
  } else if (cond.front() == '?') {
    // The callback gets the text after the "?" and overwrites it with its answer. Without a
    // callback the answer stays empty, so the text is skipped.
    std::string answer;
    if (page.OnSpecialCode) {
      answer = cond.substr(1);
      page.OnSpecialCode(answer);
    }
    page.skip = answer != "+";
  } else if (cond == "#ex") {
    // Has to be tested before the general # case, which would look "#ex" up as an alias.
    page.skip = !page.exerciseMode;
  } else if (cond.front() == '#') {
    if (!AliasSet(page, cond)) page.skip = true;
  } else {
    if (!page.HasCondition(cond)) page.skip = true;
  }
}

// Alias, exercise and named conditions are evaluated again. For $ and ? the flag is just turned
// round, so the callback is not asked twice and a DEFINE in the first branch cannot alter the
// choice.
void TagElse(TTagContext& ctx) {
  TPageDocument& page = ctx.page;
  const std::string& cond = page.currentCondition;
  if (cond == "#ex")
    page.skip = page.exerciseMode;
  else if (!cond.empty() && cond.front() == '#')
    page.skip = AliasSet(page, cond);
  else if (!cond.empty() && (cond.front() == '?' || cond.front() == '$'))
    page.skip = !page.skip;
  else
    page.skip = page.HasCondition(cond);
  page.currentCondition.clear();
}

void TagEndIf(TTagContext& ctx) {
  ctx.page.skip = false;
  ctx.page.currentCondition.clear();
}

// DEFINE and ALIAS list pairs written as LEAD name="value"; each complete pair is handed on.
template <typename OnPair>
void ReadQuotedPairs(TParser& p, const char* lead, OnPair onPair) {
  p.Quiet();
  p.ReadUntil(lead);
  // Running out of pairs is the normal end, so errors are polled after each step. In $a="x" $b="y"
  // one round takes a and x, then moves on to the next $.
  while (!p.TakeError()) {
    p.ReadUntil("=");
    if (p.TakeError()) break;
    std::string name = Trim(p.Token());
    p.Expect("\"");
    if (p.TakeError()) break;
    p.ReadUntil("\"");
    if (p.TakeError()) break;
    if (!name.empty()) onPair(name, p.Token());
    p.ReadUntil(lead);
  }
}

void TagDefine(TTagContext& ctx) {
  ReadQuotedPairs(ctx.parser, "$", [&](const std::string& name, std::string value) {
    // Braces let a value carry markup: {B} becomes <B>, 'x' becomes "x".
    if (value.find('{') != std::string::npos) {
      // Apostrophes are turned only in values that hold a "{", so a plain value keeps its own.
      for (char& c : value) {
        if (c == '\'') c = '"';
        else if (c == '{') c = '<';
        else if (c == '}') c = '>';
      }
    }
    ctx.page.SetVariable(name, value);
  });
}

void TagAlias(TTagContext& ctx) {
  ReadQuotedPairs(ctx.parser, "#", [&](const std::string& name, std::string value) {
    if (!value.empty() && value.front() == '!') value = ctx.page.NumberedLink(value);
    // The scan has consumed the "#", but IF and coordinate lists look an alias up with it, so it
    // goes back into the key.
    ctx.page.SetAlias("#" + name, value);
  });
}

void TagColors(TTagContext& ctx) {
  TParser& p = ctx.parser;
  TPageDocument& page = ctx.page;
  p.Quiet();
  for (;;) {
    p.ReadUntil("=");
    // Names are stored in lower case because ColorValue lowers the text it looks up.
    std::string name = p.TakeError() ? std::string() : Trim(LowerCase(p.Token()));
    std::string value;
    bool last = false;
    p.ReadUntil(" ");
    // The last value has no space after it, so the failed read means that the rest of the text is
    // the value.
    if (p.TakeError()) {
      value = Trim(p.Rest());
      last = true;
    } else {
      value = Trim(p.Token());
    }
    if (!name.empty()) {
      bool replaced = false;
      for (auto& [n, v] : page.colourNames) {
        if (n == name && !v.empty()) {
          v = value;
          replaced = true;
          break;
        }
      }
      if (!replaced) page.colourNames.emplace_back(name, value);
    }
    if (last) break;
  }
}

void TagOnClick(TTagContext& ctx) {
  TParser& p = ctx.parser;
  p.Strict();
  p.Expect("HREF");
  ctx.page.clickTarget = p.ReadQuoted();
  p.ReadUntil("RETURN");
  // The first target marked RETURN stays the enter target, while clickTarget follows the latest
  // ONCLICK.
  if (!p.TakeError() && ctx.page.enterTarget.empty()) ctx.page.enterTarget = ctx.page.clickTarget;
}

}  // namespace kiv
