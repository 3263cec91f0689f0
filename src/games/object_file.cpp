#include "games/object_file.h"

#include <unordered_set>

#include "platform/encoding.h"
#include "platform/files.h"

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

std::vector<std::unique_ptr<TXObject>> ParseObjectEntries(std::string_view data, bool nosex) {
  std::vector<std::unique_ptr<TXObject>> objects;
  // The last byte ends the last entry and is not part of it.
  if (!data.empty()) data.remove_suffix(1);

  // Picture and symbol carry over to the next object; classes do not.
  std::string id, picture, symbol, classes;
  bool haveObject = false;
  // An ID names one object: a second object under a name already taken could never be
  // found by it, and the games would show two different cards of one thing.
  std::unordered_set<std::string> ids;
  auto store = [&] {
    if (!haveObject || id.empty()) return;
    std::string objectId = id;
    if (objectId[0] == kHiddenMark) objectId.erase(0, 1);
    if ((nosex && id[0] == kHiddenMark) || !ids.insert(objectId).second) {
      classes.clear();
      return;
    }
    auto o = std::make_unique<TXObject>();
    o->ID = std::move(objectId);
    o->Picture = picture;
    o->Symbol = symbol;
    if (!classes.empty()) o->Classes = SplitAtSemicolonBlank(classes);
    classes.clear();
    objects.push_back(std::move(o));
  };

  std::size_t start = 0;
  std::string key, value;
  while (start < data.size()) {
    std::size_t end = data.find('\0', start);
    if (end == std::string_view::npos) end = data.size();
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
  return objects;
}

std::unordered_map<std::string, std::string> ParseWordFile(std::string_view text) {
  std::unordered_map<std::string, std::string> words;
  std::size_t start = 0;
  std::string key, value;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty() || line[0] == '#' || line.starts_with("****")) continue;
    if (line.find_first_of("=\t") == std::string_view::npos) continue;  // names no words
    SplitKeyValue(line, key, value);
    if (key.empty()) continue;
    words[key] = value;
  }
  return words;
}

std::array<std::string, 3> SplitWords(const std::string& text) {
  std::array<std::string, 3> words;
  std::size_t p1 = text.find("; ");
  if (p1 == std::string::npos) {
    words[0] = text;
    return words;
  }
  words[0] = text.substr(0, p1);
  std::size_t p2 = text.find("; ", p1 + 2);
  if (p2 == std::string::npos) {
    words[1] = text.substr(p1 + 2);
    return words;
  }
  words[1] = text.substr(p1 + 2, p2 - p1 - 2);
  words[2] = text.substr(p2 + 2);
  return words;
}

std::string FileBelow(const std::string& folder, const std::string& name) {
  std::string relative = NormalizeSlashes(name);
  if (relative.empty() || relative.front() == '/') return {};
  for (std::size_t start = 0; start <= relative.size();) {
    std::size_t end = relative.find('/', start);
    if (end == std::string::npos) end = relative.size();
    if (relative.compare(start, end - start, "..") == 0) return {};
    start = end + 1;
  }
  return folder + relative;
}

}  // namespace kiv
