/*
 * Holds name and value pairs in the order they were first set, with a hash index from name to
 * position. Find and Set fold names the same way, and entries leave only through Clear, which
 * empties both, so the positions stay right.
 */
#include "page/alias_list.h"

namespace kiv {

std::string TXAliasList::UpperAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

int TXAliasList::Find(std::string_view name) const {
  auto it = index_.find(UpperAscii(name));
  return it == index_.end() ? -1 : it->second;
}

std::string TXAliasList::Get(std::string_view name, std::string_view defaultValue) const {
  int i = Find(name);
  return i < 0 ? std::string(defaultValue) : entries_[static_cast<std::size_t>(i)].value;
}

void TXAliasList::Set(std::string_view name, std::string_view value) {
  int i = Find(name);
  if (i < 0) {
    entries_.push_back({UpperAscii(name), std::string()});
    i = static_cast<int>(entries_.size()) - 1;
    index_.emplace(entries_.back().name, i);
  }
  // A new name starts with an empty value, so setting "*" twice gives "*" and then "**"; on "abc"
  // it gives "*abc".
  std::string& v = entries_[static_cast<std::size_t>(i)].value;
  if (value == "*")
    v.insert(0, "*");
  else
    v.assign(value);
}

}  // namespace kiv
