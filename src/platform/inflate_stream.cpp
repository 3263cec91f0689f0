/*
 * Keeps one zlib stream alive between calls, so compressed input may be cut anywhere. Feed
 * inflates each slice through a stack buffer into the sink. Failure and end of stream both stick:
 * later calls return at once, false or true.
 */
#include "platform/inflate_stream.h"

#include <zlib.h>

namespace kiv {

struct ZlibInflater::Impl {
  z_stream zs{};
  bool ready = false;
};

ZlibInflater::ZlibInflater() : impl_(std::make_unique<Impl>()) {
  impl_->ready = inflateInit(&impl_->zs) == Z_OK;
  failed_ = !impl_->ready;
}

ZlibInflater::~ZlibInflater() {
  if (impl_->ready) inflateEnd(&impl_->zs);
}

bool ZlibInflater::Feed(std::string_view input, const std::function<bool(std::string_view)>& sink) {
  if (failed_) return false;
  if (finished_) return true;
  z_stream& zs = impl_->zs;
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
  zs.avail_in = static_cast<uInt>(input.size());
  char piece[kPiece];
  while (!finished_) {
    zs.next_out = reinterpret_cast<Bytef*>(piece);
    zs.avail_out = sizeof piece;
    int rc = inflate(&zs, Z_NO_FLUSH);
    std::size_t produced = sizeof piece - zs.avail_out;
    // Z_BUF_ERROR only means no progress was possible, as when the previous round used up the
    // input and exactly filled piece.
    if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
      failed_ = true;
      return false;
    }
    // The view points into piece, which the next round overwrites.
    if (produced > 0 && !sink(std::string_view(piece, produced))) {
      failed_ = true;
      return false;
    }
    if (rc == Z_STREAM_END) finished_ = true;
    // Everything fed is used and the output had room: more input is needed.
    if (zs.avail_in == 0 && zs.avail_out > 0) break;
    if (rc == Z_BUF_ERROR) break;
  }
  return true;
}

}  // namespace kiv
