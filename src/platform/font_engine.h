// FreeType faces found through fontconfig, sized instances with their metrics, and the
// rendered glyphs of the 256 Windows-1252 characters. Private to the canvas.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/canvas.h"
#include "platform/font_cache.h"

namespace kiv::fonts {

struct GlyphImage {
  bool loaded = false;
  int advance = 0;  // whole pixels, hinted
  int left = 0;     // bitmap offset right of the pen position
  int top = 0;      // rows of the bitmap above the baseline
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> coverage;  // width * height, 0..255
  // Per row, the first and one past the last column with ink; rows without ink have
  // begin == end, so drawing skips the empty margins of the bitmap.
  std::vector<std::uint16_t> inkSpans;  // 2 * height
  // Each coverage byte three times, one per colour channel, so a row blends as plain bytes;
  // only for glyphs up to kWideGlyph columns.
  std::vector<std::uint8_t> coverage3;
  static constexpr int kWideGlyph = 64;
};

class FaceHandle;

// One face at one pixel size and style.
class FontInstance {
 public:
  // sizing: the size and ink rows an earlier run chose for the same request, if known;
  // holds this instance's own afterwards.
  FontInstance(FaceHandle& face, int height, bool bold, bool italic, bool synthBold,
               bool synthItalic, std::optional<FontAnswerCache::SizeAnswer>& sizing);
  ~FontInstance();
  FontInstance(const FontInstance&) = delete;
  FontInstance& operator=(const FontInstance&) = delete;

  const FontMetrics& Metrics() const { return metrics_; }
  const GlyphImage& Glyph(unsigned char c) {
    GlyphImage& g = glyphs_[c];
    if (!g.loaded) Load(c, g);
    return g;
  }
  int Advance(unsigned char c) { return Glyph(c).advance; }

  // Rows relative to the baseline (positive = below) and thickness of the lines.
  int underlineOffset = 2;
  int underlineThickness = 1;
  int strikeOffset = -4;
  int strikeThickness = 1;

 private:
  bool LoadOutline(unsigned char c);  // into the face's glyph slot, styles applied
  bool InkRows(unsigned char c, int& top, int& bottom);
  void Load(unsigned char c, GlyphImage& g);

  FaceHandle& face_;
  FT_Size size_ = nullptr;  // owned by the face
  bool synthBold_;
  bool synthItalic_;
  FontMetrics metrics_;
  std::array<GlyphImage, 256> glyphs_;
};

// One per process; used from the user-interface thread only.
class FontEngine {
 public:
  static FontEngine& Instance();
  ~FontEngine();

  // The instance for a face name (Windows-1252), GDI height and style bits. Instances stay
  // valid until Generation() changes (the cache is emptied when it grows too large).
  FontInstance* Get(std::string_view name, int height, int style);
  std::uint32_t Generation() const { return generation_; }

  const std::vector<std::string>& Families();  // Windows-1252, sorted, unique
  bool IsInstalled(std::string_view name);
  // The family a face name is drawn with (UTF-8), after substitution and fallback.
  std::string ResolvedFamily(std::string_view name);

 private:
  FontEngine();
  struct Resolution {
    FaceHandle* face = nullptr;
    bool synthBold = false;
    bool synthItalic = false;
  };
  void EnsureFreeType();
  void EnsureFontconfig();
  FontAnswerCache& Answers();
  bool HasFamilyUtf8(const std::string& utf8);
  Resolution Resolve(std::string_view name, bool bold, bool italic);
  // Asks fontconfig for the face of a name (then the fallback family); the file matched.
  FaceHandle* Match(std::string_view name, bool bold, bool italic, std::string& file, int& index);
  FaceHandle* OpenFace(const std::string& file, int index);

  bool freeTypeStarted_ = false;
  bool fontconfigStarted_ = false;
  std::unique_ptr<FontAnswerCache> answers_;  // made on first use
  std::uint32_t generation_ = 0;
  FT_Library library_ = nullptr;
  std::vector<std::string> families_;                  // Windows-1252 for callers
  std::unordered_map<std::string, bool> familyLower_;  // UTF-8 lower case
  std::unordered_map<std::string, std::unique_ptr<FaceHandle>> faces_;
  std::unordered_map<std::string, Resolution> resolutions_;
  std::unordered_map<std::string, std::unique_ptr<FontInstance>> instances_;
  std::string lookupKey_;  // reused by Get
};

}  // namespace kiv::fonts
