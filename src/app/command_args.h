// Reading the arguments of page commands: characters by their 1-based position, decimal
// numbers that must be whole.
#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace kiv {

// The character at 1-based position, or '\0' past the end.
inline char CharAt(std::string_view command, std::size_t position) {
  return position >= 1 && position <= command.size() ? command[position - 1] : '\0';
}

// Characters from 1-based position on, at most count of them.
inline std::string CharsFrom(std::string_view command, std::size_t position,
                             std::size_t count = std::string_view::npos) {
  if (position < 1 || position > command.size()) return {};
  return std::string(command.substr(position - 1, count));
}

// A decimal integer with an optional sign and nothing else; nullopt otherwise.
inline std::optional<int> ParseDecimal(std::string_view text) {
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace kiv
