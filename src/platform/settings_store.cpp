// File form: UTF-8 text, one "[key path]" line per section, then "name=T:text" lines with
// T = s (string), i (integer) or b (boolean, 0 or 1). In names and values, backslashes,
// control characters and characters that would break the line structure are written as
// \\ or \xHH, so every Windows-1252 string comes back exactly as it was written. Key paths
// keep their backslashes as separators; there "%HH" stands for "]", "%" and control characters.
#include "platform/settings_store.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/files_internal.h"

namespace kiv {

namespace {

// 16 MiB, the size limit Load hands to ReadWholeFile.
constexpr std::size_t kMaxSettingsFile = 16u << 20;

// "/" and "\" both separate; empty components and outer separators are dropped.
std::string NormalizeKey(std::string_view key) {
  // A separator is held back until the next ordinary character arrives, so runs collapse and outer
  // ones vanish: "/Software//kiv/" becomes "Software\kiv". Running the result through again
  // changes nothing, which lets callers normalize freely.
  std::string out;
  bool pendingSeparator = false;
  for (char c : key) {
    if (c == '\\' || c == '/') {
      pendingSeparator = !out.empty();
      continue;
    }
    if (pendingSeparator) out += '\\';
    pendingSeparator = false;
    out += c;
  }
  return out;
}

// Whether `key` is `ancestor` itself or lies below it (both normalized).
bool IsAtOrBelow(std::string_view key, std::string_view ancestor) {
  // The empty key is the root, and everything lies below it.
  if (ancestor.empty()) return true;
  if (key.size() < ancestor.size()) return false;
  if (!SameText(key.substr(0, ancestor.size()), ancestor)) return false;
  // A matching prefix is not enough: "Software\kivi" starts with "Software\kiv" but is a sibling,
  // so the prefix must end the key or be followed by a separator.
  return key.size() == ancestor.size() || key[ancestor.size()] == '\\';
}

const char kHex[] = "0123456789ABCDEF";

// `special` lists the characters that need escaping in this position besides the
// backslash and control characters.
std::string Escape(std::string_view text, std::string_view special) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Where char is signed, bytes from 0x80 up would be negative, pass the test for control
    // characters and index kHex out of range. Unsigned, letters such as 0xFC go through unescaped.
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\\') {
      out += "\\\\";
    } else if (c < 0x20 || c == 0x7F || special.find(static_cast<char>(c)) != std::string_view::npos) {
      // Two fixed digits, high half first: a line feed (0x0A) becomes \x0A and "=" becomes \x3D.
      // This keeps each value on a single line of the file.
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// A value name must not contain the separator nor look like a section or a comment.
std::string EscapeName(std::string_view name) {
  // Without this, substr(1) on an empty view would throw. A one-character name is fine, as its
  // rest is simply empty.
  if (name.empty()) return {};
  // "[", ";" and "#" matter to Load only at the start of a line, but "=" is escaped throughout
  // because Load splits at the first one it finds.
  return Escape(name.substr(0, 1), "=[;#") + Escape(name.substr(1), "=");
}

std::string EscapeKey(std::string_view key) {
  std::string out;
  for (char ch : key) {
    unsigned char c = static_cast<unsigned char>(ch);
    // Escaping "%" itself keeps the form reversible: a literal "%5D" in a key is written "%255D"
    // and is not read back as "]".
    if (c < 0x20 || c == 0x7F || c == ']' || c == '%') {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reverses EscapeKey. A "%" without two hex digits after it gives false, and `out` then holds only
// the part decoded so far, so callers must drop it.
bool UnescapeKey(std::string_view text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return false;
    int hi = HexDigit(text[i + 1]);
    int lo = HexDigit(text[i + 2]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return true;
}

// Reverses Escape, working on text already converted to Windows-1252, so \xHH names a byte of that
// code page. An unknown or cut-off escape gives false and leaves `out` partly filled.
bool Unescape(std::string_view text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c != '\\') {
      out += c;
      continue;
    }
    if (i + 1 >= text.size()) return false;
    char e = text[++i];
    if (e == '\\') {
      out += '\\';
    } else if (e == 'x' && i + 2 < text.size()) {
      int hi = HexDigit(text[i + 1]);
      int lo = HexDigit(text[i + 2]);
      if (hi < 0 || lo < 0) return false;
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      return false;
    }
  }
  return true;
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  // The passwd record belongs to the C library and a later call may overwrite it; returning a
  // std::string copies the folder at once.
  if (passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return ".";
}

}  // namespace

std::string SettingsStore::DefaultPath() {
  const char* own = std::getenv("KIV626_SETTINGS");
  // An override is taken as it stands, even when relative. Paths are kept in Windows-1252 in the
  // store, hence the conversion from the environment's UTF-8.
  if (own && *own) return Utf8ToCp1252(own);
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored, as the XDG base directory rules ask.
  std::string base = (xdg && *xdg == '/') ? std::string(xdg) : HomeFolder() + "/.config";
  return Utf8ToCp1252(IncludeTrailingSlash(base) + "kiv626/settings.ini");
}

// Only remembers the path; the store stays empty until Load or a write fills it.
SettingsStore::SettingsStore(std::string filePath) : path_(std::move(filePath)) {}

// Replaces everything in memory, unsaved changes included. Comment lines and lines not understood
// are not kept, so a later Save writes the file without them.
void SettingsStore::Load() {
  sections_.clear();
  damaged_ = false;
  std::optional<std::string> data = ReadWholeFile(path_, kMaxSettingsFile);
  if (!data) return;
  Section* current = nullptr;
  std::size_t pos = 0;
  while (pos < data->size()) {
    std::size_t end = data->find('\n', pos);
    // The last line may lack its line feed; `pos` then passes the end and the loop stops.
    if (end == std::string::npos) end = data->size();
    std::string_view rawLine(data->data() + pos, end - pos);
    pos = end + 1;
    // Accepts CRLF files. A carriage return that belongs to a value is written as \x0D, so none is
    // lost here.
    if (!rawLine.empty() && rawLine.back() == '\r') rawLine.remove_suffix(1);
    if (rawLine.empty() || rawLine.front() == ';' || rawLine.front() == '#') continue;
    bool lossless = false;
    std::string line = Utf8ToCp1252(rawLine, &lossless);
    if (!lossless) {
      // After an unreadable header, the values that follow must not land in the previous section.
      // An unreadable value line leaves the section open.
      current = rawLine.front() == '[' ? nullptr : current;
      damaged_ = true;
      continue;
    }
    if (line.front() == '[') {
      current = nullptr;
      std::string key;
      if (line.back() != ']' || line.size() < 2 ||
          !UnescapeKey(std::string_view(line).substr(1, line.size() - 2), key)) {
        damaged_ = true;
        continue;  // values up to the next good section header have no home
      }
      key = NormalizeKey(key);
      // A header seen before reopens its section, so repeated sections merge. push_back may move
      // the sections, which is why `current` is set anew right after it.
      current = Find(key);
      if (!current) {
        sections_.push_back(Section{key, {}});
        current = &sections_.back();
      }
      continue;
    }
    // From here on every skipped line is one that was not understood.
    const bool wasDamaged = damaged_;
    // Assume the worst first: each `continue` below leaves the flag set, and only a line
    // understood in full puts back the earlier state, which keeps the mark of previous bad lines.
    damaged_ = true;
    if (!current) continue;
    std::size_t eq = line.find('=');
    // In "Lang=s:DE" the "=" is at 4, the type at 5, the ":" at 6 and the text starts at 7. An
    // empty text is allowed: "Lang=s:" still has its ":" within the line.
    if (eq == std::string::npos || eq + 2 >= line.size() || line[eq + 2] != ':') continue;
    std::string name;
    std::string text;
    if (!Unescape(std::string_view(line).substr(0, eq), name) ||
        !Unescape(std::string_view(line).substr(eq + 3), text)) {
      continue;
    }
    Value value;
    switch (line[eq + 1]) {
      case 's':
        value.type = Type::String;
        break;
      case 'i': {
        int n = 0;
        auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
        // The whole text must be a number that fits an int; "12x" or an overflowing value skips
        // the line.
        if (ec != std::errc() || p != text.data() + text.size()) continue;
        value.type = Type::Integer;
        // Stored in the form WriteInteger gives, so "007" becomes "7".
        text = std::to_string(n);
        break;
      }
      case 'b':
        if (text != "0" && text != "1") continue;
        value.type = Type::Bool;
        break;
      default:
        continue;
    }
    damaged_ = wasDamaged;
    value.text = std::move(text);
    auto it = std::find_if(current->values.begin(), current->values.end(),
                           [&](const auto& v) { return SameText(v.first, name); });
    // For a repeated name the last value wins, while the first spelling and position stay.
    if (it != current->values.end()) {
      it->second = std::move(value);
    } else {
      current->values.emplace_back(std::move(name), std::move(value));
    }
  }
}

bool SettingsStore::Save() {
  if (readOnly_) return false;
  std::string text = "; kiv626 settings\n";
  for (const Section& section : sections_) {
    text += "\n[" + EscapeKey(section.name) + "]\n";
    for (const auto& [name, value] : section.values) {
      char type = value.type == Type::String ? 's' : value.type == Type::Integer ? 'i' : 'b';
      text += EscapeName(name) + "=" + type + ":" + Escape(value.text, "") + "\n";
    }
  }
  bool failNow = failBeforeRename_;
  // The test hook works once. A read-only store returns before this point and leaves it armed.
  failBeforeRename_ = false;
  std::string folder = ExtractFilePath(path_);
  if (!folder.empty() && !DirectoryExists(folder)) CreateDirectories(folder);
  return files_internal::WriteFileAtomic(path_, Cp1252ToUtf8(text), failNow);
}

// Normalizes for its callers and returns nullptr when the key has no section of its own, even if
// sub-keys exist. The pointer holds only until sections are added or removed.
SettingsStore::Section* SettingsStore::Find(std::string_view key) {
  std::string k = NormalizeKey(key);
  for (Section& s : sections_) {
    if (SameText(s.name, k)) return &s;
  }
  return nullptr;
}

const SettingsStore::Section* SettingsStore::Find(std::string_view key) const {
  // The cast is harmless because the other overload changes nothing.
  return const_cast<SettingsStore*>(this)->Find(key);
}

const SettingsStore::Value* SettingsStore::FindValue(std::string_view key,
                                                     std::string_view name) const {
  const Section* s = Find(key);
  if (!s) return nullptr;
  for (const auto& [n, v] : s->values) {
    if (SameText(n, name)) return &v;
  }
  return nullptr;
}

bool SettingsStore::KeyExists(std::string_view key) const {
  std::string k = NormalizeKey(key);
  // A key exists when it was created or when anything lies below it, as in the registry.
  return std::any_of(sections_.begin(), sections_.end(),
                     [&](const Section& s) { return IsAtOrBelow(s.name, k); });
}

std::vector<std::string> SettingsStore::SubKeys(std::string_view key) const {
  std::string k = NormalizeKey(key);
  std::vector<std::string> result;
  for (const Section& s : sections_) {
    // Skips the key's own section, including the root's when `key` is empty.
    if (!IsAtOrBelow(s.name, k) || s.name.size() == k.size()) continue;
    // For "Software" and the section "Software\kiv\kiv626", start is 9 and end is 12, giving
    // "kiv". Intermediate keys are thus listed even without a section of their own.
    std::size_t start = k.empty() ? 0 : k.size() + 1;
    std::size_t end = s.name.find('\\', start);
    std::string child = s.name.substr(start, end == std::string::npos ? std::string::npos : end - start);
    bool known = std::any_of(result.begin(), result.end(),
                             [&](const std::string& r) { return SameText(r, child); });
    if (!known) result.push_back(child);
  }
  std::sort(result.begin(), result.end(),
            [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
  return result;
}

// Names come in stored order, unlike the sorted SubKeys; a missing key gives an empty list.
std::vector<std::string> SettingsStore::ValueNames(std::string_view key) const {
  std::vector<std::string> names;
  if (const Section* s = Find(key)) {
    for (const auto& v : s->values) names.push_back(v.first);
  }
  return names;
}

std::optional<std::string> SettingsStore::ReadString(std::string_view key,
                                                     std::string_view name) const {
  const Value* v = FindValue(key, name);
  if (!v || v->type != Type::String) return std::nullopt;
  return v->text;
}

std::optional<int> SettingsStore::ReadInteger(std::string_view key, std::string_view name) const {
  const Value* v = FindValue(key, name);
  if (!v || v->type != Type::Integer) return std::nullopt;
  int n = 0;
  auto [p, ec] = std::from_chars(v->text.data(), v->text.data() + v->text.size(), n);
  if (ec != std::errc()) return std::nullopt;
  return n;
}

std::optional<bool> SettingsStore::ReadBool(std::string_view key, std::string_view name) const {
  const Value* v = FindValue(key, name);
  if (!v || v->type != Type::Bool) return std::nullopt;
  return v->text == "1";
}

bool SettingsStore::ValueExists(std::string_view key, std::string_view name) const {
  return FindValue(key, name) != nullptr;
}

void SettingsStore::CreateKey(std::string_view key) {
  std::string k = NormalizeKey(key);
  if (!Find(k)) sections_.push_back(Section{k, {}});
}

void SettingsStore::Write(std::string_view key, std::string_view name, Type type,
                          std::string text) {
  // Creating first means Find cannot return nullptr, and its pointer is taken after the section
  // list may have grown.
  CreateKey(key);
  Section* s = Find(key);
  for (auto& [n, v] : s->values) {
    if (SameText(n, name)) {
      // The type changes with the text, so a later read as the old type gives nullopt.
      v.type = type;
      v.text = std::move(text);
      return;
    }
  }
  s->values.emplace_back(std::string(name), Value{type, std::move(text)});
}

void SettingsStore::WriteString(std::string_view key, std::string_view name,
                                std::string_view value) {
  Write(key, name, Type::String, std::string(value));
}

void SettingsStore::WriteInteger(std::string_view key, std::string_view name, int value) {
  Write(key, name, Type::Integer, std::to_string(value));
}

void SettingsStore::WriteBool(std::string_view key, std::string_view name, bool value) {
  Write(key, name, Type::Bool, value ? "1" : "0");
}

bool SettingsStore::DeleteValue(std::string_view key, std::string_view name) {
  Section* s = Find(key);
  if (!s) return false;
  auto it = std::find_if(s->values.begin(), s->values.end(),
                         [&](const auto& v) { return SameText(v.first, name); });
  if (it == s->values.end()) return false;
  // The section stays even when this was its last value, so the key still exists.
  s->values.erase(it);
  return true;
}

bool SettingsStore::DeleteKey(std::string_view key) {
  std::string k = NormalizeKey(key);
  if (k.empty()) return false;  // the whole store is never deleted by accident
  std::size_t before = sections_.size();
  // The key needs no section of its own: one that exists only through its sub-keys is removed with
  // them.
  std::erase_if(sections_, [&](const Section& s) { return IsAtOrBelow(s.name, k); });
  return sections_.size() != before;
}

}  // namespace kiv
