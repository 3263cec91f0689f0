/*
 * Keeps a high-score list as plain entry texts, sorted from lowest to highest, so the front entry
 * is the one to drop and the last is rank 1. The constructor reads the list from the store and
 * fills gaps, AddScore inserts a result, Publish splits the entries into page variables, and the
 * destructor writes them back. The store is held by reference and must outlive the list.
 */
#include "games/highscores.h"

#include <algorithm>
#include <cstdio>

#include "view/xpage.h"
#include "platform/encoding.h"
#include "platform/settings_store.h"
#include "platform/system.h"

namespace kiv {

namespace {

constexpr int kListSize = 10;
constexpr const char* kDefaultName = "*kiv";

// The stored form: every byte complemented, as the lists have always been kept.
std::string Complement(std::string_view text) {
  // Complementing twice restores the text, so the same function serves reading and writing.
  std::string out(text);
  for (char& c : out) c = static_cast<char>(~static_cast<unsigned char>(c));
  return out;
}

}  // namespace

std::string HighscoreEntry(int score, const std::string& name, const std::string& date) {
  char field[32];
  // Padding to seven places lets a text sort follow the score: "     90" comes before "    100".
  // Publish also relies on the name starting at position 7.
  std::snprintf(field, sizeof field, "%7d", score);
  std::string entry = field + name;
  if (name != kDefaultName) entry += "$" + date + "]";
  return entry;
}

THighscores::THighscores(SettingsStore& store, std::string language, std::string game)
    : store_(store), language_(std::move(language)), game_(std::move(game)) {
  store_.Load();
  for (int number = 1; number <= kListSize; ++number) {
    std::string value = store_.ReadString(Key(), std::to_string(number)).value_or("");
    if (!value.empty())
      entries_.push_back(Complement(value));
    else
      AddScore(number * 10, kDefaultName);
  }
  Sort();
  // A damaged store may hold more values than a list has.
  while (entries_.size() > kListSize) entries_.erase(entries_.begin());
  // AddScore marks the default entries it fills in as new, so the mark is cleared once the list is
  // ready.
  newEntry_ = -1;
}

THighscores::~THighscores() { WriteBack(); }

std::string THighscores::Key() const {
  return "Software\\kiv\\kiv626\\" + language_ + "\\" + game_;
}

void THighscores::Sort() {
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
}

// The entry is looked up by its text after sorting and trimming, since both move positions. A
// result below a full list is itself the one dropped, which gives -1; of equal texts the first is
// found.
int THighscores::AddScore(int score, std::string name, const std::string& today) {
  if (name.empty()) name = "???";
  std::string entry = HighscoreEntry(score, name, today.empty() ? ShortDateText() : today);
  entries_.push_back(entry);
  Sort();
  if (entries_.size() > kListSize) entries_.erase(entries_.begin());
  auto it = std::find(entries_.begin(), entries_.end(), entry);
  newEntry_ = it == entries_.end() ? -1 : static_cast<int>(it - entries_.begin());
  return newEntry_;
}

void THighscores::Publish(TXPage& page) const {
  int count = static_cast<int>(entries_.size());
  // Runs from the end, because the best result is stored last: with ten entries, index 9 becomes
  // rank 1.
  for (int i = count - 1; i >= 0; --i) {
    std::string rank = std::to_string(count - i);
    const std::string& entry = entries_[static_cast<std::size_t>(i)];
    bool marked = i == newEntry_;
    std::string open = marked ? "<inv>" : "", close = marked ? "</inv>" : "";
    page.SetVariable("highs" + rank, open + entry.substr(0, 7) + close);
    std::size_t dollar = entry.find('$', 7);
    // Default entries carry no date, so a blank is published to replace whatever the variable
    // held.
    if (dollar == std::string::npos) {
      page.SetVariable("highn" + rank, entry.size() > 7 ? entry.substr(7, 32) : std::string());
      page.SetVariable("highd" + rank, "&nbsp;");
    } else {
      page.SetVariable("highn" + rank, open + entry.substr(7, dollar - 7) + close);
      // The date runs to "]"; locales write dates of different lengths.
      std::size_t end = entry.find(']', dollar);
      // Without a closing "]" up to 10 characters are taken, and a longer date is cut to 10.
      std::size_t length = std::min<std::size_t>(end == std::string::npos ? 10 : end - dollar - 1, 10);
      page.SetVariable("highd" + rank, open + entry.substr(dollar + 1, length) + close);
    }
  }
}

bool THighscores::WriteBack() {
  // Another part may have saved the settings since we read them: start from the file.
  store_.Load();
  store_.CreateKey(Key());
  // Index 0, the lowest result, goes to value "1", the numbering the constructor reads.
  for (std::size_t i = 0; i < entries_.size(); ++i)
    store_.WriteString(Key(), std::to_string(i + 1), Complement(entries_[i]));
  return store_.Save();
}

}  // namespace kiv
