// The formats of the picture vocabulary: the inflated object file (NUL-ended "KEY=value"
// entries) and the word file of a learning language ("ID=word; synonym; synonym" lines).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kiv {

struct TXObject {
  std::string ID;
  int Variant = 1;                  // 1..3: which word is the current one
  std::array<std::string, 3> Words;
  std::string Symbol;
  std::string Picture;
  std::vector<std::string> Classes;

  const std::string& CurrentWord() const { return Words[static_cast<std::size_t>(Variant - 1)]; }
};

// Object files and word files larger than this are not read; inflated data is cut here.
inline constexpr std::size_t kMaxObjectDataBytes = 64u << 20;

// The objects of inflated object data, in file order. With nosex, objects marked "§" are
// left out together with their classes; an object whose ID came before is left out too.
std::vector<std::unique_ptr<TXObject>> ParseObjectEntries(std::string_view data, bool nosex);

// ID -> word text of a word file; comments ("#", "****") skipped, a later line wins.
std::unordered_map<std::string, std::string> ParseWordFile(std::string_view text);

// Up to three words of a word text; the third keeps any further "; " parts.
std::array<std::string, 3> SplitWords(const std::string& text);

// A picture or symbol name of the object file as a file below folder ("\" read as "/");
// empty for a name that is empty, absolute or leads out of the folder.
std::string FileBelow(const std::string& folder, const std::string& name);

}  // namespace kiv
