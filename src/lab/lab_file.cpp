/*
 * Turns the text of lab files into topics, sentences and a translation table, and derives the
 * dictation texts from a sentence. Both parsers cut the text with LabFileLines and split each line
 * with ParseLabLine. The translation table has to be parsed first, because ParseTopicFile looks up
 * every sentence key in it. The lines are views into the caller's text, which must stay alive
 * while they are used.
 */
#include "lab/lab_file.h"

#include "platform/encoding.h"
#include "sound/sound_name.h"

namespace kiv {

namespace {

bool StaysInLabMask(char c) {
  switch (c) {
    case ' ': case '!': case '\'': case ',': case '-': case '.': case ':': case '?':
      return true;
    default:
      return false;
  }
}

}  // namespace

TLabLine ParseLabLine(std::string_view line) {
  TLabLine result;
  if (line.starts_with("****")) {
    result.isTopic = true;
    result.key = Trim(line.substr(4));
    return result;
  }
  std::size_t separator = line.find('=');
  // A TAB counts only when the line has no "=", even if it comes earlier. Further "=" signs stay
  // in the value: "a=b=c" gives "a" and "b=c".
  if (separator == std::string_view::npos) separator = line.find('\t');
  if (separator == std::string_view::npos) {
    result.key = Trim(line);
    result.value = kLabErrorValue;
    return result;
  }
  result.key = Trim(line.substr(0, separator));
  result.value = Trim(line.substr(separator + 1));
  return result;
}

std::vector<std::string_view> LabFileLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Without the test for the last line, npos + 1 would wrap to 0 and the loop would never end.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t") != std::string_view::npos) lines.push_back(line);
  }
  return lines;
}

void TTranslationList::Set(std::string key, std::string value) {
  entries_.insert_or_assign(std::move(key), std::move(value));
}

const std::string* TTranslationList::Find(const std::string& key) const {
  auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : &it->second;
}

TTranslationList ParseTranslationTable(std::string_view text) {
  TTranslationList table;
  for (std::string_view line : LabFileLines(text)) {
    if (line.starts_with('#') || line.starts_with("****")) continue;
    TLabLine entry = ParseLabLine(line);
    table.Set(std::move(entry.key), std::move(entry.value));
  }
  return table;
}

std::optional<std::vector<TThema>> ParseTopicFile(std::string_view text,
                                                  const TTranslationList& translations,
                                                  std::mt19937& random) {
  std::vector<TThema> topics;
  for (std::string_view line : LabFileLines(text)) {
    TLabLine entry = ParseLabLine(line);
    if (entry.isTopic) {
      topics.push_back(TThema{std::move(entry.key), {}});
      continue;
    }
    // A sentence needs a topic to belong to, so one before the first topic line rejects the whole
    // file.
    if (topics.empty()) return std::nullopt;
    TSatz satz;
    const std::string* translation = translations.Find(entry.key);
    // A key without a translation stands in for it. The key is copied here, before the next line
    // moves it away.
    satz.translation = translation ? *translation : entry.key;
    satz.key = std::move(entry.key);
    satz.sentence = std::move(entry.value);
    satz.helpMask = LabHelpMask(satz.sentence, random);
    satz.soundName = SoundName(satz.sentence);
    topics.back().saetze.push_back(std::move(satz));
  }
  if (topics.empty()) return std::nullopt;
  return topics;
}

std::string LabHelpMask(std::string_view sentence, std::mt19937& random) {
  std::size_t length = sentence.size();
  if (length == 0) return {};
  if (length <= 2) return std::string(length, '_');
  std::string mask(sentence);
  // With three characters the last one is hidden too: "abc" becomes "a__", while "abcd" becomes
  // "a__d".
  std::size_t lastProcessed = length == 3 ? length : length - 1;  // one past, 0-based
  std::uniform_int_distribution<int> draw(0, 4);
  for (std::size_t i = 1; i < lastProcessed; ++i) {
    if (StaysInLabMask(mask[i])) continue;
    // Positions are counted from 1: 2 to 4 always hide, later ones show one time in five.
    if (i + 1 <= 4 || draw(random) != 3) mask[i] = '_';
  }
  return mask;
}

std::string DictationSolution(std::string_view sentence) {
  std::string s(sentence);
  std::size_t open = s.find('[');
  std::size_t close = s.find(']');
  if (open != std::string::npos && close != std::string::npos && open < close)
    s.erase(open, close - open + 1);
  // Taking out a note often leaves two blanks behind: "Wait [softly] here" becomes "Wait  here",
  // then "Wait here".
  std::size_t doubleBlank = s.find("  ");
  if (doubleBlank != std::string::npos) s.erase(doubleBlank, 1);
  return Trim(s);
}

std::string DictationInit(std::string_view sentence) {
  // Tested before the single marks, since "..." would otherwise give just ".".
  if (sentence.ends_with("...")) return "...";
  if (sentence.empty()) return {};
  char last = sentence.back();
  if (last != '!' && last != '.' && last != '?') return {};
  if (sentence.size() >= 2 && sentence[sentence.size() - 2] == ' ') return std::string(" ") + last;
  return std::string(1, last);
}

}  // namespace kiv
