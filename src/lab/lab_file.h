// Lab files: topic files of a learning language and translation tables of an interface
// language share one line format ("****" topic lines, "key=value" or "key<TAB>value").
#pragma once

#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kiv {

inline constexpr const char* kLabErrorValue = "ERROR!!!";

// One line of a lab file, already split and trimmed.
struct TLabLine {
  bool isTopic = false;
  std::string key;    // topic lines: the topic's name
  std::string value;  // empty for topic lines
};

// Topic line ("****" + name), the first "=" or else the first TAB, or the whole line as key
// with the value "ERROR!!!".
TLabLine ParseLabLine(std::string_view line);

// The lines of a file: LF or CR LF endings; blank lines are left out, because every text
// editor leaves one at the end and it would otherwise become an "ERROR!!!" sentence.
std::vector<std::string_view> LabFileLines(std::string_view text);

// Key to value; keys compare exactly, a later entry for a key replaces the earlier one.
class TTranslationList {
 public:
  void Set(std::string key, std::string value);
  const std::string* Find(const std::string& key) const;
  std::size_t Count() const { return entries_.size(); }

 private:
  std::unordered_map<std::string, std::string> entries_;
};

// A translation table: lines beginning with "#" or "****" are skipped.
TTranslationList ParseTranslationTable(std::string_view text);

struct TSatz {
  std::string key;
  std::string sentence;
  std::string helpMask;
  std::string translation;
  std::string soundName;
};

struct TThema {
  std::string name;  // "#" names are interface-text keys
  std::vector<TSatz> saetze;
};

// A topic file; nullopt when its first line is not a topic line (or it has no lines).
std::optional<std::vector<TThema>> ParseTopicFile(std::string_view text,
                                                  const TTranslationList& translations,
                                                  std::mt19937& random);

// The dictation help mask: first and (beyond 3 characters) last character stay, and so do
// blanks and ! ' , - . : ? ; positions 2 to 4 become "_", later ones four times in five.
std::string LabHelpMask(std::string_view sentence, std::mt19937& random);

// The dictation solution: the first note in square brackets removed, one blank of the first
// double blank removed, trimmed.
std::string DictationSolution(std::string_view sentence);

// The end punctuation preset in a dictation field: "...", or a final "!", "." or "?" (with the
// blank in front of it when there is one), or empty.
std::string DictationInit(std::string_view sentence);

}  // namespace kiv
