#include "games/objectbase.h"

#include <algorithm>
#include <unordered_map>

#include "app/app.h"
#include "app/data_folders.h"
#include "app/helpers.h"
#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/inflate.h"
#include "sound/sound_name.h"

namespace kiv {

namespace {

constexpr char kHiddenMark = '\xA7';  // "§" in front of an ID: hidden with "nosex"

std::vector<std::string> SplitAtSemicolonBlank(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t p = text.find("; ", start);
    if (p == std::string::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, p - start));
    start = p + 2;
  }
}

}  // namespace

TXObjectbase::TXObjectbase(App& app) : app_(app) {
  app_.SeedRandom();
  std::string path = app_.settings.programFolder + "kiv.626";
  if (!FileExists(path)) return;  // no object file: the program runs without objects
  std::optional<std::string> file = ReadWholeFile(path, kMaxObjectDataBytes);
  if (!file) return;
  std::string data;
  InflateZlib(*file, data, kMaxObjectDataBytes);  // a damaged tail keeps the entries before it
  LoadEntries(data);
}

TXObjectbase::~TXObjectbase() = default;

void TXObjectbase::LoadEntries(std::string_view data) {
  // The last byte ends the last entry and is not part of it.
  if (!data.empty()) data.remove_suffix(1);

  std::string id, picture, symbol, classes;
  bool haveObject = false;
  auto store = [&] {
    if (!haveObject || id.empty()) return;
    std::string objectId = id;
    if (objectId[0] == kHiddenMark) {
      objectId.erase(0, 1);
      if (app_.settings.nosex) {
        classes.clear();
        return;
      }
    }
    auto o = std::make_unique<TXObject>();
    o->ID = std::move(objectId);
    o->Picture = picture;
    o->Symbol = symbol;
    if (!classes.empty()) o->Classes = SplitAtSemicolonBlank(classes);
    classes.clear();
    objects_.push_back(std::move(o));
  };

  std::size_t start = 0;
  while (start < data.size()) {
    std::size_t end = data.find('\0', start);
    if (end == std::string_view::npos) end = data.size();
    std::string key, value;
    SplitKeyValue(data.substr(start, end - start), key, value);
    start = end + 1;
    if (key == "ID") {
      store();
      id = value;
      haveObject = true;
    } else if (key == "IM") {
      picture = value;
    } else if (key == "IC") {
      symbol = value;
    } else if (key == "CL") {
      classes = value;
    }
  }
  // Entries before the first "ID" belong to the first object.
  store();

  if (objects_.size() >= 2)
    std::stable_sort(objects_.begin(), objects_.end(),
                     [](const auto& a, const auto& b) { return CompareText(a->ID, b->ID) < 0; });
}

void TXObjectbase::SetLanguage(const std::string& name) {
  if (name == language_) return;
  // The name becomes part of a path: a bare name only.
  if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." || name == "..")
    return;
  const std::string dataFolder = LanguageDataFolderOf(app_.settings, name);
  std::string wordFile = dataFolder + name + ".txt";
  if (!FileExists(wordFile)) return;
  std::optional<std::string> data = ReadWholeFile(wordFile, kMaxObjectDataBytes);
  if (!data) return;

  std::unordered_map<std::string, std::string> words;
  std::string_view text = *data;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty() || line[0] == '#' || line.substr(0, 4) == "****") continue;
    std::string key, value;
    SplitKeyValue(line, key, value);
    if (key.empty()) continue;
    words[key] = value;  // a later line wins
  }
  for (auto& o : objects_) {
    o->Words = {};
    auto it = words.find(o->ID);
    if (it == words.end()) continue;
    const std::string& w = it->second;
    std::size_t p1 = w.find("; ");
    if (p1 == std::string::npos) {
      o->Words[0] = w;
      continue;
    }
    o->Words[0] = w.substr(0, p1);
    std::size_t p2 = w.find("; ", p1 + 2);
    if (p2 == std::string::npos) {
      o->Words[1] = w.substr(p1 + 2);
      continue;
    }
    o->Words[1] = w.substr(p1 + 2, p2 - p1 - 2);
    o->Words[2] = w.substr(p2 + 2);
  }
  std::string languageFolder = dataFolder + name + "/";
  soundFolder_ = DirectoryExists(languageFolder) ? languageFolder + "voc/" : std::string();
  language_ = name;
  app_.settings.learningLanguage = name;
  app_.settings.currentLanguageDataFolder = DirectoryExists(languageFolder) ? languageFolder : std::string();
}

int TXObjectbase::FindByID(std::string_view id) const {
  for (std::size_t i = 0; i < objects_.size(); ++i)
    if (objects_[i]->ID == id) return static_cast<int>(i);
  return -1;
}

void TXObjectbase::ChooseWord(int index) {
  if (index < 0 || index >= Count()) return;
  TXObject& o = Object(index);
  int choices = o.Words[1].empty() ? 1 : o.Words[2].empty() ? 2 : 3;
  o.Variant = 1 + app_.RandomInt(choices);
}

std::string TXObjectbase::SoundFileOf(int index) const {
  if (index == -1) index = currentObject;
  if (index < 0 || index >= Count() || soundFolder_.empty()) return {};
  std::string name = SoundName(Object(index).CurrentWord());
  if (name.empty()) return {};
  std::string fileName = soundFolder_ + name + ".mp3";
  return FileExists(fileName) ? fileName : std::string();
}

void TXObjectbase::PlayWord(int index) { PlayFile(app_, SoundFileOf(index), "klang"); }

}  // namespace kiv
