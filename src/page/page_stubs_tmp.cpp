/*
 * Gives TXPage minimal bodies: SetXFile stores the name without loading, ResolvePath returns the
 * name unchanged, ColorValue gives 0xFFFFFF for any input, and the loading, scanning and showing
 * methods do nothing.
 */
#include "page/xpage.h"
namespace kiv {
void TXPage::SetXFile(const std::string& value) { xFile_ = value; }
void TXPage::LoadPageFile(const std::string&, bool) {}
void TXPage::ShowPageText(std::string&) {}
void TXPage::ShowPageStream(std::string&) {}
void TXPage::ClearPage() {}
void TXPage::AfterPageLoad() {}
void TXPage::ScanText(std::string_view, bool) {}
std::string TXPage::ResolvePath(std::string_view name) const { return std::string(name); }
void TXPage::ShowExercise(int) {}
void TXPage::EnsurePageEnding(std::string&) {}
TColor TXPage::ColorValue(std::string_view) { return 0xFFFFFF; }
TXPage::Coords TXPage::CoordinateList(std::string_view) { return {}; }
}
