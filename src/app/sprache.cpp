/*
 * Holds the interface texts of one language and looks them up by key, offers the installed
 * languages as links, and gives up a chosen language that has no texts. Load is the centre: it
 * parses into local containers and replaces the members only on success, and it then also sets the
 * interface language in the settings. DropBrokenInterface borrows a temporary TSprache for its
 * message and has to undo that setting afterwards. BuildInterfaceList reads the files itself and
 * needs no loaded texts.
 */
#include "app/sprache.h"

#include <algorithm>

#include "app/app.h"
#include "app/helpers.h"
#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/message_box.h"

namespace kiv {

namespace {

// Calls f for every line; lines end with LF, CR LF or a lone CR.
template <typename F>
void ForEachLine(std::string_view data, F f) {
  // Empty lines are passed on too: "a\r\n\nb" gives "a", "" and "b". A line end at the very end of
  // the data adds no further line.
  std::size_t start = 0;
  while (start < data.size()) {
    std::size_t end = data.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      f(data.substr(start));
      return;
    }
    f(data.substr(start, end - start));
    start = end + 1;
    if (data[end] == '\r' && start < data.size() && data[start] == '\n') ++start;
  }
}

std::string FirstLine(std::string_view data) {
  std::size_t end = data.find_first_of("\r\n");
  // Without a line end, end is npos and substr takes all the data.
  return std::string(data.substr(0, end));
}

}  // namespace

TSprache::TSprache(App& app, const std::string& name) : app_(app) {
  // The result of Load is not passed on; DropBrokenInterface later tells a failure by Count().
  if (!name.empty()) Load(app_.settings.programFolder + "interface/" + name + ".txt");
}

bool TSprache::Load(const std::string& fileName) {
  std::optional<std::string> data;
  if (FileExists(fileName)) data = ReadWholeFile(fileName, kMaxInterfaceFileBytes);
  if (!data) {
    ShowKeyMessage(app_, this, "#err_open", {fileName}, 0);
    return false;
  }
  std::vector<std::string> keys, values;
  std::unordered_map<std::string, std::size_t> index;
  ForEachLine(*data, [&](std::string_view line) {
    if (line.empty() || line[0] == '#') return;
    std::string key, value;
    SplitKeyValue(line, key, value);
    if (key.empty() || value.empty()) return;
    // Keys are stored with a leading '#', so a file's "menu" is looked up as "#menu". Comment
    // lines were skipped above by the same character.
    key.insert(key.begin(), '#');
    // Runs before the push_back, while keys.size() is still the index of the new entry. For a
    // repeated key the first entry stays the one found; lower case makes lookups ignore case.
    index.try_emplace(LowerCase(key), keys.size());
    keys.push_back(std::move(key));
    values.push_back(std::move(value));
  });
  if (keys.empty()) {
    // An empty or foreign file would blank every text: keep the texts that work, and say
    // so in them (with none yet, DropBrokenInterface finds a language to say it in).
    if (Count() > 0) ShowKeyMessage(app_, this, "#err_open", {fileName}, 0);
    return false;
  }
  keys_ = std::move(keys);
  values_ = std::move(values);
  index_ = std::move(index);
  std::string name = ExtractFileName(NormalizeSlashes(fileName));
  // "interface/english.txt" becomes "english".
  app_.settings.interfaceLanguage = name.substr(0, name.find('.'));
  return true;
}

void TSprache::Translate(std::string_view key, std::string& text) const {
  auto it = index_.find(LowerCase(key));
  // An unknown key empties the text instead of leaving the old content or reporting anything.
  text = it == index_.end() ? std::string() : values_[it->second];
}

std::string TSprache::Translate(std::string_view key) const {
  std::string text;
  Translate(key, text);
  return text;
}

void TSprache::BuildInterfaceList(bool forOptions, std::string& markup) const {
  std::string folder = app_.settings.programFolder + "interface/";
  std::vector<std::string> files;
  ListFiles(folder, &files, ".txt");
  std::stable_sort(files.begin(), files.end(),
                   [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string& file = files[i];
    std::optional<std::string> data = ReadWholeFile(folder + file, kMaxInterfaceFileBytes);
    if (!data) continue;
    std::string first = FirstLine(*data);
    // Only a file whose first line starts with exactly "welcome=" is listed; the 8 here and below
    // is that prefix's length.
    if (first.compare(0, 8, "welcome=") != 0) continue;
    std::string greeting = first.substr(8);
    std::string name = file.substr(0, file.size() - 4);
    // The options page shows file names and underlines the current one without a link; the other
    // form links each greeting. Both append to markup and keep what it holds.
    if (forOptions) {
      if (i > 0) markup += " | ";
      if (name != app_.settings.interfaceLanguage)
        markup += "<a href=\"\xA7[intl=" + file + ",interface]options.htx\">" + name + "</a> ";
      else
        markup += "<u>" + name + "</u> ";
    } else {
      markup += "<a href=\"\xA7intl=" + file + ",startup\">" + greeting + "</a> ";
    }
  }
}

}  // namespace kiv

namespace kiv {

void DropBrokenInterface(App& app) {
  Settings& s = app.settings;
  if (s.interfaceLanguage.empty() || (app.sprache && app.sprache->Count() > 0)) return;
  const std::string folder = InterfaceFolder(app);
  const std::string broken = folder + s.interfaceLanguage + ".txt";
  app.notes.push_back("the interface file " + broken +
                      " holds no texts; the languages are offered again");
  s.interfaceLanguage.clear();
  // English first, then the others in order: the first file with texts tells the learner.
  std::vector<std::string> files;
  ListFiles(folder, &files, ".txt");
  std::stable_sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
    const bool ea = SameText(a, "english.txt"), eb = SameText(b, "english.txt");
    // If just one of the two is English it goes first; otherwise the names decide, which keeps the
    // order consistent for the sort.
    return ea != eb ? ea : CompareText(a, b) < 0;
  });
  for (const std::string& file : files) {
    if (folder + file == broken) continue;
    // A new object has no texts yet, so Load passes over a file without entries silently and the
    // loop tries the next one.
    TSprache working(app);
    if (!working.Load(folder + file)) continue;
    ShowKeyMessage(app, &working, "#err_open", {broken}, 0);
    break;
  }
  // Only the box used the working language; the learner chooses on the welcome page.
  s.interfaceLanguage.clear();
}

}  // namespace kiv
