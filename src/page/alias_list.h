// Name/value list for page variables and aliases. Names are compared with the letters
// a to z folded to upper case; other characters (accented letters too) are compared exactly.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kiv {

class TXAliasList {
 public:
  struct Entry {
    std::string name;   // upper case (a to z)
    std::string value;
  };

  int Find(std::string_view name) const;
  std::string Get(std::string_view name, std::string_view defaultValue) const;
  // Value "*" prepends a star to the old value; anything else replaces it.
  void Set(std::string_view name, std::string_view value);
  void Clear() {
    entries_.clear();
    index_.clear();
  }
  int Count() const { return static_cast<int>(entries_.size()); }
  const Entry& operator[](int i) const { return entries_[static_cast<std::size_t>(i)]; }

  static std::string UpperAscii(std::string_view s);

 private:
  std::vector<Entry> entries_;
  std::unordered_map<std::string, int> index_;  // name -> position, for long lists
};

}  // namespace kiv
