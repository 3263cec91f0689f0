/*
 * Reads a tag's attributes by matching words against a table and running the matching row's reader
 * on the same parser, until a word matches no row. The value readers below turn the text after a
 * name into strings, bounds or clamped numbers.
 */
#include "tasks/attribute_rows.h"

#include <algorithm>

#include "view/xpage.h"

namespace kiv {

void ReadAttributeRows(TParser& p, const std::vector<TAttributeRow>& rows) {
  std::vector<std::string_view> names;
  for (const TAttributeRow& r : rows) names.push_back(r.name);
  p.Quiet();
  p.TakeError();
  // Every round consumes a name, so the loop ends with the tag.
  for (;;) {
    const int k = p.ExpectOneOf(names);
    if (p.TakeError() || k == 0) break;
    // ExpectOneOf counts from 1 and gives 0 for no match, hence k - 1.
    rows[static_cast<std::size_t>(k - 1)].read();
    // An error left by a row's value is dropped here, so the check after the next ExpectOneOf sees
    // only that call's own.
    p.Quiet();
    p.TakeError();
  }
}

std::string ReadQuotedValue(TParser& p, TXPage& page) {
  std::string v;
  v = p.ReadQuoted();
  if (!v.empty() && v.front() == '$') return page.GetVariable(std::string_view(v).substr(1));
  return v;
}

std::string ReadPlainValue(TParser& p) {
  std::string v;
  v = p.ReadValue();
  return v;
}

Rect ReadPartBounds(TParser& p, TXPage& page, const Rect& current) {
  const TXPage::Coords c = page.CoordinateList(ReadPlainValue(p));
  const int x = c.x != kNotGiven ? c.x : current.left, y = c.y != kNotGiven ? c.y : current.top;
  const int w = c.w != kNotGiven ? c.w : current.Width(), h = c.h != kNotGiven ? c.h : current.Height();
  return MakeRect(x, y, std::clamp(w, 0, kMaxPartSize), std::clamp(h, 0, kMaxPartSize));
}

int ReadClampedInt(TParser& p, int min, int max, int defaultValue) {
  std::string written;
  const int n = p.ReadInt(min, max, defaultValue, written);
  if (int parsed; TryStrToInt(written, parsed)) return n;
  // Too many digits for an int: still a number, so clamped by its sign.
  const std::string_view digits = std::string_view(written).substr(!written.empty() && written[0] == '-');
  // With the minus sign cut off, 99999999999 gives max and -99999999999 gives min; "12x" or a lone
  // "-" gives the default.
  if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos)
    return written[0] == '-' ? min : max;
  return defaultValue;
}

}  // namespace kiv
