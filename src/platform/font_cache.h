// What fontconfig answered on earlier starts, kept in the user's cache folder: a start whose
// fonts are all known there opens the font files directly and never loads fontconfig, whose
// configuration and font lists cost about a third of the start. It also keeps the size each
// font instance chose and the rows its hinted glyphs reach, which otherwise takes hinting
// every character of the instance. The answers hold as long as
// fontconfig's configuration, its caches and the font folders keep their times (the
// fingerprint); a font file that changed or went away is asked for again. Private to the
// font engine.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>

namespace kiv::fonts {

class FontAnswerCache {
 public:
  // file: program path of the cache file (empty: answers are kept for this run only);
  // fingerprint: FontSetupFingerprint() or what a test makes of it.
  FontAnswerCache(std::string file, std::string fingerprint);

  struct FaceFile {
    std::string path;  // UTF-8 name on disk
    int index = 0;
  };
  // key: lower-case face name (UTF-8) and style ("bi", "ru", ...).
  std::optional<FaceFile> FindFace(const std::string& name, const std::string& style);
  std::optional<bool> FindInstalled(const std::string& name);
  // Both write the cache file when the answer is new.
  void PutFace(const std::string& name, const std::string& style, const FaceFile& face);
  void PutInstalled(const std::string& name, bool installed);

  // An instance's pixel size and the rows its glyphs' ink reaches above and below the
  // baseline. key: what else decides them besides the face file (index, height, styles,
  // rasterizer), without tabs or line breaks.
  struct SizeAnswer {
    int ppem = 0;
    int inkTop = 0;
    int inkBottom = 0;
  };
  std::optional<SizeAnswer> FindSize(const std::string& facePath, const std::string& key);
  void PutSize(const std::string& facePath, const std::string& key, const SizeAnswer& answer);

  // Pages may name any number of faces; beyond this they are asked for every time.
  static constexpr std::size_t kMaxEntries = 512;
  // Sizes of faces that went away linger: when full, the sizes start afresh.
  static constexpr std::size_t kMaxSizes = 512;

 private:
  struct FaceEntry {
    FaceFile face;
    long long size = 0;
    long long mtime = 0;
  };
  struct SizeEntry {
    std::string path;
    SizeAnswer answer;
    long long size = 0;
    long long mtime = 0;
  };
  void Load();
  void Save() const;
  bool Full() const { return faces_.size() + installed_.size() >= kMaxEntries; }

  std::string file_;
  std::string fingerprint_;
  bool loaded_ = false;
  std::unordered_map<std::string, FaceEntry> faces_;  // name '\t' style
  std::unordered_map<std::string, bool> installed_;
  std::unordered_map<std::string, SizeEntry> sizes_;  // path '\t' key
};

// The times of fontconfig's configuration files and folders, its caches and the font
// folders, with the variables that move them: changes when fonts or their setup change.
std::string FontSetupFingerprint();

}  // namespace kiv::fonts
