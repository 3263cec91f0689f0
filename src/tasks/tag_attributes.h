// Reading a tag's attributes by name: each tag of the exercises is a table of rows, one
// per attribute, read in the order the page writes them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "page/parser.h"

namespace kiv {

struct TAttributeRow {
  std::string_view name;         // upper case
  std::function<void()> read;    // reads the value (if any) from the parser
};

// Reads attributes until the first word that names none of the rows.
void ReadAttributes(TParser& parser, const std::vector<TAttributeRow>& rows);

std::string ReadValueOf(TParser& parser);
std::string ReadQuotedOf(TParser& parser);

// Pieces of text between separators, as written; empty pieces are dropped.
std::vector<std::string> SplitPieces(std::string_view text, char separator);

}  // namespace kiv
