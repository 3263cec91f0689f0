// Tags of the exercise elements read their attributes by name from a table of rows.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "page/parser.h"
#include "platform/types.h"

namespace kiv {

class TXPage;

struct TAttributeRow {
  std::string_view name;  // upper case
  std::function<void()> read;  // reads the value (if any) from the parser
};

// Reads attributes in any order until a word that is none of them.
void ReadAttributeRows(TParser& p, const std::vector<TAttributeRow>& rows);

// "=" and a quoted value; one that begins with "$" is the page variable's value.
std::string ReadQuotedValue(TParser& p, TXPage& page);
// "=" and a value up to the next blank, quotes removed.
std::string ReadPlainValue(TParser& p);

// Fields and buttons are painted through pictures of their size: larger is never useful.
inline constexpr int kMaxPartSize = 4096;
// COORDS of a field or button: "=" and x,y,w,h through the page's coordinate rule; what is
// not given keeps the current bounds, and the size is capped at kMaxPartSize.
Rect ReadPartBounds(TParser& p, TXPage& page, const Rect& current);
// A MAXL-like number: a number outside min..max (however long) is clamped, anything else
// gives the default.
int ReadClampedInt(TParser& p, int min, int max, int defaultValue);

}  // namespace kiv
