/*
 * Derives the file name in a fixed order of steps, each tidying what the one before may leave:
 * unfit characters, the note, a double blank, then the ends.
 */
#include "sound/sound_name.h"

#include "platform/encoding.h"

namespace kiv {

namespace {

bool UnfitForFileName(char c) {
  switch (static_cast<unsigned char>(c)) {
    case '"': case '!': case 0xA1: case '?': case 0xBF: case '.': case ':':
    case '*': case '/': case '\\': case '|': case '<': case '>':
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string SoundName(std::string_view word) {
  std::string s(word);
  for (char& c : s) {
    if (UnfitForFileName(c)) c = '_';
  }

  // Brackets are not among the replaced characters, so the note can still be found here.
  const auto open = s.find('[');
  const auto close = s.find(']');
  if (open != std::string::npos && close != std::string::npos && open < close) {
    s.erase(open, close - open + 1);
  }

  // A note cut from the middle leaves two blanks: "go [x] on" becomes "go on".
  const auto doubleBlank = s.find("  ");
  if (doubleBlank != std::string::npos) s.erase(doubleBlank, 1);
  s = Trim(s);

  while (!s.empty() && s.back() == '_') s.pop_back();
  const auto firstKept = s.find_first_not_of('_');
  s.erase(0, firstKept == std::string::npos ? s.size() : firstKept);
  // Removing underscores can bare a blank, as in "_ word".
  return Trim(s);
}

std::string WordSoundFile(std::string_view languageFolder, std::string_view word) {
  std::string path(languageFolder);
  path += "voc/";
  path += SoundName(word);
  path += ".mp3";
  return path;
}

}  // namespace kiv
