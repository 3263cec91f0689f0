// The ten best results of one game in one learning language, kept in the settings store
// under "Software\kiv\kiv626\" + language + "\" + game as values "1" (lowest) to "10".
#pragma once

#include <array>
#include <string>
#include <vector>

namespace kiv {

class SettingsStore;
class TXPage;

class THighscores {
 public:
  // Reads the list; missing values become the default entries 10 .. 100 of "*kiv".
  THighscores(SettingsStore& store, std::string language, std::string game);
  ~THighscores();  // writes the list back
  THighscores(const THighscores&) = delete;
  THighscores& operator=(const THighscores&) = delete;

  const std::string& Game() const { return game_; }
  const std::vector<std::string>& Entries() const { return entries_; }  // ascending
  int NewEntry() const { return newEntry_; }

  // Enters a result and returns its list index, -1 when it fell off the list. today is the
  // date written with it (empty: today in the user's locale).
  int AddScore(int score, std::string name, const std::string& today = {});
  // "highs1" .. "highs10", "highn…", "highd…" with rank 1 the best; the new entry marked.
  void Publish(TXPage& page) const;
  // Writes the list and saves the store (a temporary file renamed over the old one).
  bool WriteBack();

 private:
  void Sort();
  std::string Key() const;

  SettingsStore& store_;
  std::string language_;
  std::string game_;
  std::vector<std::string> entries_;
  int newEntry_ = -1;
};

// The entry text of a result: "%7d" score, name, then "$" + date + "]" unless the name is
// "*kiv".
std::string HighscoreEntry(int score, const std::string& name, const std::string& date);

}  // namespace kiv
