#include "tasks/attribute_rows.h"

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
    rows[static_cast<std::size_t>(k - 1)].read();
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

}  // namespace kiv
