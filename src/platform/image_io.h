// Reading BMP, JPEG and PNG pictures into bitmaps, writing PNG.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/bitmap.h"

namespace kiv {

// Pictures larger than this are refused instead of allocated.
constexpr int kMaxImageSide = 16384;
constexpr std::int64_t kMaxImagePixels = 40'000'000;

enum class ImageKind { Unknown, Bmp, Jpeg, Png };

// Looks at the first bytes.
ImageKind DetectImageKind(const std::uint8_t* data, std::size_t size);

// Decodes BMP (1, 4, 8, 24, 32 bits, uncompressed), JPEG or PNG to 24 bits.
// On failure returns false and leaves a short English reason in `error`.
bool DecodeImage(const std::uint8_t* data, std::size_t size, Bitmap& out,
                 std::string* error = nullptr);
// `path` is a program path (Windows-1252, "/" separators); see files.h.
bool LoadImageFile(const std::string& path, Bitmap& out, std::string* error = nullptr);

// Encoded file contents (24-bit PNG; 24-bit bottom-up BMP); empty for an empty bitmap.
std::string EncodePng(const Bitmap& bmp);
std::string EncodeBmp(const Bitmap& bmp);

bool SavePng(const Bitmap& bmp, const std::string& path);
bool SaveBmp(const Bitmap& bmp, const std::string& path);

}  // namespace kiv
