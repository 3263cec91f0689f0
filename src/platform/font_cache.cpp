/*
 * Keeps font lookup answers in three maps backed by one tab-separated text file. Each Find and Put
 * first runs Load, which reads the file once per object and ignores it when the header or
 * fingerprint line differs. A Put that changes a map rewrites the whole file at once. Answers tied
 * to a font file carry its size and modification time, and a Find compares these with the disk
 * before handing the answer out, so a replaced font counts as unknown. The fingerprint function
 * condenses the state of the font setup into the one line the file is checked against.
 */
#include "platform/font_cache.h"

#include <sys/stat.h>

#include <charconv>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/desktop_paths_internal.h"
#include "platform/files.h"

namespace kiv::fonts {

namespace {

// Load wants exactly this first line, so a new line layout needs a new text here, or old lines
// would be read by the new rules.
constexpr std::string_view kHeader = "kiv626 font answers 1";

// A name or path that would break the line format is never kept.
bool Storable(std::string_view s) {
  return !s.empty() && s.find_first_of("\t\r\n") == std::string_view::npos;
}

// stat follows symbolic links, so a linked font is stamped by its target; folders and missing
// files fail. The time is in nanoseconds, so that two writes within one second can still differ.
bool FileStamp(const std::string& path, long long& size, long long& mtime) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  size = static_cast<long long>(st.st_size);
  mtime = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  return true;
}

// Empty fields are kept: "a\t\tb" gives three fields, an empty line one empty field. The views
// point into the line's own buffer, which must outlive them.
std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t tab = line.find('\t');
    fields.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return fields;
    line.remove_prefix(tab + 1);
  }
}

// The whole field must be a number: "12x", an empty field and a value too large for long long all
// fail, while "-5" passes, so callers check the range themselves.
bool ParseNumber(std::string_view s, long long& value) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

FontAnswerCache::FontAnswerCache(std::string file, std::string fingerprint)
    : file_(std::move(file)), fingerprint_(std::move(fingerprint)) {}

void FontAnswerCache::Load() {
  if (loaded_) return;
  // Set before reading, so that a missing or rejected file is not tried again at every call.
  loaded_ = true;
  if (file_.empty()) return;
  std::optional<std::string> text = ReadWholeFile(file_, 1u << 20);
  if (!text) return;
  std::string_view rest = *text;
  // Cuts the next line off rest, without its line break; a last line that lacks one is still
  // returned whole.
  auto nextLine = [&rest]() {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    return line;
  };
  if (nextLine() != kHeader) return;
  // Answers made under another setup of the fonts are all dropped.
  if (nextLine() != fingerprint_) return;
  while (!rest.empty()) {
    const std::vector<std::string_view> f = SplitTabs(nextLine());
    long long index = 0, size = 0, mtime = 0;
    long long ppem = 0, inkTop = 0, inkBottom = 0;
    // The field count is tested first, which makes f[1] to f[7] valid, and the ranges are tested
    // before the values are narrowed to int. A line that fails is skipped alone; the others still
    // count.
    if (f.size() == 8 && f[0] == "size" && Storable(f[1]) && ParseNumber(f[2], ppem) &&
        ppem > 0 && ppem < (1 << 16) && ParseNumber(f[3], inkTop) && inkTop >= 0 &&
        inkTop < (1 << 16) && ParseNumber(f[4], inkBottom) && inkBottom >= 0 &&
        inkBottom < (1 << 16) && ParseNumber(f[5], size) && ParseNumber(f[6], mtime) &&
        Storable(f[7]) && f[7].front() == '/') {
      if (sizes_.size() >= kMaxSizes) continue;
      SizeEntry entry{std::string(f[7]),
                      {static_cast<int>(ppem), static_cast<int>(inkTop), static_cast<int>(inkBottom)},
                      size, mtime};
      // The same path-tab-key text that FindSize builds. std::move is only a cast here, so the key
      // is still made from the intact path; a repeated key keeps the last line.
      sizes_[entry.path + '\t' + std::string(f[1])] = std::move(entry);
      continue;
    }
    // Faces and installed names share one limit. Size lines were dealt with above, so they are
    // read even when this one is reached.
    if (Full()) continue;
    if (f.size() == 7 && f[0] == "face" && Storable(f[1]) && Storable(f[2]) &&
        ParseNumber(f[3], index) && index >= 0 && index < (1 << 30) && ParseNumber(f[4], size) &&
        ParseNumber(f[5], mtime) && Storable(f[6]) && f[6].front() == '/') {
      FaceEntry entry{{std::string(f[6]), static_cast<int>(index)}, size, mtime};
      faces_[std::string(f[1]) + '\t' + std::string(f[2])] = std::move(entry);
    } else if (f.size() == 3 && f[0] == "installed" && Storable(f[1]) &&
               (f[2] == "0" || f[2] == "1")) {
      installed_[std::string(f[1])] = f[2] == "1";
    }
  }
}

void FontAnswerCache::Save() const {
  if (file_.empty()) return;
  std::string text(kHeader);
  text += '\n';
  text += fingerprint_;
  text += '\n';
  for (const auto& [key, e] : faces_) {
    // The key already holds the tab between name and style, which makes up the seven fields Load
    // expects.
    text += "face\t" + key + '\t' + std::to_string(e.face.index) + '\t' + std::to_string(e.size) +
            '\t' + std::to_string(e.mtime) + '\t' + e.face.path + '\n';
  }
  for (const auto& [name, on] : installed_) text += "installed\t" + name + (on ? "\t1\n" : "\t0\n");
  for (const auto& [pathAndKey, e] : sizes_) {
    // Cuts the path and its tab off the map key, as the path is written last: for "/f/a.ttf" (8
    // characters) the key starts at position 9.
    const std::string_view key = std::string_view(pathAndKey).substr(e.path.size() + 1);
    text += "size\t";
    text += key;
    text += '\t' + std::to_string(e.answer.ppem) + '\t' + std::to_string(e.answer.inkTop) + '\t' +
            std::to_string(e.answer.inkBottom) + '\t' + std::to_string(e.size) + '\t' +
            std::to_string(e.mtime) + '\t' + e.path + '\n';
  }
  // A cache that cannot be written only costs the next start its time.
  if (CreateDirectories(ExtractFilePath(file_))) WriteFileAtomic(file_, text);
}

std::optional<FontAnswerCache::FaceFile> FontAnswerCache::FindFace(const std::string& name,
                                                                   const std::string& style) {
  Load();
  auto it = faces_.find(name + '\t' + style);
  if (it == faces_.end()) return std::nullopt;
  long long size = 0, mtime = 0;
  // A stale entry stays in the map; PutFace later replaces it in place, which needs no free room.
  if (!FileStamp(it->second.face.path, size, mtime) || size != it->second.size ||
      mtime != it->second.mtime) {
    return std::nullopt;
  }
  return it->second.face;
}

std::optional<bool> FontAnswerCache::FindInstalled(const std::string& name) {
  Load();
  auto it = installed_.find(name);
  if (it == installed_.end()) return std::nullopt;
  return it->second;
}

void FontAnswerCache::PutFace(const std::string& name, const std::string& style,
                              const FaceFile& face) {
  Load();
  FaceEntry entry{face, 0, 0};
  // Storable turns away an empty path before front() looks at it, and FileStamp comes last because
  // it fills in the entry's size and time.
  if (!Storable(name) || !Storable(style) || !Storable(face.path) || face.path.front() != '/' ||
      !FileStamp(face.path, entry.size, entry.mtime)) {
    return;
  }
  const std::string key = name + '\t' + style;
  auto it = faces_.find(key);
  if (it != faces_.end()) {
    // An unchanged answer must not cost a rewrite of the file.
    if (it->second.face.path == face.path && it->second.face.index == face.index &&
        it->second.size == entry.size && it->second.mtime == entry.mtime) {
      return;
    }
    it->second = std::move(entry);
  } else {
    if (Full()) return;
    faces_.emplace(key, std::move(entry));
  }
  Save();
}

void FontAnswerCache::PutInstalled(const std::string& name, bool installed) {
  Load();
  if (!Storable(name)) return;
  auto it = installed_.find(name);
  if (it != installed_.end()) {
    if (it->second == installed) return;
    it->second = installed;
  } else {
    if (Full()) return;
    installed_.emplace(name, installed);
  }
  Save();
}

std::optional<FontAnswerCache::SizeAnswer> FontAnswerCache::FindSize(const std::string& facePath,
                                                                     const std::string& key) {
  Load();
  auto it = sizes_.find(facePath + '\t' + key);
  if (it == sizes_.end()) return std::nullopt;
  long long size = 0, mtime = 0;
  if (!FileStamp(facePath, size, mtime) || size != it->second.size || mtime != it->second.mtime)
    return std::nullopt;
  return it->second.answer;
}

void FontAnswerCache::PutSize(const std::string& facePath, const std::string& key,
                              const SizeAnswer& answer) {
  Load();
  SizeEntry entry{facePath, answer, 0, 0};
  if (!Storable(facePath) || facePath.front() != '/' || !Storable(key) || answer.ppem <= 0 ||
      answer.inkTop < 0 || answer.inkBottom < 0 || !FileStamp(facePath, entry.size, entry.mtime)) {
    return;
  }
  const std::string mapKey = facePath + '\t' + key;
  auto it = sizes_.find(mapKey);
  if (it != sizes_.end()) {
    const SizeEntry& old = it->second;
    if (old.answer.ppem == answer.ppem && old.answer.inkTop == answer.inkTop &&
        old.answer.inkBottom == answer.inkBottom && old.size == entry.size &&
        old.mtime == entry.mtime) {
      return;
    }
    it->second = std::move(entry);
  } else {
    // Only a new key can empty the map; replacing a known one leaves the others alone.
    if (sizes_.size() >= kMaxSizes) sizes_.clear();
    sizes_.emplace(mapKey, std::move(entry));
  }
  Save();
}

std::string FontSetupFingerprint() {
  const char* const variables[] = {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT",
                                   "FREETYPE_PROPERTIES"};
  std::string print;
  for (const char* v : variables) {
    const char* value = std::getenv(v);
    print += v;
    print += '=';
    if (value) print += value;
    print += ';';
  }
  std::vector<std::string> paths = {"/etc/fonts",           "/etc/fonts/fonts.conf",
                                    "/etc/fonts/conf.d",    "/etc/fonts/local.conf",
                                    "/var/cache/fontconfig", "/usr/share/fonts",
                                    "/usr/local/share/fonts"};
  for (const char* v : {"FONTCONFIG_FILE", "FONTCONFIG_PATH"})
    if (const char* value = std::getenv(v); value && *value) paths.emplace_back(value);
  const std::string home = desktop_internal::HomeUtf8();
  if (!home.empty()) {
    paths.push_back(home + "/.fonts");
    paths.push_back(home + "/.fonts.conf");
  }
  for (const std::string& base : {desktop_internal::DataHomeUtf8() + "/fonts",
                                  desktop_internal::ConfigHomeUtf8() + "/fontconfig",
                                  desktop_internal::ConfigHomeUtf8() + "/fontconfig/conf.d",
                                  desktop_internal::ConfigHomeUtf8() + "/fontconfig/fonts.conf",
                                  desktop_internal::CacheHomeUtf8() + "/fontconfig"}) {
    // The suffix keeps base from being empty, so front() is defined; relative paths are left out.
    if (base.front() == '/') paths.push_back(base);
  }
  for (const std::string& path : paths) {
    struct stat st;
    print += path;
    if (stat(path.c_str(), &st) == 0) {
      print += '@';
      print += std::to_string(st.st_mtim.tv_sec);
      print += '.';
      print += std::to_string(st.st_mtim.tv_nsec);
      print += '.';
      // The inode tells apart a file swapped for another one that has the same time.
      print += std::to_string(st.st_ino);
    }
    print += ';';
  }
  // One line in the cache file.
  for (char& c : print)
    if (c == '\n' || c == '\r') c = '?';
  return print;
}

}  // namespace kiv::fonts
