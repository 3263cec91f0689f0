/*
 * Turns BMP, JPEG and PNG bytes into a Bitmap whose rows hold B, G, R bytes, and writes such a
 * bitmap back as PNG or BMP. The decoder is chosen from the leading bytes, not from a file name,
 * and the picture's size is checked before the bitmap is allocated. libjpeg and libpng report
 * errors by longjmp, so their decoders come in pairs: an outer function owns the state and
 * destroys the library's objects, an inner one calls setjmp and does the work. A failed decode
 * returns false, with a text if the caller passed a string, and may leave the bitmap resized and
 * partly filled.
 */
#include "platform/image_io.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "platform/files.h"

namespace kiv {

namespace {

void SetError(std::string* error, const char* text) {
  if (error) *error = text;
}

// Zero and negative sides are refused too. The sides are tested first, so the 64-bit product is
// formed only from values within the side limit.
bool SizeAllowed(std::int64_t w, std::int64_t h) {
  return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide && w * h <= kMaxImagePixels;
}

// Read byte by byte, so neither the host's byte order nor the alignment of p matters: 0x34 0x12
// gives 0x1234.
std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Le32(const std::uint8_t* p) {
  // Widened before shifting: a byte of 0x80 or more shifted by 24 would not fit in a signed int.
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// ---------------------------------------------------------------------------------------
// BMP

// A channel described by a bit mask (BI_BITFIELDS and the 16/32-bit defaults).
struct MaskChannel {
  std::uint32_t mask = 0;
  // Position of the mask's lowest set bit, and below it the length of the run of ones from there:
  // 0x03E0 gives shift 5, bits 5.
  int shift = 0;
  int bits = 0;

  explicit MaskChannel(std::uint32_t m = 0) : mask(m) {
    // Without a set bit the first loop below would have nothing to stop at; bits stays 0 and Get
    // returns 0 for the channel.
    if (m == 0) return;
    while (((m >> shift) & 1u) == 0) ++shift;
    while (shift + bits < 32 && ((m >> (shift + bits)) & 1u) != 0) ++bits;
  }
  std::uint8_t Get(std::uint32_t v) const {
    if (bits == 0) return 0;
    std::uint32_t c = (v & mask) >> shift;
    // Wide channels keep their top 8 bits. Short ones are scaled with rounding, so full stays
    // full: in 5 bits, 31 gives 255 and 16 gives (4080 + 15) / 31 = 132.
    if (bits >= 8) return static_cast<std::uint8_t>(c >> (bits - 8));
    // Scale a short channel to 0..255.
    std::uint32_t maxv = (1u << bits) - 1;
    return static_cast<std::uint8_t>((c * 255 + maxv / 2) / maxv);
  }
};

// Validates the headers, then collects masks or palette, then converts row by row. Damage in the
// headers fails the decode, while missing palette entries or pixel rows only leave their default
// colours and still return true.
bool DecodeBmp(const std::uint8_t* data, std::size_t size, Bitmap& out, std::string* error) {
  // 14 bytes of file header plus the smallest info header, 12 bytes; the two reads below need the
  // first 18.
  if (size < 14 + 12) {
    SetError(error, "BMP file too short");
    return false;
  }
  const std::uint32_t offBits = Le32(data + 10);
  const std::uint32_t headerSize = Le32(data + 14);
  // Summed in 64 bits so that a huge header size cannot wrap around. Once this passes, every field
  // inside the declared header can be read.
  if (headerSize < 12 || 14 + static_cast<std::uint64_t>(headerSize) > size) {
    SetError(error, "BMP header damaged");
    return false;
  }
  const std::uint8_t* h = data + 14;
  std::int64_t width, height;
  int bpp;
  std::uint32_t compression = 0;
  std::uint32_t colorsUsed = 0;
  int paletteEntrySize;
  bool os2 = headerSize == 12;
  if (os2) {
    width = Le16(h + 4);
    // Signed, unlike the width: a negative height marks rows stored from the top down.
    height = static_cast<std::int16_t>(Le16(h + 6));
    bpp = Le16(h + 10);
    paletteEntrySize = 3;
  } else {
    // Sizes 13 to 39 are refused because the fields read below reach up to byte 36 of the header.
    if (headerSize < 40) {
      SetError(error, "BMP header damaged");
      return false;
    }
    width = static_cast<std::int32_t>(Le32(h + 4));
    height = static_cast<std::int32_t>(Le32(h + 8));
    bpp = Le16(h + 14);
    compression = Le32(h + 16);
    colorsUsed = Le32(h + 32);
    paletteEntrySize = 4;
  }
  const bool topDown = height < 0;
  // The height is held in 64 bits, so even the lowest 32-bit value can be negated.
  if (topDown) height = -height;
  if (!SizeAllowed(width, height)) {
    SetError(error, width <= 0 || height <= 0 ? "BMP has no pixels" : "picture too large");
    return false;
  }
  if (compression == 1 || compression == 2) {
    SetError(error, "RLE-compressed BMP is not supported");
    return false;
  }
  // Both values announce channel masks; 6 adds one for alpha, which is not read, as the bitmap has
  // no alpha.
  const bool bitfields = compression == 3 || compression == 6;
  if (compression != 0 && !bitfields) {
    SetError(error, "BMP compression not supported");
    return false;
  }
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) {
    SetError(error, "BMP colour depth not supported");
    return false;
  }
  if (bitfields && bpp != 16 && bpp != 32) {
    SetError(error, "BMP bit fields need 16 or 32 bits");
    return false;
  }

  // Palette and masks follow the header.
  std::size_t afterHeader = 14 + headerSize;
  MaskChannel red, green, blue;
  if (bpp == 16) {
    // Defaults when the file brings no masks: 5 bits per channel with the top bit unused, or 8
    // bits per channel with the top byte unused.
    red = MaskChannel(0x7C00);
    green = MaskChannel(0x03E0);
    blue = MaskChannel(0x001F);
  } else if (bpp == 32) {
    red = MaskChannel(0xFF0000);
    green = MaskChannel(0x00FF00);
    blue = MaskChannel(0x0000FF);
  }
  if (bitfields) {
    const std::uint8_t* m = nullptr;
    // Three masks of 4 bytes at offset 40 end at 52, so a header of that size is already known to
    // hold them.
    if (headerSize >= 52) {
      m = h + 40;  // V2 and later carry the masks inside the header
    } else if (afterHeader + 12 <= size) {
      m = data + afterHeader;
      afterHeader += 12;
    } else {
      SetError(error, "BMP bit fields missing");
      return false;
    }
    red = MaskChannel(Le32(m));
    green = MaskChannel(Le32(m + 4));
    blue = MaskChannel(Le32(m + 8));
  }

  std::vector<std::uint8_t> palette;  // B, G, R triples
  if (bpp <= 8) {
    std::uint32_t count = colorsUsed == 0 || colorsUsed > (1u << bpp) ? (1u << bpp) : colorsUsed;
    // Sized for every index the depth can express, not for the colours declared: an 8-bit picture
    // with 16 colours still gets 256 entries, the other 240 black. A pixel's index therefore needs
    // no check later.
    palette.assign(static_cast<std::size_t>(1u << bpp) * 3, 0);
    for (std::uint32_t i = 0; i < count; ++i) {
      // Entries are 3 bytes apart after the 12-byte header and 4 after the others; the fourth byte
      // is skipped.
      std::size_t at = afterHeader + static_cast<std::size_t>(i) * paletteEntrySize;
      if (at + 3 > size) break;  // a short palette leaves the rest black
      std::memcpy(&palette[i * 3], data + at, 3);
    }
  }

  // Leaves at least one byte of pixel data, so the subtraction for available cannot wrap.
  if (offBits == 0 || offBits >= size) {
    SetError(error, "BMP pixel data missing");
    return false;
  }
  // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 words
  // (dropping the rest), 16 bytes.
  const std::size_t rowBytes = ((static_cast<std::size_t>(width) * bpp + 31) / 32) * 4;
  out.SetSize(static_cast<int>(width), static_cast<int>(height), kWhite);
  const std::size_t available = size - offBits;
  const int w = static_cast<int>(width);
  for (int r = 0; r < height; ++r) {
    std::size_t start = static_cast<std::size_t>(r) * rowBytes;
    if (start >= available) break;  // truncated file: the rest stays white
    const std::uint8_t* src = data + offBits + start;
    const std::size_t have = std::min(rowBytes, available - start);
    // Rows normally run from the bottom up: with height 10, file row 0 lands in bitmap row 9.
    const int y = topDown ? r : static_cast<int>(height) - 1 - r;
    std::uint8_t* dst = out.Row(y);
    // Only whole pixels present in the row are converted.
    int pixels = static_cast<int>(std::min<std::size_t>(w, have * 8 / bpp));
    switch (bpp) {
      case 1:
      case 4:
      case 8: {
        const int perByte = 8 / bpp;
        const int mask = (1 << bpp) - 1;
        for (int x = 0; x < pixels; ++x) {
          int byte = src[x / perByte];
          // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1 by
          // 0; at 1 bit, x = 3 shifts by 4.
          int shift = 8 - bpp * (x % perByte + 1);
          int index = (byte >> shift) & mask;
          std::memcpy(dst + x * 3, &palette[index * 3], 3);
        }
        break;
      }
      case 24:
        // The file's byte order is already B, G, R.
        std::memcpy(dst, src, static_cast<std::size_t>(pixels) * 3);
        break;
      case 16:
      case 32:
        // Channels cut out of a little-endian pixel by their masks.
        for (int x = 0; x < pixels; ++x) {
          std::uint32_t v = bpp == 16 ? Le16(src + x * 2) : Le32(src + x * 4);
          dst[x * 3] = blue.Get(v);
          dst[x * 3 + 1] = green.Get(v);
          dst[x * 3 + 2] = red.Get(v);
        }
        break;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------------------
// JPEG

struct JpegError {
  // Must stay the first member: libjpeg knows only this part, and JpegErrorExit casts its address
  // back to the whole struct.
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that this handler does not return. The text is formatted before the jump, into
// memory that outlives it.
void JpegErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JpegError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

void JpegOutputMessage(j_common_ptr) {}  // warnings (e.g. a truncated file) stay silent

// State that must survive a longjmp lives here, in memory owned by the caller.
struct JpegState {
  jpeg_decompress_struct cinfo;
  JpegError err;
  std::vector<std::uint8_t> row;
  // Set once cinfo has been created; DecodeJpeg destroys cinfo only then.
  bool started = false;
  std::string failure;
};

bool DecodeJpegInner(JpegState& s, const std::uint8_t* data, std::size_t size, Bitmap& out) {
  s.cinfo.err = jpeg_std_error(&s.err.mgr);
  s.err.mgr.error_exit = JpegErrorExit;
  s.err.mgr.output_message = JpegOutputMessage;
  // Returns 0 when called and 1 when JpegErrorExit jumps here. It has to come before
  // jpeg_create_decompress, which can already report an error.
  if (setjmp(s.err.jump)) {
    s.failure = s.err.message;
    return false;
  }
  jpeg_create_decompress(&s.cinfo);
  s.started = true;
  jpeg_mem_src(&s.cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&s.cinfo, TRUE);
  // Checked on the header's size, before jpeg_start_decompress allocates its working buffers.
  if (!SizeAllowed(s.cinfo.image_width, s.cinfo.image_height)) {
    s.failure = "picture too large";
    return false;
  }
  // libjpeg turns YCCK into CMYK but not CMYK into RGB, so these pictures are requested as CMYK
  // and converted below. The others are delivered directly in the bitmap's byte order.
  const bool cmyk = s.cinfo.jpeg_color_space == JCS_CMYK || s.cinfo.jpeg_color_space == JCS_YCCK;
  s.cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
  jpeg_start_decompress(&s.cinfo);
  const int w = static_cast<int>(s.cinfo.output_width);
  const int h = static_cast<int>(s.cinfo.output_height);
  if (!SizeAllowed(w, h)) {
    s.failure = "picture too large";
    return false;
  }
  out.SetSize(w, h, kWhite);
  s.row.resize(static_cast<std::size_t>(w) * s.cinfo.output_components);
  const bool inverted = s.cinfo.saw_Adobe_marker;
  while (s.cinfo.output_scanline < s.cinfo.output_height) {
    const int y = static_cast<int>(s.cinfo.output_scanline);
    // BGR lines are decoded straight into the bitmap; only CMYK, with 4 bytes per pixel, goes
    // through the row buffer.
    JSAMPROW rows[1] = {cmyk ? s.row.data() : out.Row(y)};
    if (jpeg_read_scanlines(&s.cinfo, rows, 1) != 1) break;
    if (cmyk) {
      std::uint8_t* dst = out.Row(y);
      for (int x = 0; x < w; ++x) {
        int c = s.row[x * 4], m = s.row[x * 4 + 1], ye = s.row[x * 4 + 2], k = s.row[x * 4 + 3];
        if (!inverted) {  // Adobe writes CMYK inverted; others store ink amounts
          c = 255 - c;
          m = 255 - m;
          ye = 255 - ye;
          k = 255 - k;
        }
        // Here 255 means no ink, so each colour is its ink's remainder darkened by black's. Stored
        // ink amounts c = 0, k = 127 become 255 and 128, giving red 255 * 128 / 255 = 128.
        dst[x * 3] = static_cast<std::uint8_t>(ye * k / 255);
        dst[x * 3 + 1] = static_cast<std::uint8_t>(m * k / 255);
        dst[x * 3 + 2] = static_cast<std::uint8_t>(c * k / 255);
      }
    }
  }
  jpeg_finish_decompress(&s.cinfo);
  return true;
}

bool DecodeJpeg(const std::uint8_t* data, std::size_t size, Bitmap& out, std::string* error) {
  auto state = std::make_unique<JpegState>();
  bool ok = DecodeJpegInner(*state, data, size, out);
  if (state->started) jpeg_destroy_decompress(&state->cinfo);
  if (!ok) {
    if (error) *error = "JPEG: " + state->failure;
  }
  return ok;
}

// ---------------------------------------------------------------------------------------
// PNG

struct PngReadState {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  // Never exceeds size: PngReadData advances it only after checking what is left.
  std::size_t pos = 0;
  png_structp png = nullptr;
  png_infop info = nullptr;
  // One row for a plain picture, the whole picture for an interlaced one. Kept here rather than in
  // DecodePngInner because a longjmp would skip a local vector's destructor.
  std::vector<std::uint8_t> pixels;  // RGBA
  std::vector<png_bytep> rows;
  std::string failure;
};

void PngReadData(png_structp png, png_bytep dst, png_size_t length) {
  auto* s = static_cast<PngReadState*>(png_get_io_ptr(png));
  // Compared with the remainder, since pos + length could wrap. png_error does not return, so the
  // copy runs only when the bytes exist.
  if (length > s->size - s->pos) png_error(png, "file truncated");
  std::memcpy(dst, s->data + s->pos, length);
  s->pos += length;
}

void PngError(png_structp png, png_const_charp message) {
  auto* s = static_cast<PngReadState*>(png_get_error_ptr(png));
  // Copied before the jump, for DecodePng to put into the caller's error text.
  s->failure = message;
  png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

// Alpha composited on white, as the picture would look on a plain page.
inline std::uint8_t OnWhite(int c, int a) { return static_cast<std::uint8_t>((c * a + 255 * (255 - a) + 127) / 255); }

bool DecodePngInner(PngReadState& s, Bitmap& out) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_set_read_fn(s.png, &s, PngReadData);
  // Refuse huge pictures from the header alone.
  png_set_user_limits(s.png, kMaxImageSide, kMaxImageSide);
  png_read_info(s.png, s.info);
  png_uint_32 w = 0, h = 0;
  int depth = 0, colorType = 0, interlace = 0;
  png_get_IHDR(s.png, s.info, &w, &h, &depth, &colorType, &interlace, nullptr, nullptr);
  // The user limits bound each side only; this also bounds the number of pixels.
  if (!SizeAllowed(w, h)) {
    s.failure = "picture too large";
    return false;
  }
  // These transformations bring every PNG layout to 8-bit RGBA: palettes, low depths and
  // transparency entries are expanded, 16 bits cut to 8, grey tripled, and opaque alpha added
  // where there is none.
  png_set_expand(s.png);
  png_set_strip_16(s.png);
  png_set_gray_to_rgb(s.png);
  png_set_add_alpha(s.png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(s.png);
  // Must follow the transformations: only then does the row size below describe the converted
  // rows.
  png_read_update_info(s.png, s.info);
  if (png_get_rowbytes(s.png, s.info) != static_cast<std::size_t>(w) * 4) {
    s.failure = "unexpected PNG layout";
    return false;
  }
  out.SetSize(static_cast<int>(w), static_cast<int>(h), kWhite);
  auto convertRow = [&](const std::uint8_t* src, png_uint_32 y) {
    std::uint8_t* dst = out.Row(static_cast<int>(y));
    for (png_uint_32 x = 0; x < w; ++x, src += 4, dst += 3) {
      const int a = src[3];
      // Red and blue swap places on the way from RGBA to BGR. Black at alpha 128 becomes (0 + 255
      // * 127 + 127) / 255 = 127.
      dst[0] = OnWhite(src[2], a);
      dst[1] = OnWhite(src[1], a);
      dst[2] = OnWhite(src[0], a);
    }
  };
  if (interlace == PNG_INTERLACE_NONE) {
    // One row at a time keeps the memory at the size of the bitmap.
    s.pixels.resize(static_cast<std::size_t>(w) * 4);
    for (png_uint_32 y = 0; y < h; ++y) {
      png_read_row(s.png, s.pixels.data(), nullptr);
      convertRow(s.pixels.data(), y);
    }
  } else {
    // Interlaced passes fill in pixels all over the picture, so every row must be kept until the
    // last pass is done.
    s.pixels.resize(static_cast<std::size_t>(w) * h * 4);
    s.rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) s.rows[y] = s.pixels.data() + static_cast<std::size_t>(y) * w * 4;
    png_read_image(s.png, s.rows.data());
    for (png_uint_32 y = 0; y < h; ++y) convertRow(s.rows[y], y);
  }
  // Reads the chunks after the pixels; an error there still fails the decode.
  png_read_end(s.png, nullptr);
  return true;
}

bool DecodePng(const std::uint8_t* data, std::size_t size, Bitmap& out, std::string* error) {
  auto s = std::make_unique<PngReadState>();
  s->data = data;
  s->size = size;
  // The state is passed as the error pointer, which is how PngError finds it.
  s->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, s.get(), PngError, PngWarning);
  if (!s->png) {
    SetError(error, "PNG: out of memory");
    return false;
  }
  s->info = png_create_info_struct(s->png);
  // Without an info struct the inner part is skipped, and the failure is reported as "damaged".
  bool ok = s->info && DecodePngInner(*s, out);
  png_destroy_read_struct(&s->png, s->info ? &s->info : nullptr, nullptr);
  if (!ok && error) *error = "PNG: " + (s->failure.empty() ? std::string("damaged") : s->failure);
  return ok;
}

struct PngWriteState {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::string* out = nullptr;
  std::vector<std::uint8_t> row;
};

void PngWriteData(png_structp png, png_bytep src, png_size_t length) {
  auto* s = static_cast<PngWriteState*>(png_get_io_ptr(png));
  s->out->append(reinterpret_cast<const char*>(src), length);
}
void PngFlush(png_structp) {}
// The message is dropped: EncodePng tells its caller of a failure only by an empty string.
void PngWriteError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

bool EncodePngInner(PngWriteState& s, const Bitmap& bmp) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_set_write_fn(s.png, &s, PngWriteData, PngFlush);
  png_set_IHDR(s.png, s.info, static_cast<png_uint_32>(bmp.Width()),
               static_cast<png_uint_32>(bmp.Height()), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(s.png, s.info);
  // The bitmap's rows are B, G, R while PNG stores R, G, B; libpng swaps them while writing.
  png_set_bgr(s.png);
  for (int y = 0; y < bmp.Height(); ++y) {
    png_write_row(s.png, const_cast<png_bytep>(bmp.Row(y)));
  }
  png_write_end(s.png, nullptr);
  return true;
}

}  // namespace

// Each signature is compared only when the data is long enough to hold it, so short or null data
// is Unknown.
ImageKind DetectImageKind(const std::uint8_t* data, std::size_t size) {
  if (!data) return ImageKind::Unknown;
  if (size >= 2 && data[0] == 'B' && data[1] == 'M') return ImageKind::Bmp;
  if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return ImageKind::Jpeg;
  static const std::uint8_t kPngSig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (size >= 8 && std::memcmp(data, kPngSig, 8) == 0) return ImageKind::Png;
  return ImageKind::Unknown;
}

bool DecodeImage(const std::uint8_t* data, std::size_t size, Bitmap& out, std::string* error) {
  switch (DetectImageKind(data, size)) {
    case ImageKind::Bmp:
      return DecodeBmp(data, size, out, error);
    case ImageKind::Jpeg:
      return DecodeJpeg(data, size, out, error);
    case ImageKind::Png:
      return DecodePng(data, size, out, error);
    case ImageKind::Unknown:
      break;
  }
  SetError(error, "unknown picture format");
  return false;
}

bool LoadImageFile(const std::string& path, Bitmap& out, std::string* error) {
  auto bytes = ReadWholeFile(path);
  if (!bytes) {
    SetError(error, "file cannot be read");
    return false;
  }
  return DecodeImage(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size(), out,
                     error);
}

std::string EncodePng(const Bitmap& bmp) {
  std::string result;
  if (bmp.Empty()) return result;
  PngWriteState s;
  s.out = &result;
  s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngWriteError, PngWarning);
  if (!s.png) return {};
  s.info = png_create_info_struct(s.png);
  bool ok = s.info && EncodePngInner(s, bmp);
  png_destroy_write_struct(&s.png, s.info ? &s.info : nullptr);
  // Chunks written before the error are already in the string; a partial file must not pass for a
  // result.
  if (!ok) result.clear();
  return result;
}

// Writes an uncompressed 24-bit file: 14 bytes of file header, 40 of info header, then the rows.
// An empty bitmap gives an empty string.
std::string EncodeBmp(const Bitmap& bmp) {
  if (bmp.Empty()) return {};
  // Rounds up to a multiple of 4: width 5 gives (15 + 3) & ~3 = 16.
  const std::size_t rowBytes = (static_cast<std::size_t>(bmp.Width()) * 3 + 3) & ~std::size_t{3};
  const std::size_t imageSize = rowBytes * bmp.Height();
  // Zero-filled, which supplies the row padding and the header fields not set below, among them
  // compression 0 for plain pixels.
  std::string out(54 + imageSize, '\0');
  auto put16 = [&](std::size_t at, std::uint32_t v) {
    out[at] = static_cast<char>(v & 0xFF);
    out[at + 1] = static_cast<char>((v >> 8) & 0xFF);
  };
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    put16(at, v & 0xFFFF);
    put16(at + 2, v >> 16);
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, static_cast<std::uint32_t>(out.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(bmp.Width()));
  // A positive height declares rows from the bottom up, so the loop below puts bitmap row 0 last
  // in the file.
  put32(22, static_cast<std::uint32_t>(bmp.Height()));
  put16(26, 1);
  put16(28, 24);
  put32(34, static_cast<std::uint32_t>(imageSize));
  put32(38, 3780);  // 96 dpi
  put32(42, 3780);
  for (int y = 0; y < bmp.Height(); ++y) {
    std::memcpy(out.data() + 54 + rowBytes * (bmp.Height() - 1 - y), bmp.Row(y),
                static_cast<std::size_t>(bmp.Width()) * 3);
  }
  return out;
}

bool SavePng(const Bitmap& bmp, const std::string& path) {
  std::string bytes = EncodePng(bmp);
  // A failed or empty encoding returns false before anything is written, so a file already at the
  // path is left alone.
  return !bytes.empty() && WriteFileAtomic(path, bytes);
}

bool SaveBmp(const Bitmap& bmp, const std::string& path) {
  std::string bytes = EncodeBmp(bmp);
  return !bytes.empty() && WriteFileAtomic(path, bytes);
}

}  // namespace kiv
