/*
 * Keeps shortcuts as pairs searched from the front; Bind and Find must fold keys alike, or a key
 * bound as "a" would be missed when typed as "A".
 */
#include "view/key_list.h"

namespace kiv {

namespace {

std::string Fold(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace

void TKeyList::Bind(std::string_view key, std::string_view link) {
  std::string k = Fold(key);
  for (auto& [name, value] : entries_) {
    if (name == k) {
      value.assign(link);
      return;
    }
  }
  entries_.emplace_back(std::move(k), std::string(link));
}

bool TKeyList::Find(std::string_view key, std::string& link) const {
  const std::string k = Fold(key);
  for (const auto& [name, value] : entries_) {
    if (name == k) {
      link = value;
      return true;
    }
  }
  // A miss leaves the caller's link as it was.
  return false;
}

}  // namespace kiv
