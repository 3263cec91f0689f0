// Arbitrary bytes as a picture file (BMP, PNG or JPEG, told apart by their first bytes)
// through the program's decoder, and a decoded picture written back as PNG and BMP.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/bitmap.h"
#include "platform/image_io.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kiv::DetectImageKind(data, size);
  kiv::Bitmap bmp;
  std::string error;
  if (!kiv::DecodeImage(data, size, bmp, &error)) return 0;
  // The decoder promised a picture within its limits.
  if (bmp.Width() < 0 || bmp.Height() < 0 || bmp.Width() > kiv::kMaxImageSide ||
      bmp.Height() > kiv::kMaxImageSide ||
      std::int64_t{bmp.Width()} * bmp.Height() > kiv::kMaxImagePixels) {
    std::abort();
  }
  if (std::int64_t{bmp.Width()} * bmp.Height() <= 1 << 20) {
    kiv::EncodePng(bmp);
    kiv::EncodeBmp(bmp);
  }
  return 0;
}
