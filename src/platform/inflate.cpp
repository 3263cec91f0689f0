/*
 * Runs zlib over whole in-memory buffers: one InflateZlib appends chunk by chunk and keeps partial
 * output, its overload discards that output on failure, and DeflateZlib goes the other way.
 */
#include "platform/inflate.h"

#include <zlib.h>

#include <algorithm>

namespace kiv {

bool InflateZlib(std::string_view data, std::string& out, std::size_t maxBytes) {
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return false;
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = static_cast<uInt>(std::min<std::size_t>(data.size(), 0xFFFFFFFFu));
  char chunk[4096];
  int rc = Z_OK;
  while (rc == Z_OK) {
    zs.next_out = reinterpret_cast<Bytef*>(chunk);
    zs.avail_out = sizeof chunk;
    rc = inflate(&zs, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) break;  // damaged, or input ended early
    std::size_t produced = sizeof chunk - zs.avail_out;
    if (out.size() + produced > maxBytes) {
      // Bytes already in out count towards the limit: with maxBytes 5000 and 4096 bytes held, a
      // full second chunk adds only 904, then the call fails.
      out.append(chunk, maxBytes - std::min(maxBytes, out.size()));
      rc = Z_MEM_ERROR;
      break;
    }
    out.append(chunk, produced);
    if (rc == Z_OK && produced == 0 && zs.avail_in == 0) {
      rc = Z_BUF_ERROR;  // truncated stream
      break;
    }
  }
  inflateEnd(&zs);
  return rc == Z_STREAM_END;
}

std::optional<std::string> InflateZlib(std::string_view data, std::size_t maxBytes) {
  std::string out;
  if (!InflateZlib(data, out, maxBytes)) return std::nullopt;
  return out;
}

std::string DeflateZlib(std::string_view data) {
  // Worst-case size, so the output fits in one call; compress2 then lowers size to the real
  // length, to which the string is cut.
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                Z_BEST_COMPRESSION) != Z_OK)
    return std::string();
  out.resize(size);
  return out;
}

}  // namespace kiv
