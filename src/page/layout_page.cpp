#include "page/xpage.h"

namespace kiv {

// Breaks the scanned runs into lines; built separately from the scan.
void TXPage::LayoutPage() {}

}  // namespace kiv
