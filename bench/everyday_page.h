// Page markup as learning pages write it, repeated to a wanted size: paragraphs, centred
// and justified text, bold and italic words, fonts, links, line breaks and X positions.
#pragma once

#include <random>
#include <string>

namespace benchpage {

// Builds a page of at least the wanted size in sentences of twelve random words. The generator is
// seeded with the size, so one size gives the same page in each run. Length is checked only
// between sentences: the last one is finished and the page ends a little longer than asked; a size
// below the title's length gives the title alone.
inline std::string EverydayPage(std::size_t bytes) {
  // Some literals are split because a hex escape swallows the hex digits after it: unsplit, the c
  // of "che" would be read into \xFC.
  static constexpr const char* kWords[] = {
      "der",    "Apfel",  "liegt",   "auf",    "dem",   "Tisch", "neben",  "einer",
      "Tasse",  "Kaffee", "und",     "Kinder", "spielen", "im",  "Garten", "hinter",
      "Haus",   "K\xFC" "che", "Fenster", "gro\xDF", "klein", "lernen", "sehen", "h\xF6" "ren"};
  std::mt19937 rng(static_cast<unsigned>(bytes));
  std::uniform_int_distribution<int> word(0, static_cast<int>(std::size(kWords)) - 1);
  std::uniform_int_distribution<int> pick(0, 99);
  std::string page = "<TITLE>Alltag</TITLE><BODY BGCOLOR=#FFFFF0>\r\n";
  int sentence = 0;
  while (page.size() < bytes) {
    const int kind = pick(rng);
    if (kind < 10) page += "<P><CENTER>";
    else if (kind < 20) page += "<P><BLOCK>";
    else if (kind < 25) page += "<BR><X3>";
    else if (kind < 30) page += "<FONT SIZE=4 COLOR=#203040>";
    for (int n = 0; n < 12; ++n) {
      const int p = pick(rng);
      if (p < 8) page += "<B>";
      else if (p < 12) page += "<I>";
      else if (p < 15) page += "<A HREF=\"seite2.htx\">";
      page += kWords[word(rng)];
      if (p < 8) page += "</B>";
      else if (p < 12) page += "</I>";
      else if (p < 15) page += "</A>";
      page += ' ';
    }
    page += ".";
    if (kind >= 25 && kind < 30) page += "</FONT>";
    if (kind < 10) page += "</CENTER>";
    if (++sentence % 7 == 0) page += "<P>";
    page += "\r\n";
  }
  return page;
}

}  // namespace benchpage
