// Inflating zlib streams (compressed page files).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kiv {

// The inflated bytes of one zlib stream (header, deflate data, Adler-32), or nullopt when
// the data is damaged, ends early, or would inflate beyond maxBytes.
std::optional<std::string> InflateZlib(std::string_view data, std::size_t maxBytes = 256u << 20);

// Compresses to a zlib stream (tests and tools).
std::string DeflateZlib(std::string_view data);

}  // namespace kiv
