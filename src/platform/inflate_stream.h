// Inflating one zlib stream piece by piece, so a large entry never has to fit in memory.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

namespace kiv {

class ZlibInflater {
 public:
  static constexpr std::size_t kPiece = 16384;

  ZlibInflater();
  ~ZlibInflater();
  ZlibInflater(const ZlibInflater&) = delete;
  ZlibInflater& operator=(const ZlibInflater&) = delete;

  // Feeds compressed bytes; what they inflate to goes to sink in pieces of at most kPiece
  // bytes. False when the data is damaged or sink refuses a piece. Bytes after the end of
  // the stream are ignored.
  bool Feed(std::string_view input, const std::function<bool(std::string_view)>& sink);
  bool Finished() const { return finished_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool finished_ = false;
  bool failed_ = false;
};

}  // namespace kiv
