// Executing link names: commands, pages, sounds, documents, web addresses, label links,
// check boxes, the page history and exercise series.
#include "view/links.h"

#include <algorithm>
#include <memory>

#include "page/alias_list.h"
#include "page/named_rects.h"
#include "page/parser.h"
#include "view/xpage.h"
#include "platform/encoding.h"
#include "platform/event_loop.h"
#include "platform/files.h"
#include "platform/form.h"
#include "platform/message_box.h"
#include "sound/xplayer.h"
#include "view/interaction.h"
#include "view/xlabel.h"

namespace kiv {

namespace {

const char* const kCaption = "*kiv";

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  return UpperCase(s.substr(0, prefix.size())) == UpperCase(prefix);
}

// A resolved file path as the file system sees it: "/" separators, no "*" mark.
std::string FilePathOf(TXPage& page, const std::string& name) {
  std::string path = page.ResolvePath(name);
  if (!path.empty() && path.front() == '*') path.erase(0, 1);
  return NormalizeSlashes(path);
}

// The label is made on first use and then kept, so ShowLabel can compare the new text with the
// caption left from the previous press.
TXLabel& PopupLabelOf(TXPage& page) {
  if (!page.popupLabel) page.popupLabel = MakeOwned<TXLabel>(&page, page.Buffer());
  return *page.popupLabel;
}

// The caption serves as the memory of what was pressed last. Pressing "@abc" three times shows the
// label, hides it, and shows it again: the second press swaps in a filler caption, so the third
// finds a different text.
void ShowLabel(TXPage& page, const std::string& text, const Rect& rect) {
  TXLabel& label = PopupLabelOf(page);
  if (label.Visible()) label.SetVisible(false);
  if (label.Caption() != text) {
    if (page.CanFocus()) page.SetFocus();
    // Link rectangles are in document coordinates; the label needs the page's own. With
    // scrollOffset 300, a link at top 340 gives a label position based on 40.
    label.ShowAt(rect.Offset(0, -page.scrollOffset), text);
  } else {
    // The same label again: it stays hidden, and the next press shows it anew.
    label.SetCaption("xxxxxx xxxxxx xxxxxx xxxxxx");
  }
}

// Asking is also doing: a part that accepts the name has acted on it by the time this returns
// true.
bool AnyPartTakesLink(TXPage& page, const std::string& name) {
  return FirstPart(page, [&](TPagePart& part) { return part.Link(page, name); }) != nullptr;
}

void ToggleCheckBox(TXPage& page, const std::string& name) {
  // The check-box part toggles its box and sets the condition of the name; a name no check
  // box has turns the condition off.
  if (!AnyPartTakesLink(page, "+" + name)) page.SetCondition(name, false);
  // Read back after the toggle, so OnCommand reports the resulting state: a click on "+a" sends
  // "+a" when the condition is now on and "-a" when it is off.
  const bool on = page.HasCondition(name);
  if (page.OnCommand) page.OnCommand((on ? "+" : "-") + name);
}

// Runs a command with the page closed to pointer input and the hourglass showing.
void RunCommand(TXPage& page, const std::string& command) {
  Form* form = page.GetForm();
  page.DisableInput();
  if (form) form->SetCursor(CursorKind::Hourglass);
  // Nothing thrown by the handler may get past this point, or EnableInput below would be skipped
  // and the page would stay closed to input.
  try {
    if (page.OnCommand) page.OnCommand(command);
  } catch (...) {
    EventLoop::Instance().ProcessMessages();
  }
  page.EnableInput();
  // A command that left the cursor at None keeps it that way; any other cursor goes back to the
  // default.
  if (form && form->CurrentCursor() != CursorKind::None) form->SetCursor(CursorKind::Default);
}

void PlaySound(TXPage& page, const std::string& name) {
  const std::string path = FilePathOf(page, name);
  // A missing sound is passed over silently, whereas OpenDocument tells the user about a missing
  // file.
  if (path.empty() || !FileExists(path)) return;
  TXPlayer& player = PagePlayer(page);
  player.fileName = path;
  player.Play();
}

void OpenDocument(TXPage& page, const std::string& name) {
  const std::string path = FilePathOf(page, name);
  if (!FileExists(path)) {
    ShowMessageBox(path + " konnte nicht gefunden werden!", kCaption, MB_OK | MB_ICONERROR);
    return;
  }
  // The literal is split after \xF6 because a hex escape takes in every hex digit that follows,
  // and the "ff" of the word would become part of it.
  if (!page.Host() || !page.Host()->OpenDocument(path))
    ShowMessageBox(path + " konnte nicht ge\xF6" "ffnet werden!", kCaption, MB_OK | MB_ICONINFORMATION);
}

void OpenWebAddress(TXPage& page, const std::string& address) {
  if (!page.Host() || !page.Host()->OpenDocument(address)) {
    ShowMessageBox("Internet-Verbindung konnte nicht ge\xF6" "ffnet werden!", kCaption,
                   MB_OK | MB_ICONINFORMATION);
  }
}

void ShowNextExercise(TXPage& page) {
  if (page.exercises.empty()) {
    page.ShowExercise(-1);  // tells the user there is nothing to show
    return;
  }
  page.ShowExercise(-1);
  page.SetScrollPosition(0);
  page.RenderPage();
}

// The top entry stands for the page being shown, so it is dropped and the one below is loaded:
// with a, b on the stack, b goes and a is opened. With a single entry the stack ends up empty and
// the page stays.
void GoBack(TXPage& page) {
  auto& history = page.History();
  if (!history.empty()) history.pop_back();
  if (!history.empty()) {
    // Copied, since a reference into the history would dangle if loading the page changed the
    // list.
    std::string last = history.back();
    page.SetXFile(last);
  }
}

// The tests after the command forms: label links, series, navigation, files by kind.
void ExecuteRest(TXPage& page, const std::string& name, const Rect& rect) {
  if (name.empty()) return;
  if (name.front() == '@') {
    ShowLabel(page, name.substr(1), rect);
    return;
  }
  // The whole word must be tested before the "EX" prefix further down: "EX" alone shows the next
  // exercise, while "EX FILE=a.kiv" starts a series.
  if (UpperCase(name) == "EX") {
    ShowNextExercise(page);
    return;
  }
  if (name == "END") {
    if (Form* form = page.GetForm())
      form->Close();
    else
      EventLoop::Instance().Terminate();
    return;
  }
  if (name == "-") {
    GoBack(page);
    return;
  }
  TInteraction& in = InteractionOf(page);
  // Without a page to continue with, a lone "+" falls through to the extension test, matches
  // nothing there and has no effect.
  if (name == "+" && !in.continuePage.empty()) {
    std::string next = in.continuePage;
    page.SetXFile(next);
    return;
  }
  if (StartsWithNoCase(name, "EX")) {
    ExecuteSeriesLink(page, name);
    return;
  }
  const std::string ext = LinkExtension(name);
  if (ext == ".htx" || ext == ".hkiv" || ext == ".html" || ext == ".kiv") {
    page.SetXFile(name);
  } else if (ext == ".wav" || ext == ".mp3") {
    PlaySound(page, name);
  } else if (ext == ".pdf" || ext == ".exe") {
    OpenDocument(page, name);
  }
}

}  // namespace

// Splits at the first mark; later ones stay in after, so "a|b|c" at '|' gives "a" and "b|c". The
// name must not be a view into before, which is overwritten while name is still needed.
void SplitAt(std::string_view name, char mark, std::string& before, std::string& after) {
  const std::size_t at = name.find(mark);
  if (at == std::string_view::npos) {
    before.assign(name);
    after.clear();
  } else {
    before.assign(name.substr(0, at));
    after.assign(name.substr(at + 1));
  }
}

// The extension comes with its dot and its case unchanged. Dots in folder names don't count:
// "a.b/c" gives an empty string, "a/b.c.kiv" gives ".kiv".
std::string LinkExtension(std::string_view name) {
  const std::size_t sep = name.find_last_of("\\/:");
  std::string_view last = sep == std::string_view::npos ? name : name.substr(sep + 1);
  const std::size_t dot = last.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(last.substr(dot));
}

bool IsSpecialTarget(std::string_view t) {
  if (t.empty()) return false;
  return t.front() == '@' || t == "+" || t == "%" || t == "-" || t == "ex" ||
         (t.size() >= 2 && t.substr(0, 2) == "EX");
}

// The length test leaves out a lone "+", which ExecuteRest uses to continue after a series.
bool IsCheckBoxLink(std::string_view name) { return name.size() > 1 && name.front() == '+'; }

// An alias the list doesn't know yields an empty string, which callers treat as no target; without
// a list the "#" name comes back unchanged.
std::string AliasValue(TXPage& page, const std::string& name) {
  if (!name.empty() && name.front() == '#' && page.aliases) return page.aliases->Get(name, "");
  return name;
}

// The alias is resolved before the split at kRightMark, so one alias can carry both a left and a
// right target. Its value may bring its own "@" part, which is cut off here.
void ClickLink(TXPage& page, std::string target, const Rect& rect, MouseButton button) {
  if (!target.empty() && target.front() == '#' && page.aliases) {
    target = AliasValue(page, target);
    target = target.substr(0, target.find('@'));
  }
  if (target.empty()) return;
  std::string left, right;
  SplitAt(target, kRightMark, left, right);
  // A target without the mark has an empty right half, so a right click on it does nothing.
  const std::string& chosen = button == MouseButton::Left ? left : right;
  if (!chosen.empty()) page.ExecuteLink(chosen, rect);
}

// The order of the tests decides the meaning. Check boxes and "?" questions are recognised before
// aliases are expanded, web addresses and commands after, so an alias may stand for either of the
// latter.
void TXPage::ExecuteLink(const std::string& nameIn, const Rect& rect) {
  std::string name = nameIn;
  if (name.empty()) return;
  if (IsCheckBoxLink(name)) {
    ToggleCheckBox(*this, name.substr(1));
    return;
  }
  if (name.front() == '?') {
    const std::string text = name.substr(1);
    if (HTMLChild()) {
      // A child page's questions go to the page it is shown in.
      for (Control* c = Parent(); c; c = c->Parent()) {
        // The search stops at the nearest enclosing page, even when that page has no handler for
        // the question.
        if (auto* parentPage = dynamic_cast<TXPage*>(c)) {
          if (parentPage->OnRightClick) parentPage->OnRightClick(Rect{}, text);
          return;
        }
      }
    } else if (OnRightClick) {
      OnRightClick(Rect{}, text);
      return;
    }
  }
  if (name.front() == '#' && aliases) {
    name = aliases->Get(name, "");
    if (name.empty()) return;
  }
  if (StartsWith(name, "http://") || StartsWith(name, "https://")) {
    OpenWebAddress(*this, name);
    return;
  }
  if (name.front() == kCommandMark) {
    std::string command, rest;
    // In the bracket form a link can follow the command: after the mark, "[save]next.htx" runs
    // "save" and then opens next.htx. Without a closing bracket, everything after "[" is the
    // command.
    if (name.size() > 1 && name[1] == '[') {
      const std::size_t close = name.find(']', 2);
      if (close == std::string::npos) {
        command = name.substr(2);
      } else {
        command = name.substr(2, close - 2);
        rest = name.substr(close + 1);
      }
    } else {
      command = name.substr(1);
      // Parts get the first chance at these two; when none takes the command, it goes on to
      // OnCommand like the others.
      if ((command == "rec" || command == "play") && AnyPartTakesLink(*this, command)) return;
    }
    // These commands are for the parts alone: OnCommand doesn't see them, and a link after the
    // bracket is dropped.
    if (StartsWith(command, "mchx")) {
      AnyPartTakesLink(*this, command);
      return;
    }
    // An empty command asks for nothing.
    if (!command.empty()) RunCommand(*this, command);
    if (rest.empty()) return;
    name = rest;
  }
  ExecuteRest(*this, name, rect);
}

void ExecuteSeriesLink(TXPage& page, const std::string& name) {
  TParser p(name);
  p.Quiet();
  p.ReadUntil("EX ");
  if (p.TakeError()) ShowMessageBox("EX nicht gefunden", kCaption, MB_OK | MB_ICONINFORMATION);

  int picks = -1;
  p.Expect("PICK=");
  if (!p.TakeError()) {
    p.ReadUntil(" ");
    if (!p.TakeError() && !TryStrToInt(p.Token(), picks)) picks = -1;
  }
  // Clears an error left by the PICK field, so that the check after FILE= sees its own result.
  p.TakeError();

  std::string file;
  p.Expect("FILE=");
  if (!p.TakeError()) {
    p.ReadUntil(" ");
    // No blank after the name means that FILE is the last field, so the remaining text is the
    // file.
    if (p.TakeError()) {
      file = p.Rest();
      p.MoveToEnd();
    } else {
      file = p.Token();
    }
  }
  if (file.empty()) ShowMessageBox("FILE= nicht gefunden", kCaption, MB_OK | MB_ICONINFORMATION);

  std::string next = "#weiter";
  p.TakeError();
  p.ReadUntil("WEITER=");
  if (!p.TakeError()) {
    p.ReadUntil(" ");
    next = p.TakeError() ? p.Rest() : p.Token();
  }
  if (!next.empty() && next.front() == '#' && page.aliases) next = page.aliases->Get(next, "");
  // ExecuteRest opens this page when a lone "+" is clicked; left empty, it turns that link off.
  InteractionOf(page).continuePage = next;

  page.PushHistory("");
  if (ExtractFileExt(file) != ".kiv") return;
  page.recentExercises.clear();
  page.exercisesLeft = picks;
  if (!page.LoadPageFile(NormalizeSlashes(file), true)) return;
  page.SetScrollPosition(0);
  page.RenderPage();
}

// Returns the first link whose file is missing, as its full name with any "@" part, or an empty
// string when none is found.
std::string TXPage::FindBadLink() {
  if (!linkRects) return {};
  const tNamed_rectangle_list& rects = *linkRects;
  for (int i = 0; i < rects.Count(); ++i) {
    const std::string& name = rects.Name(rects[i].nameIndex);
    if (name.empty()) return "(leeres Ziel)";
    std::string copy = name.substr(0, name.find('@'));
    // The command mark stands in for targets that name no file, so that the test below skips them.
    if (copy.empty() || copy == "%") copy = std::string(1, kCommandMark);
    if (copy.front() == '#' && aliases) {
      copy = aliases->Get(copy, "");
      if (copy.empty()) copy = std::string(1, kCommandMark);
    }
    // A command in brackets is removed to check the link behind it; with nothing behind it, the
    // copy is empty and skipped.
    if (StartsWith(copy, std::string(1, kCommandMark) + "[")) {
      if (std::size_t close = copy.find(']'); close != std::string::npos) copy.erase(0, close + 1);
    }
    if (copy.empty() || copy.front() == kCommandMark || StartsWith(copy, "http:") ||
        StartsWith(copy, "https:") || copy.front() == '-')
      continue;
    if (FileExists(FilePathOf(*this, copy))) continue;
    return name;
  }
  return {};
}

}  // namespace kiv
