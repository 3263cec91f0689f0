// Key shortcuts of a page: a typed character bound to a link name. The letters a to z
// match without regard to case; every other character matches exactly.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kiv {

class TKeyList {
 public:
  // Binds a key (a later binding of the same key replaces the earlier one).
  void Bind(std::string_view key, std::string_view link);
  // The link bound to the key; false when there is none.
  bool Find(std::string_view key, std::string& link) const;
  int Count() const { return static_cast<int>(entries_.size()); }

 private:
  std::vector<std::pair<std::string, std::string>> entries_;  // key folded, link
};

}  // namespace kiv
