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
  return std::string(data.substr(0, end));
}

}  // namespace

TSprache::TSprache(App& app, const std::string& name) : app_(app) {
  if (!name.empty()) Load(app_.settings.programFolder + "interface/" + name + ".txt");
}

void TSprache::Load(const std::string& fileName) {
  std::optional<std::string> data;
  if (FileExists(fileName)) data = ReadWholeFile(fileName, kMaxInterfaceFileBytes);
  if (!data) {
    ShowKeyMessage(app_, this, "#err_open", {fileName}, 0);
    return;
  }
  keys_.clear();
  values_.clear();
  index_.clear();
  ForEachLine(*data, [this](std::string_view line) {
    if (line.empty() || line[0] == '#') return;
    std::string key, value;
    SplitKeyValue(line, key, value);
    if (key.empty() || value.empty()) return;
    key.insert(key.begin(), '#');
    index_.try_emplace(LowerCase(key), keys_.size());
    keys_.push_back(std::move(key));
    values_.push_back(std::move(value));
  });
  std::string name = ExtractFileName(NormalizeSlashes(fileName));
  app_.settings.interfaceLanguage = name.substr(0, name.find('.'));
}

void TSprache::Translate(std::string_view key, std::string& text) const {
  auto it = index_.find(LowerCase(key));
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
    if (first.compare(0, 8, "welcome=") != 0) continue;
    std::string greeting = first.substr(8);
    std::string name = file.substr(0, file.size() - 4);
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
