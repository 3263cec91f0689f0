// INCLUDE: scans another file into the page at this point.
#include <algorithm>

#include "page/parser.h"
#include "page/tags.h"
#include "platform/files.h"
#include "platform/message_box.h"

namespace kiv {

void TagInclude(TTagContext& ctx) {
  TPageDocument& page = ctx.page;
  TParser& p = ctx.parser;
  std::string name;
  try {
    p.Strict();
    p.Expect("HREF");
    name = p.ReadQuoted();
  } catch (const EParseError&) {
    ShowMessageBox("Fehler bei INCLUDE <2>!!!", "*kiv", MB_OK | MB_ICONINFORMATION);
    return;
  }
  std::string path = page.ResolvePath(name);
  if (path.empty() || !FileExists(path)) {
    ShowMessageBox("INCLUDE-Datei wurde nicht gefunden " + path + "!!!", "*kiv",
                   MB_OK | MB_ICONERROR);
    return;
  }
  // A file that includes itself (directly or through others), or nesting too deep for any
  // real page, would never end.
  bool circular = std::find(page.includeStack.begin(), page.includeStack.end(), path) !=
                  page.includeStack.end();
  bool ok = false;
  if (!circular && page.includeDepth < TPageDocument::kMaxIncludeDepth) {
    ++page.includeDepth;
    page.includeStack.push_back(path);
    try {
      ok = page.LoadPageFile(path, false);
    } catch (const std::exception&) {
      ok = false;
    }
    page.includeStack.pop_back();
    --page.includeDepth;
    ctx.format = page.currentFormat;
  }
  if (!ok) ShowMessageBox("Fehler bei INCLUDE!!!", "*kiv", MB_OK | MB_ICONINFORMATION);
}

}  // namespace kiv
