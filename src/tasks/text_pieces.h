// Lists written in one attribute value ("der/die/das", "Katze|Hund", "2,2").
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kiv {

// Pieces of text between separators, as written; empty pieces are dropped.
std::vector<std::string> SplitPieces(std::string_view text, char separator);

}  // namespace kiv
