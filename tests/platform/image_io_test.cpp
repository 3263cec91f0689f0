/*
 * Checks reading and writing of BMP, PNG and JPEG pictures against expected pixels, sizes and
 * error texts. BMP inputs are built in memory from a BmpSpec and oversized PNGs from hand-made
 * chunks, while the other pictures are read from the images folder under KIV_TEST_DATA. The first
 * tests decode bytes into a Bitmap and compare it with known colours. The later ones damage valid
 * files and ask for no exact picture, only that a result is usable or a refusal explained. The
 * tests share constants and helpers but no changing state, so their order does not matter.
 */
#include "platform/image_io.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace kiv {
namespace {

using Bytes = std::vector<std::uint8_t>;

const std::string kImages = std::string(KIV_TEST_DATA) + "/images/";

Bytes ReadFixture(const std::string& name) {
  // Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty vector and
  // no error, which is why TruncatedFilesNeverCrash asserts that its data is not empty before
  // cutting it.
  std::ifstream f(kImages + name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

bool Decode(const Bytes& b, Bitmap& out, std::string* error = nullptr) {
  return DecodeImage(b.data(), b.size(), out, error);
}

// Every channel follows x and y in its own way: pixel (1, 0) is 37, 0, 13 and pixel (0, 1) is 0,
// 91, 13. Swapped axes, rows or channels therefore change the picture and show up in a comparison.
Bitmap Pattern(int w, int h) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, RGBColor(x * 37 % 256, y * 91 % 256, (x + y) * 13 % 256));
  return b;
}

// Each channel within `tolerance` (JPEG is lossy).
bool Near(TColor a, TColor b, int tolerance) {
  // RedOf and its siblings are compared one by one, so a large error in one channel cannot hide
  // behind two good ones.
  return std::abs(RedOf(a) - RedOf(b)) <= tolerance && std::abs(GreenOf(a) - GreenOf(b)) <= tolerance &&
         std::abs(BlueOf(a) - BlueOf(b)) <= tolerance;
}

// --- BMP files assembled byte by byte ---------------------------------------------------

void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
  // Low byte first, the order BMP uses. The bytes must already exist in b, because nothing here
  // grows the vector.
  b[at] = v & 0xFF;
  b[at + 1] = (v >> 8) & 0xFF;
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  // The low half goes first: 100000 is 0x186A0 and is stored as A0 86 01 00.
  Put16(b, at, v & 0xFFFF);
  Put16(b, at + 2, v >> 16);
}

// Input for MakeBmp. The cases fill it by position, so the order of the members matters. Nothing
// is checked for consistency, which lets the refusal tests describe impossible files.
struct BmpSpec {
  int width;
  int height;  // negative = top-down
  int bpp;
  bool os2 = false;
  // 0 means plain rows, 1 run-length coding, and 3 that colour masks follow the header. The OS/2
  // header has no such field, so MakeBmp ignores the value there.
  std::uint32_t compression = 0;
  Bytes extra;   // masks and palette, as they follow the header
  Bytes pixels;  // the rows as stored, padding included
};

// Lays the file out as 14 bytes of file header, the info header, the extra bytes and then the
// rows. With a 40-byte header and an 8-byte palette the pixels start at 62, and 8 bytes of rows
// make a file of 70.
Bytes MakeBmp(const BmpSpec& s) {
  const std::size_t header = s.os2 ? 12 : 40;
  const std::size_t off = 14 + header + s.extra.size();
  // Starts from zeros, so a field not written below reads as 0. That includes the palette count at
  // offset 46, where 0 stands for the full palette of the depth.
  Bytes b(off, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<std::uint32_t>(off + s.pixels.size()));
  Put32(b, 10, static_cast<std::uint32_t>(off));
  // The header's own size tells a decoder which layout follows: 12 means 16-bit width and height,
  // 40 means 32-bit ones. The offsets in the two branches below differ for that reason.
  Put32(b, 14, static_cast<std::uint32_t>(header));
  if (s.os2) {
    Put16(b, 18, s.width);
    Put16(b, 20, static_cast<std::uint16_t>(s.height));
    Put16(b, 22, 1);
    Put16(b, 24, s.bpp);
  } else {
    Put32(b, 18, static_cast<std::uint32_t>(s.width));
    // A negative height survives the cast as two's complement: -2 is stored as 0xFFFFFFFE, which a
    // decoder reads back as a signed number.
    Put32(b, 22, static_cast<std::uint32_t>(s.height));
    Put16(b, 26, 1);
    Put16(b, 28, s.bpp);
    Put32(b, 30, s.compression);
  }
  std::copy(s.extra.begin(), s.extra.end(), b.begin() + 14 + header);
  // The rows are appended last and may be shorter than the header promises;
  // TruncatedBmpKeepsTheRowsItHas relies on that.
  b.insert(b.end(), s.pixels.begin(), s.pixels.end());
  return b;
}

const TColor kRed = RGBColor(255, 0, 0);
const TColor kBlue = RGBColor(0, 0, 255);
const TColor kGreen = RGBColor(0, 255, 0);

struct BmpCase {
  const char* name;
  BmpSpec spec;
  // Expected pixels, top row first.
  std::vector<std::vector<TColor>> rows;
};

// Palettes are filled up with zeros to their full length, since a count of 0 promises all entries:
// 16 * 4 = 64 bytes for 4 bits, 256 * 4 = 1024 for 8 bits and 256 * 3 = 768 for the OS/2 form.
std::vector<BmpCase> BmpCases() {
  // Palettes are B, G, R, reserved (3 bytes each for the OS/2 header).
  const Bytes pal2 = {0, 0, 255, 0, 255, 0, 0, 0};            // 0 red, 1 blue
  const Bytes pal4 = {0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 0, 0};  // 0 red, 1 blue, 2 green
  // Two rows traced: in the 1 bit case 0b01000000 holds the indices 0, 1, 0, which is red, blue,
  // red, the bottom row. In the 4 bit case 0x21 0x30 holds 2, 1, 3, high nibble first, and entry 3
  // is one of the zero-filled ones, hence black.
  return {
      // 1 bit, bottom-up: stored first row is the bottom one. 3 pixels, rows padded to 4 bytes.
      {"1 bit", {3, 2, 1, false, 0, pal2, {0b01000000, 0, 0, 0, 0b10100000, 0, 0, 0}},
       {{kBlue, kRed, kBlue}, {kRed, kBlue, kRed}}},
      // 4 bits with a palette of three entries (biClrUsed 0 means 16: the rest is black).
      {"4 bit", {3, 1, 4, false, 0, [&] { Bytes p = pal4; p.resize(64, 0); return p; }(),
                 {0x21, 0x30, 0, 0}},
       {{kGreen, kBlue, kBlack}}},
      // 8 bits, top-down.
      {"8 bit top-down", {2, -2, 8, false, 0, [&] { Bytes p = pal4; p.resize(1024, 0); return p; }(),
                          {0, 1, 0, 0, 2, 0, 0, 0}},
       {{kRed, kBlue}, {kGreen, kRed}}},
      // OS/2 core header with 3-byte palette entries.
      {"os2 8 bit", {2, 1, 8, true, 0, [] { Bytes p = {0, 0, 255, 255, 0, 0}; p.resize(768, 0); return p; }(),
                     {1, 0, 0, 0}},
       {{kBlue, kRed}}},
      {"os2 24 bit", {1, 2, 24, true, 0, {}, {255, 0, 0, 0, 0, 0, 255, 0}},
       {{kRed}, {kBlue}}},
      // 24 bits: B, G, R; row of 2 pixels = 6 bytes + 2 padding.
      {"24 bit", {2, 1, 24, false, 0, {}, {255, 0, 0, 0, 255, 0, 0, 0}},
       {{kBlue, kGreen}}},
      {"32 bit", {2, 1, 32, false, 0, {}, {0, 0, 255, 0, 255, 255, 255, 128}},
       {{kRed, kWhite}}},
      // 32 bits with bit fields in an unusual order: R in the low byte.
      {"32 bit fields", {2, 1, 32, false, 3, {0xFF, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0},
                         {255, 0, 0, 0, 0, 0, 255, 0}},
       {{kRed, kBlue}}},
      // 16 bits default 5-5-5.
      {"16 bit", {2, 1, 16, false, 0, {}, {0x00, 0x7C, 0x1F, 0x00}},
       {{kRed, kBlue}}},
  };
}

TEST(ImageIo, BmpDepthsAndLayouts) {
  for (const BmpCase& c : BmpCases()) {
    SCOPED_TRACE(c.name);
    Bitmap b;
    std::string error;
    ASSERT_TRUE(Decode(MakeBmp(c.spec), b, &error)) << error;
    // Both sizes are asserted before the loop, because a larger bitmap would make it index past
    // the end of c.rows.
    ASSERT_EQ(b.Height(), static_cast<int>(c.rows.size()));
    ASSERT_EQ(b.Width(), static_cast<int>(c.rows[0].size()));
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) EXPECT_EQ(b.Pixel(x, y), c.rows[y][x]) << x << "," << y;
  }
}

// Each input has one defect in an otherwise plausible file, so a case that starts to pass points
// at the check that went missing.
TEST(ImageIo, BmpRefusals) {
  const Bytes pixels = {255, 0, 0, 0};
  struct Case {
    const char* name;
    Bytes bytes;
  };
  // The stream itself is valid: one pixel of index 0, then the end mark 0, 1. The file is refused
  // for its compression alone.
  Bytes rle = MakeBmp({1, 1, 8, false, 1, Bytes(1024, 0), {1, 0, 0, 1}});
  Bytes offBeyond = MakeBmp({1, 1, 24, false, 0, {}, pixels});
  // Moves the start of the pixels to 100000 in a file of 58 bytes.
  Put32(offBeyond, 10, 100000);
  Bytes hugeHeader = MakeBmp({1, 1, 24, false, 0, {}, pixels});
  // A size this close to the 32-bit limit wraps to 0 when 16 more is added in 32-bit arithmetic,
  // so a bounds check done that way would wrongly pass.
  Put32(hugeHeader, 14, 0xFFFFFFF0u);
  Bytes tooLarge = MakeBmp({20000, 20000, 24, false, 0, {}, pixels});
  // 16000 * 16000 is 256 million pixels, so the product needs a limit of its own besides the one
  // on each side.
  Bytes tooMany = MakeBmp({16000, 16000, 24, false, 0, {}, pixels});  // each side allowed
  Bytes zeroWidth = MakeBmp({0, 1, 24, false, 0, {}, pixels});
  Bytes minHeight = MakeBmp({1, 1, 24, false, 0, {}, pixels});
  // The most negative 32-bit height. Turning it positive, as for a top-down picture, does not fit
  // into an int.
  Put32(minHeight, 22, 0x80000000u);
  Bytes badDepth = MakeBmp({1, 1, 7, false, 0, {}, pixels});
  // Compression 3 needs three colour masks after the header, but the file ends at byte 54, exactly
  // where the 14 + 40 header bytes do.
  Bytes fieldsMissing = MakeBmp({1, 1, 32, false, 3, {}, {}});
  fieldsMissing.resize(54);
  const Case cases[] = {
      {"rle", rle},           {"offset beyond data", offBeyond}, {"header size", hugeHeader},
      {"too large", tooLarge}, {"too many pixels", tooMany},      {"zero width", zeroWidth},
      {"min height", minHeight}, {"bad depth", badDepth},        {"fields missing", fieldsMissing},
      {"short", {'B', 'M', 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap b;
    std::string error;
    EXPECT_FALSE(Decode(c.bytes, b, &error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(ImageIo, TruncatedBmpKeepsTheRowsItHas) {
  // 1 x 3, bottom-up: the file ends after the first stored (bottom) row.
  Bytes b = MakeBmp({1, 3, 24, false, 0, {}, {0, 0, 255, 0}});
  Bitmap out;
  ASSERT_TRUE(Decode(b, out));
  // The stored row lands at the bottom, y = 2, and rows without data stay white.
  EXPECT_EQ(out.Pixel(0, 2), kRed);
  EXPECT_EQ(out.Pixel(0, 0), kWhite);
  // A palette index beyond a short palette gives black, not a read outside it.
  Bytes p = MakeBmp({2, 1, 8, false, 0, {0, 0, 255, 0}, {0, 200, 0, 0}});
  // The palette here has a single entry. With the count left at 0 the header would promise 256
  // entries, and the palette would run on into the pixel data.
  Put32(p, 46, 1);  // biClrUsed = 1
  ASSERT_TRUE(Decode(p, out));
  EXPECT_EQ(out.Pixel(0, 0), kRed);
  EXPECT_EQ(out.Pixel(1, 0), kBlack);
}

// --- Round trips --------------------------------------------------------------------------

TEST(ImageIo, RoundTripsThroughMemoryAndFiles) {
  const Bitmap original = Pattern(7, 5);  // odd width: BMP rows need padding
  for (bool png : {false, true}) {
    SCOPED_TRACE(png ? "png" : "bmp");
    std::string bytes = png ? EncodePng(original) : EncodeBmp(original);
    ASSERT_FALSE(bytes.empty());
    Bitmap decoded;
    ASSERT_TRUE(DecodeImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), decoded));
    // Both formats are lossless, so the pictures must be equal and no tolerance is allowed.
    EXPECT_EQ(decoded, original);

    const std::string path = std::string(KIV_BINARY_DIR) + (png ? "/roundtrip.png" : "/roundtrip.bmp");
    ASSERT_TRUE(png ? SavePng(original, path) : SaveBmp(original, path));
    Bitmap loaded;
    std::string error;
    ASSERT_TRUE(LoadImageFile(path, loaded, &error)) << error;
    EXPECT_EQ(loaded, original);
    std::remove(path.c_str());
  }
  // An empty bitmap has no PNG form: encoding gives an empty string and saving reports failure.
  EXPECT_TRUE(EncodePng(Bitmap()).empty());
  EXPECT_FALSE(SavePng(Bitmap(), std::string(KIV_BINARY_DIR) + "/empty.png"));
}

TEST(ImageIo, MissingFileIsAnError) {
  Bitmap b;
  std::string error;
  // The folder exists and just the file does not, so this covers a failed open, which must also
  // leave a message.
  EXPECT_FALSE(LoadImageFile(kImages + "no-such-file.png", b, &error));
  EXPECT_FALSE(error.empty());
}

// --- Fixtures made with ImageMagick --------------------------------------------------------

TEST(ImageIo, DecodesFixtures) {
  // One fixture with the size and the two corner colours it must decode to. A tolerance of 0 asks
  // for an exact match.
  struct Case {
    const char* file;
    int width, height;
    TColor topLeft, bottomRight;
    int tolerance;
  };
  // Transparent pictures are expected blended onto white: pure red at half opacity gives 255, 128,
  // 128, since 255 / 2 rounds to 128, and pure blue at a quarter gives 191, 191, 255.
  const Case cases[] = {
      {"rgb.jpg", 16, 8, kRed, kBlue, 12},
      {"gray.jpg", 16, 8, RGBColor(153, 153, 153), RGBColor(153, 153, 153), 4},
      {"cmyk.jpg", 16, 8, RGBColor(0, 128, 0), RGBColor(0, 128, 0), 12},
      {"alpha.png", 4, 4, RGBColor(255, 128, 128), RGBColor(255, 128, 128), 1},   // on white
      {"rgba.png", 3, 2, RGBColor(191, 191, 255), RGBColor(191, 191, 255), 1},
      {"palette.png", 4, 4, RGBColor(10, 200, 30), RGBColor(10, 200, 30), 0},
      {"gray4.png", 4, 4, RGBColor(102, 102, 102), RGBColor(102, 102, 102), 0},
      {"rgb48.png", 4, 4, RGBColor(10, 200, 30), RGBColor(10, 200, 30), 0},
      {"interlaced.png", 9, 5, RGBColor(1, 2, 3), RGBColor(1, 2, 3), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Bitmap b;
    std::string error;
    ASSERT_TRUE(LoadImageFile(kImages + c.file, b, &error)) << error;
    EXPECT_EQ(b.Width(), c.width);
    EXPECT_EQ(b.Height(), c.height);
    // Opposite corners are compared. In rgb.jpg they differ, so a mirrored or upside-down picture
    // would fail.
    EXPECT_TRUE(Near(b.Pixel(0, 0), c.topLeft, c.tolerance)) << std::hex << b.Pixel(0, 0);
    EXPECT_TRUE(Near(b.Pixel(c.width - 1, c.height - 1), c.bottomRight, c.tolerance))
        << std::hex << b.Pixel(c.width - 1, c.height - 1);
  }
}

TEST(ImageIo, DetectsKinds) {
  struct Case {
    Bytes bytes;
    ImageKind kind;
  };
  // Two bytes are enough for BMP, but PNG needs its whole 8-byte signature: the first four alone
  // count as unknown. The last case passes a size of 0, for which data() may be null.
  const Case cases[] = {
      {{'B', 'M'}, ImageKind::Bmp},
      {{0xFF, 0xD8, 0xFF, 0xE0}, ImageKind::Jpeg},
      {{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, ImageKind::Png},
      {{0x89, 'P', 'N', 'G'}, ImageKind::Unknown},
      {{'G', 'I', 'F', '8'}, ImageKind::Unknown},
      {{}, ImageKind::Unknown},
  };
  for (const Case& c : cases) EXPECT_EQ(DetectImageKind(c.bytes.data(), c.bytes.size()), c.kind);
  Bitmap b;
  std::string error;
  EXPECT_FALSE(Decode({'G', 'I', 'F', '8', '9', 'a'}, b, &error));
  EXPECT_FALSE(error.empty());
}

// --- Damaged input --------------------------------------------------------------------------

Bytes PngChunk(const char* type, const Bytes& data) {
  // The length comes first, high byte first as PNG wants it, and counts only the data, not the
  // type or the checksum.
  Bytes c(4, 0);
  c[0] = (data.size() >> 24) & 0xFF;
  c[1] = (data.size() >> 16) & 0xFF;
  c[2] = (data.size() >> 8) & 0xFF;
  c[3] = data.size() & 0xFF;
  // Exactly four characters are read, so type must have at least that many.
  c.insert(c.end(), type, type + 4);
  c.insert(c.end(), data.begin(), data.end());
  // The checksum covers type and data but not the length, hence the start at byte 4 and the size 4
  // + data.size().
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(c.data() + 4), static_cast<uInt>(4 + data.size()));
  for (int i = 3; i >= 0; --i) c.push_back((crc >> (i * 8)) & 0xFF);
  return c;
}

// Builds a PNG that promises w x h pixels but carries next to no picture data. The chunk checksums
// are correct, so a refusal cannot come from them.
Bytes PngHeaderOnly(std::uint32_t w, std::uint32_t h) {
  Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // Each cast keeps the low 8 bits of the shifted value: 20000 is 0x4E20 and becomes 00 00 4E 20.
  Bytes ihdr = {static_cast<std::uint8_t>(w >> 24), static_cast<std::uint8_t>(w >> 16),
                static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w),
                static_cast<std::uint8_t>(h >> 24), static_cast<std::uint8_t>(h >> 16),
                static_cast<std::uint8_t>(h >> 8), static_cast<std::uint8_t>(h),
                8, 2, 0, 0, 0};
  Bytes chunk = PngChunk("IHDR", ihdr);
  png.insert(png.end(), chunk.begin(), chunk.end());
  Bytes idat = PngChunk("IDAT", {0x78, 0x9C, 0x03, 0x00});
  png.insert(png.end(), idat.begin(), idat.end());
  return png;
}

TEST(ImageIo, HugePngHeaderIsRefusedBeforeAllocating) {
  // The first pair breaks both limits, the second just the one on the pixel count, and the third
  // just the one on the side length, with 20000 pixels in all.
  for (auto [w, h] : {std::pair<std::uint32_t, std::uint32_t>{20000, 20000}, {16000, 16000}, {1, 20000}}) {
    Bitmap b;
    std::string error;
    EXPECT_FALSE(Decode(PngHeaderOnly(w, h), b, &error)) << w << "x" << h;
    EXPECT_FALSE(error.empty());
    // A refused picture must leave the bitmap as empty as it was.
    EXPECT_TRUE(b.Empty());
  }
}

TEST(ImageIo, HugeJpegHeaderIsRefused) {
  Bytes jpg = ReadFixture("rgb.jpg");
  // Patch the frame header (SOF0: FF C0, length, precision, height, width).
  for (std::size_t i = 0; i + 8 < jpg.size(); ++i) {
    // The first match is patched: height sits 5 and width 7 bytes after the marker, which is why
    // the loop stops 8 bytes before the end. Without a match the fixture stays valid, decodes, and
    // fails the expectation below.
    if (jpg[i] == 0xFF && jpg[i + 1] == 0xC0) {
      jpg[i + 5] = 0xFF;  // height 65535
      jpg[i + 6] = 0xFF;
      jpg[i + 7] = 0xFF;  // width 65535
      jpg[i + 8] = 0xFF;
      break;
    }
  }
  Bitmap b;
  std::string error;
  EXPECT_FALSE(Decode(jpg, b, &error));
  EXPECT_FALSE(error.empty());
}

TEST(ImageIo, TruncatedFilesNeverCrash) {
  for (const char* name : {"rgb.jpg", "cmyk.jpg", "rgba.png", "interlaced.png"}) {
    const Bytes full = ReadFixture(name);
    ASSERT_FALSE(full.empty()) << name;
    // Steps of 7 keep the number of decodes low while the cuts still fall at varied places. The
    // first length is 0, an empty input.
    for (std::size_t len = 0; len < full.size(); len += 7) {
      Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(len));
      Bitmap b;
      std::string error;
      if (Decode(cut, b, &error)) {
        EXPECT_FALSE(b.Empty());  // a partial picture keeps its size
      } else {
        EXPECT_FALSE(error.empty()) << name << " " << len;
      }
    }
  }
  // Truncated JPEG data: libjpeg fills the missing rows and reports success.
  Bytes jpg = ReadFixture("rgb.jpg");
  jpg.resize(jpg.size() * 3 / 4);
  Bitmap b;
  // A refusal is accepted too, but a success must keep the full width given in the header.
  if (Decode(jpg, b)) {
    EXPECT_EQ(b.Width(), 16);
  }
}

TEST(ImageIo, FlippedBytesNeverCrash) {
  std::vector<Bytes> originals = {ReadFixture("rgb.jpg"), ReadFixture("rgba.png"),
                                  ReadFixture("interlaced.png")};
  // The BMP sample comes from the encoder, so it needs no fixture file.
  const std::string bmp = EncodeBmp(Pattern(5, 3));
  originals.emplace_back(bmp.begin(), bmp.end());
  // A fixed seed makes each run damage the same bytes, so a failure can be repeated.
  unsigned seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    // Takes bits 16 to 30, a number from 0 to 32767. The low bits of such a generator repeat after
    // short periods.
    return (seed >> 16) & 0x7FFF;
  };
  for (const Bytes& original : originals) {
    for (int round = 0; round < 150; ++round) {
      Bytes b = original;
      // Up to three bytes change, as positions may coincide. From C++17 on the right side is
      // evaluated first, so the value is drawn before the position; splitting the line the other
      // way round would change the damage.
      for (int k = 0; k < 3; ++k) b[next() % b.size()] = static_cast<std::uint8_t>(next());
      Bitmap out;
      std::string error;
      if (Decode(b, out, &error)) {
        EXPECT_FALSE(out.Empty());
      }
    }
  }
}

}  // namespace
}  // namespace kiv
