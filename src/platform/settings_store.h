// The settings store: key paths such as "Software\kiv\kiv626\Sprachlabor" are sections of an
// INI-style text file; values are typed (string, integer, boolean). Saving writes a temporary
// file and renames it, so an interrupted save leaves the old file whole.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

class SettingsStore {
 public:
  // $KIV626_SETTINGS, else $XDG_CONFIG_HOME/kiv626/settings.ini, else ~/.config/kiv626/settings.ini.
  static std::string DefaultPath();

  explicit SettingsStore(std::string filePath);

  // Reads the file; a missing or unreadable file gives an empty store. Garbage lines are skipped.
  void Load();
  // The last Load skipped lines it could not understand.
  bool Damaged() const { return damaged_; }
  // Writes the whole store (temporary file, then rename). Returns success.
  bool Save();
  // A store that keeps its hands off the file: Save writes nothing and fails.
  void SetReadOnly(bool on) { readOnly_ = on; }
  const std::string& FilePath() const { return path_; }

  // Key paths compare without regard to case; "\" and "/" both separate.
  bool KeyExists(std::string_view key) const;
  std::vector<std::string> SubKeys(std::string_view key) const;  // direct children
  std::vector<std::string> ValueNames(std::string_view key) const;

  // Reading a value of another type, or a missing one, gives nullopt.
  std::optional<std::string> ReadString(std::string_view key, std::string_view name) const;
  std::optional<int> ReadInteger(std::string_view key, std::string_view name) const;
  std::optional<bool> ReadBool(std::string_view key, std::string_view name) const;
  bool ValueExists(std::string_view key, std::string_view name) const;

  void CreateKey(std::string_view key);
  void WriteString(std::string_view key, std::string_view name, std::string_view value);
  void WriteInteger(std::string_view key, std::string_view name, int value);
  void WriteBool(std::string_view key, std::string_view name, bool value);
  bool DeleteValue(std::string_view key, std::string_view name);
  // Deletes the key with all its sub-keys; false when it did not exist.
  bool DeleteKey(std::string_view key);

  // Test hook: fail the next Save just before the rename.
  void FailNextSaveBeforeRename() { failBeforeRename_ = true; }

 private:
  enum class Type { String, Integer, Bool };
  struct Value {
    Type type = Type::String;
    std::string text;
  };
  struct Section {
    std::string name;  // as first written
    std::vector<std::pair<std::string, Value>> values;
  };
  Section* Find(std::string_view key);
  const Section* Find(std::string_view key) const;
  const Value* FindValue(std::string_view key, std::string_view name) const;
  void Write(std::string_view key, std::string_view name, Type type, std::string text);

  std::string path_;
  std::vector<Section> sections_;
  bool failBeforeRename_ = false;
  bool readOnly_ = false;
  bool damaged_ = false;
};

}  // namespace kiv
