#include "app/shortcuts.h"

#include "app/app.h"
#include "app/helpers.h"
#include "platform/desktop_paths.h"
#include "platform/encoding.h"
#include "platform/file_streams.h"
#include "platform/files.h"
#include "platform/message_box.h"

namespace kiv {

namespace {

constexpr const char* kShortcutName = "kiv626";

// A value of the Exec key: quoted, with the characters the quoting reserves escaped, and
// then escaped once more as every string value of the file is.
std::string ExecArgument(const std::string& utf8Path) {
  std::string quoted = "\"";
  for (char c : utf8Path) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  std::string out;
  for (char c : quoted) {
    if (c == '\\') out += "\\\\";
    else if (c == '%') out += "%%";
    else out += c;
  }
  return out;
}

// Control characters would end the line or break the file; paths never need them.
std::string StringValue(const std::string& utf8) {
  std::string out;
  for (char c : utf8) {
    if (c == '\\') out += "\\\\";
    else if (static_cast<unsigned char>(c) >= 0x20) out += c;
  }
  return out;
}

std::string IconFor(const std::string& target) {
  std::string svg = ExtractFilePath(target) + "kiv626.svg";
  return FileExists(svg) ? svg : std::string();
}

}  // namespace

std::string ShortcutFolder(int kind) {
  if (kind == kShortcutDesktop) {
    std::string desktop = DesktopFolder();
    // A desktop folder that does not exist means the session shows no desktop icons.
    return DirectoryExists(desktop) ? desktop : std::string();
  }
  if (kind == kShortcutPrograms) return ApplicationsFolder();
  return {};
}

std::string DesktopEntryText(const std::string& target, const std::string& icon) {
  std::string text =
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Version=1.0\n"
      "Name=kiv626\n"
      "GenericName=Vocabulary trainer\n"
      "GenericName[de]=Vokabeltrainer\n"
      "Comment=Learn the words of a language with pictures and sounds\n"
      "Comment[de]=W\xC3\xB6rter einer Sprache mit Bildern und Kl\xC3\xA4ngen lernen\n"
      "Exec=" + ExecArgument(Cp1252ToUtf8(target)) + "\n";
  if (!icon.empty()) text += "Icon=" + StringValue(Cp1252ToUtf8(icon)) + "\n";
  text +=
      "Terminal=false\n"
      "Categories=Education;Languages;\n";
  return text;
}

void MakeShortcut(const std::string& target, const std::string& name, int kind, bool remove) {
  std::string folder = ShortcutFolder(kind);
  if (folder.empty() || name.empty()) return;
  std::string file = folder + name + ".desktop";
  if (remove) {
    if (FileExists(file)) RemoveFile(file);
    return;
  }
  if (!CreateDirectories(folder)) return;
  if (!WriteFileAtomic(file, DesktopEntryText(target, IconFor(target)))) return;
  // File managers start launchers on the desktop only when they are executable.
  MakeExecutable(file);
}

void OfferShortcuts(App& app) {
  std::string target = ExecutablePath();
  if (ShowKeyMessage(app, "#scdesktop", {}, MB_YESNO | MB_ICONQUESTION) == IDYES)
    MakeShortcut(target, kShortcutName, kShortcutDesktop, false);
  MakeShortcut(target, kShortcutName, kShortcutPrograms, false);
  app.settings.offerShortcuts = false;
}

void RemoveShortcuts(App& app) {
  if (ShowKeyMessage(app, "#cunshort", {}, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  std::string target = ExecutablePath();
  MakeShortcut(target, kShortcutName, kShortcutDesktop, true);
  MakeShortcut(target, kShortcutName, kShortcutPrograms, true);
}

}  // namespace kiv
