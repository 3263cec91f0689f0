// Shortcuts to the program as freedesktop launchers: "kiv626.desktop" on the desktop and in
// the desktop's program menu.
#pragma once

#include <string>

namespace kiv {

struct App;

// Folder kinds as the program numbers them; only the desktop and the program menu exist
// here, the others have no place on a freedesktop system.
enum ShortcutKind : int {
  kShortcutDesktop = 0,
  kShortcutQuickLaunch = 1,
  kShortcutSendTo = 2,
  kShortcutStartMenu = 3,
  kShortcutPrograms = 4
};

// The folder of a kind ("/" at the end), or empty when the desktop has none.
std::string ShortcutFolder(int kind);

// The launcher's text: runs target, shows icon (a path, or empty for none).
std::string DesktopEntryText(const std::string& target, const std::string& icon);

// Creates (replacing an older one) or removes folder + name + ".desktop" for the program
// file target. Nothing happens when the kind has no folder; failures are not reported.
void MakeShortcut(const std::string& target, const std::string& name, int kind, bool remove);

// The offer after an installation ("register" on the command line): asks about the desktop,
// always adds the menu entry, and is made once per run.
void OfferShortcuts(App& app);

// "unshort": asks, then removes both shortcuts.
void RemoveShortcuts(App& app);

}  // namespace kiv
