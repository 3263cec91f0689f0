// Inflating and deflating zlib streams (compressed page files, the object file, modules).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kiv {

// Inflates one zlib stream (header, deflate data, Adler-32) into out. False when the data is
// damaged, ends early, or would inflate beyond maxBytes; what could be inflated up to that
// point stays in out (at most maxBytes), so a damaged tail keeps what came before it.
bool InflateZlib(std::string_view data, std::string& out, std::size_t maxBytes);

// The whole inflated stream, or nullopt on any of the failures above.
std::optional<std::string> InflateZlib(std::string_view data, std::size_t maxBytes = 256u << 20);

// Compresses to a zlib stream (tests and tools).
std::string DeflateZlib(std::string_view data);

}  // namespace kiv
