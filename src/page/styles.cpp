/*
 * Appends named styles and maps to their lists and finds them by exact name, newest first.
 */
#include "page/styles.h"

namespace kiv {

TXStyle& TXStyleList::Add(std::string name) {
  // Each item is allocated on its own, so the returned reference stays valid when the vector
  // grows.
  items_.push_back(std::make_unique<TXStyle>());
  items_.back()->name = std::move(name);
  return *items_.back();
}

int TXStyleList::FindStyle(std::string_view name) const {
  for (int i = Count() - 1; i >= 0; --i)
    if (items_[static_cast<std::size_t>(i)]->name == name) return i;
  return -1;
}

tMap& tMapList::AddMap(std::string name) {
  items_.push_back(std::make_unique<tMap>());
  items_.back()->name = std::move(name);
  return *items_.back();
}

int tMapList::FindMap(std::string_view name) const {
  for (int i = Count() - 1; i >= 0; --i)
    if (items_[static_cast<std::size_t>(i)]->name == name) return i;
  return -1;
}

}  // namespace kiv
