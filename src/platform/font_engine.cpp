/*
 * Turns a face name, height and style into a font with cell metrics and grey glyph bitmaps, using
 * fontconfig to find files and FreeType to render them. FontEngine::Get returns finished
 * instances; on a miss Resolve picks the face, from the answer cache if it can and otherwise
 * through Match, and a new FontInstance settles its pixel size. Its Load then renders single
 * glyphs. Instances of one face share a single FT_Face, so each must activate its own FT_Size
 * before touching glyphs, and instances must be destroyed before their faces.
 */
#include "platform/font_engine.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include "platform/desktop_paths.h"
#include "platform/encoding.h"

namespace kiv::fonts {

namespace {

constexpr int kMaxPixelHeight = 600;  // larger requests are drawn at this size
constexpr int kInkScanLimit = 160;
constexpr std::size_t kMaxInstances = 400;
const char* const kFallbackFamily = "DejaVu Sans";

// Windows faces that Debian replaces with metric-compatible Liberation faces.
struct Substitute {
  // Must be lower case, since SubstituteFor compares it with lowered names.
  const char* windowsName;
  const char* family;
};
constexpr Substitute kSubstitutes[] = {
    {"arial", "Liberation Sans"},
    {"times new roman", "Liberation Serif"},
    {"courier new", "Liberation Mono"},
};

// Changes A to Z only. The bytes of longer UTF-8 sequences lie above that range and pass through,
// so the result stays valid UTF-8 but accented capitals keep their case.
std::string AsciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

const char* SubstituteFor(const std::string& lowerUtf8) {
  for (const auto& s : kSubstitutes) {
    if (lowerUtf8 == s.windowsName) return s.family;
  }
  return nullptr;
}

}  // namespace

// Owns one FT_Face and tracks which FT_Size is current on it, so that instances sharing the face
// switch sizes only when they have to.
class FaceHandle {
 public:
  FT_Face face = nullptr;
  // Must be cleared when this size is destroyed: a new size at the same address would otherwise
  // pass for the active one.
  FT_Size active = nullptr;
  std::string path;  // UTF-8 file name
  int index = 0;

  void Activate(FT_Size size) {
    if (active != size) {
      FT_Activate_Size(size);
      active = size;
    }
  }
  ~FaceHandle() {
    // This also frees the sizes still attached to the face, so the instances' own FT_Done_Size
    // calls have to come earlier.
    if (face) FT_Done_Face(face);
  }
};

// ---------------------------------------------------------------------------------------

FontInstance::FontInstance(FaceHandle& face, int height, bool bold, bool italic,
                           bool synthBold, bool synthItalic,
                           std::optional<FontAnswerCache::SizeAnswer>& sizing)
    : face_(face), synthBold_(synthBold), synthItalic_(synthItalic) {
  FT_Face f = face.face;
  // A negative height asks for an em size in pixels, a positive one for a cell height; zero is
  // taken as an em of 16.
  if (height == 0) height = -16;
  // The clamp also keeps the later -height and std::abs from overflowing.
  height = std::clamp(height, -kMaxPixelHeight, kMaxPixelHeight);
  const double upem = f->units_per_EM > 0 ? f->units_per_EM : 2048;
  double asc = f->ascender, desc = -f->descender;
  TT_OS2* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
  // FreeType marks a missing OS/2 table with version 0xFFFF.
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    // GDI measures cells with the Windows ascent and descent.
    asc = os2->usWinAscent;
    desc = os2->usWinDescent;
  }
  if (asc + desc <= 0) {
    asc = upem * 0.9;
    desc = upem * 0.25;
  }
  // Without a size LoadOutline fails for each glyph, but the metrics below still come out of the
  // font's design values.
  if (FT_New_Size(f, &size_) != 0) size_ = nullptr;
  auto setPixelSize = [&](int pixels) {
    if (size_) {
      // FT_Set_Pixel_Sizes acts on whichever size is active, so this one has to be activated
      // first.
      face_.Activate(size_);
      FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixels));
    }
    // Glyphs rendered at an earlier trial size no longer fit.
    for (GlyphImage& g : glyphs_) g = GlyphImage{};
  };
  // Rows the hinted glyphs really reach above and below the baseline; hinting can push
  // accents a pixel beyond the font's own ascent.
  auto inkExtent = [&](int& top, int& bottom) {
    top = bottom = 0;
    if (std::abs(height) > kInkScanLimit) return;  // big glyphs stay within the design metrics
    for (int c = 0x21; c <= 0xFF; ++c) {
      // DEL and the five codes that Windows-1252 leaves unassigned.
      if (c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D) continue;
      int glyphTop, glyphBottom;
      if (!InkRows(static_cast<unsigned char>(c), glyphTop, glyphBottom)) continue;
      top = std::max(top, glyphTop);
      bottom = std::max(bottom, glyphBottom);
    }
  };
  // The cell is fixed for a positive height: take the largest size (at most a few steps
  // below the nominal one) whose glyphs fit into it.
  const int nominal = height < 0
                          ? -height
                          : std::max(1, static_cast<int>(std::lround(height * upem / (asc + desc))));
  int ppem;
  int inkTop = 0, inkBottom = 0;
  // A remembered size is taken only if the search below could have ended on it. With height 20 and
  // ascent plus descent of 1.25 em, nominal is 16 and 13 to 16 pass; a negative height accepts
  // nominal alone.
  if (sizing && sizing->ppem <= nominal && sizing->ppem >= std::max(1, nominal - 3) &&
      (height > 0 || sizing->ppem == nominal)) {
    ppem = sizing->ppem;
    inkTop = sizing->inkTop;
    inkBottom = sizing->inkBottom;
    setPixelSize(ppem);
  } else {
    // A negative height stops after the first pass. A positive one tries at most four sizes, such
    // as 16, 15, 14 and 13, and keeps the last even if its ink is still too tall.
    for (ppem = nominal;; --ppem) {
      setPixelSize(ppem);
      inkExtent(inkTop, inkBottom);
      if (height < 0 || inkTop + inkBottom <= height || ppem <= 1 || nominal - ppem >= 3) break;
    }
  }
  // Handed back through the reference, so that Get can store it for later starts.
  sizing = FontAnswerCache::SizeAnswer{ppem, inkTop, inkBottom};
  if (height < 0) {
    // Rounded up so that descenders stay inside the cell.
    metrics_.ascent = std::max(inkTop, static_cast<int>(std::ceil(asc * ppem / upem - 0.05)));
    // Taking off 0.05 keeps a tiny excess from costing a row: 14.03 becomes 13.98 and gives 14,
    // while 14.2 becomes 14.15 and gives 15.
    metrics_.descent = std::max(inkBottom, static_cast<int>(std::ceil(desc * ppem / upem - 0.05)));
  } else {
    // The cell is split in the proportion of the design metrics, then shifted to make room for the
    // ink. With height 20, a share of 16 and inkBottom 5, the ascent drops to 15 and the descent
    // is 5, provided inkTop is at most 15.
    const int share = static_cast<int>(std::lround(height * asc / (asc + desc)));
    metrics_.ascent = std::max(inkTop, std::min(share, height - inkBottom));
    metrics_.descent = height - metrics_.ascent;
  }
  metrics_.height = metrics_.ascent + metrics_.descent;
  metrics_.internalLeading = std::max(0, metrics_.height - ppem);

  const double scale = ppem / upem;
  // Font units count upwards and the offsets here downwards from the baseline, hence the minus
  // sign.
  int ulPos = static_cast<int>(std::lround(-f->underline_position * scale));
  underlineThickness = std::max(1, static_cast<int>(std::lround(f->underline_thickness * scale)));
  if (bold && underlineThickness < 2 && ppem >= 20) underlineThickness = 2;
  // FreeType gives the middle of the line, so half the thickness comes off to reach its top edge:
  // position 3 with thickness 2 starts at 2.
  underlineOffset = std::max(1, ulPos - underlineThickness / 2);
  // The line stays inside the cell.
  if (underlineOffset + underlineThickness > metrics_.descent) {
    // Offset 4 with thickness 2 in a descent of 5 moves up to 3; a line thicker than the descent
    // starts at the baseline.
    underlineOffset = std::max(0, metrics_.descent - underlineThickness);
  }
  if (os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
    strikeThickness = std::max(1, static_cast<int>(std::lround(os2->yStrikeoutSize * scale)));
    strikeOffset = -static_cast<int>(std::lround(os2->yStrikeoutPosition * scale));
  } else {
    strikeThickness = underlineThickness;
    // Negative offsets lie above the baseline: 20 pixels per em give -6.
    strikeOffset = -std::max(1, ppem * 3 / 10);
  }
  (void)italic;
}

FontInstance::~FontInstance() {
  if (size_) {
    // The handle outlives this instance and must not keep a pointer to the freed size.
    if (face_.active == size_) face_.active = nullptr;
    FT_Done_Size(size_);
  }
}

// Leaves the hinted, styled glyph in the face's single glyph slot, where it lasts only until the
// next load on that face, by this or another instance. A character the font lacks maps to index 0,
// the font's missing-glyph shape.
bool FontInstance::LoadOutline(unsigned char c) {
  if (!size_) return false;
  FT_Face f = face_.face;
  face_.Activate(size_);
  FT_UInt index = FT_Get_Char_Index(f, Cp1252ToUnicode(c));
  if (FT_Load_Glyph(f, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return false;
  FT_GlyphSlot slot = f->glyph;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    if (synthItalic_) FT_GlyphSlot_Oblique(slot);
    // Emboldening widens the slot's advance too, so Load reads the advance only after this.
    if (synthBold_) FT_GlyphSlot_Embolden(slot);
  }
  return true;
}

bool FontInstance::InkRows(unsigned char c, int& top, int& bottom) {
  if (!LoadOutline(c)) return false;
  FT_GlyphSlot slot = face_.face->glyph;
  // A space has no points and so no rows to count.
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0) return false;
  // The rows the rendered bitmap will cover: the control box on the pixel grid.
  FT_BBox box;
  FT_Outline_Get_CBox(&slot->outline, &box);
  // Outline units are 1/64 pixel, and both edges round outwards: yMax 705 gives 12 rows above the
  // baseline, yMin -130 gives 3 below. A glyph that floats above the baseline gets a negative
  // bottom, which the scan's maximum with 0 ignores.
  top = static_cast<int>((box.yMax + 63) >> 6);
  bottom = -static_cast<int>(box.yMin >> 6);
  return true;
}

void FontInstance::Load(unsigned char c, GlyphImage& g) {
  // Set first, so that a glyph that fails is kept blank and not tried again at each use.
  g.loaded = true;
  if (!LoadOutline(c)) return;
  FT_GlyphSlot slot = face_.face->glyph;
  // Rounds to the nearest pixel: 480/64, or 7.5, gives 8. It is taken before rendering, so the
  // text still moves on if rendering fails.
  g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return;
  const FT_Bitmap& bm = slot->bitmap;
  if (bm.pixel_mode != FT_PIXEL_MODE_GRAY && bm.pixel_mode != FT_PIXEL_MODE_MONO) return;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = static_cast<int>(bm.width);
  g.height = static_cast<int>(bm.rows);
  g.coverage.assign(static_cast<std::size_t>(g.width) * g.height, 0);
  for (int y = 0; y < g.height; ++y) {
    // Source rows may be padded, so they are stepped by pitch, while coverage is packed at exactly
    // width bytes a row.
    const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
    std::uint8_t* dst = g.coverage.data() + static_cast<std::size_t>(y) * g.width;
    if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
      // Stretches the greys to 0..255: with 256 levels values stay as they are, with 17 levels 16
      // becomes 255.
      const int levels = bm.num_grays > 1 ? bm.num_grays - 1 : 255;
      for (int x = 0; x < g.width; ++x) dst[x] = static_cast<std::uint8_t>(src[x] * 255 / levels);
    } else {
      // Eight pixels to a byte, the leftmost in the highest bit: x = 10 tests 0x20 in byte 1.
      for (int x = 0; x < g.width; ++x) dst[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
    }
  }
  // Glyph bitmaps are far narrower than 65536 columns; wider ones simply draw every column.
  if (g.width > 0xFFFF) return;
  // Two numbers per row, the first inked column and the one after the last: 0 0 9 7 0 gives 2 and
  // 4. A blank row gives the width twice, an empty span.
  g.inkSpans.assign(static_cast<std::size_t>(g.height) * 2, 0);
  for (int y = 0; y < g.height; ++y) {
    const std::uint8_t* row = g.coverage.data() + static_cast<std::size_t>(y) * g.width;
    int b = 0, e = g.width;
    while (b < e && row[b] == 0) ++b;
    while (e > b && row[e - 1] == 0) --e;
    g.inkSpans[2 * y] = static_cast<std::uint16_t>(b);
    g.inkSpans[2 * y + 1] = static_cast<std::uint16_t>(e);
  }
  // Wider glyphs leave coverage3 empty, which its readers must allow for. For the others each
  // value is stored three times in a row: 10, 200 becomes 10, 10, 10, 200, 200, 200.
  if (g.width > GlyphImage::kWideGlyph) return;
  g.coverage3.resize(g.coverage.size() * 3);
  for (std::size_t i = 0; i < g.coverage.size(); ++i)
    g.coverage3[3 * i] = g.coverage3[3 * i + 1] = g.coverage3[3 * i + 2] = g.coverage[i];
}

// ---------------------------------------------------------------------------------------

FontEngine& FontEngine::Instance() {
  static FontEngine engine;
  return engine;
}

FontEngine::FontEngine() = default;

FontEngine::~FontEngine() {
  // Instances release sizes that belong to the faces, and faces belong to the library, so this
  // order is required.
  instances_.clear();
  faces_.clear();
  if (library_) FT_Done_FreeType(library_);
  if (fontconfigStarted_) FcFini();
}

void FontEngine::EnsureFreeType() {
  if (freeTypeStarted_) return;
  // Set before the call, so a failed start is not repeated; OpenFace checks library_ itself.
  freeTypeStarted_ = true;
  FT_Init_FreeType(&library_);
}

FontAnswerCache& FontEngine::Answers() {
  if (!answers_) {
    const std::string folder = UserCacheFolder();
    // The file name is appended as is, so the folder has to end in a separator. An empty folder
    // keeps the answers in memory only.
    answers_ = std::make_unique<FontAnswerCache>(folder.empty() ? std::string() : folder + "fonts.txt",
                                                 FontSetupFingerprint());
  }
  return *answers_;
}

// Starts fontconfig and lists its families, which is the slow part, so callers consult the stored
// answers first where they can.
void FontEngine::EnsureFontconfig() {
  if (fontconfigStarted_) return;
  fontconfigStarted_ = true;
  FcInit();
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, objects);
  if (set) {
    for (int i = 0; i < set->nfont; ++i) {
      FcChar8* family = nullptr;
      // One font may carry several family names, for instance one per language, and each is
      // recorded.
      for (int n = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, n, &family) == FcResultMatch; ++n) {
        std::string utf8(reinterpret_cast<const char*>(family));
        std::string lower = AsciiLower(utf8);
        if (familyLower_.emplace(lower, true).second) {
          bool lossless = true;
          std::string cp = Utf8ToCp1252(utf8, &lossless);
          // Names that Windows-1252 cannot hold stay out of the offered list but can still be
          // found through familyLower_.
          if (lossless && !cp.empty()) families_.push_back(cp);
        }
      }
    }
    FcFontSetDestroy(set);
  }
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  std::sort(families_.begin(), families_.end(),
            [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
  // unique drops neighbours only, so the sort must place names that SameText calls equal side by
  // side.
  families_.erase(std::unique(families_.begin(), families_.end(),
                              [](const std::string& a, const std::string& b) { return SameText(a, b); }),
                  families_.end());
}

bool FontEngine::HasFamilyUtf8(const std::string& utf8) {
  EnsureFontconfig();
  return familyLower_.count(AsciiLower(utf8)) != 0;
}

const std::vector<std::string>& FontEngine::Families() {
  EnsureFontconfig();
  return families_;
}

bool FontEngine::IsInstalled(std::string_view name) {
  std::string utf8 = Cp1252ToUtf8(Trim(name));
  if (utf8.empty()) return false;
  const std::string lower = AsciiLower(utf8);
  // A known answer returns here without starting fontconfig.
  if (std::optional<bool> known = Answers().FindInstalled(lower)) return *known;
  bool installed = HasFamilyUtf8(utf8);
  if (!installed) {
    const char* sub = SubstituteFor(lower);
    // A name with a substitute counts as installed when the substitute is there, as "Arial" does
    // with Liberation Sans.
    installed = sub && HasFamilyUtf8(sub);
  }
  Answers().PutInstalled(lower, installed);
  return installed;
}

std::string FontEngine::ResolvedFamily(std::string_view name) {
  std::string utf8 = Cp1252ToUtf8(Trim(name));
  const char* sub = SubstituteFor(AsciiLower(utf8));
  // The substitute wins even where the named family itself is installed.
  if (sub && HasFamilyUtf8(sub)) return sub;
  if (!utf8.empty() && HasFamilyUtf8(utf8)) return utf8;
  return kFallbackFamily;
}

// Opens each file and index once and keeps the handle until the engine goes, so the returned
// pointer stays valid for the instances that refer to it. Failures are stored as null and not
// tried again.
FaceHandle* FontEngine::OpenFace(const std::string& file, int index) {
  std::string key = file + '\n' + std::to_string(index);
  auto it = faces_.find(key);
  if (it != faces_.end()) return it->second.get();
  FT_Face face = nullptr;
  if (!library_ || FT_New_Face(library_, file.c_str(), index, &face) != 0) {
    faces_.emplace(key, nullptr);
    return nullptr;
  }
  if (!FT_IS_SCALABLE(face)) {  // e.g. colour emoji strikes: not usable as a text face
    FT_Done_Face(face);
    faces_.emplace(key, nullptr);
    return nullptr;
  }
  // LoadOutline looks characters up by their Unicode values.
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  auto handle = std::make_unique<FaceHandle>();
  handle->face = face;
  handle->path = file;
  handle->index = index;
  FaceHandle* result = handle.get();
  faces_.emplace(key, std::move(handle));
  return result;
}

FontEngine::Resolution FontEngine::Resolve(std::string_view name, bool bold, bool italic) {
  EnsureFreeType();
  const std::string lower = AsciiLower(Cp1252ToUtf8(Trim(name)));
  // Bold upright is "bu", regular italic "ri".
  const std::string style = std::string(1, bold ? 'b' : 'r') + (italic ? 'i' : 'u');
  const std::string key = lower + '\n' + style;
  auto it = resolutions_.find(key);
  if (it != resolutions_.end()) return it->second;

  Resolution res;
  if (std::optional<FontAnswerCache::FaceFile> known = Answers().FindFace(lower, style)) {
    res.face = OpenFace(known->path, known->index);
  }
  std::string matchedFile;
  int matchedIndex = 0;
  // Also reached when a remembered file no longer opens as a usable face.
  if (!res.face) {
    EnsureFontconfig();
    res.face = Match(name, bold, italic, matchedFile, matchedIndex);
    // A face found through the fallback family is stored under the requested name too, so the next
    // start finds it directly.
    if (res.face) Answers().PutFace(lower, style, {matchedFile, matchedIndex});
  }
  if (res.face) {
    // The matched pattern echoes the requested weight and slant; the face itself tells
    // whether the style has to be synthesised.
    FT_Face f = res.face->face;
    bool faceBold = (f->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    TT_OS2* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
    // Semi-bold faces, from weight 600, count as bold and are not thickened again.
    if (os2 && os2->version != 0xFFFF && os2->usWeightClass >= 600) faceBold = true;
    res.synthBold = bold && !faceBold;
    res.synthItalic = italic && (f->style_flags & FT_STYLE_FLAG_ITALIC) == 0;
  }
  // Failures are kept as well, so a name without a face is searched for only once per run.
  resolutions_.emplace(key, res);
  return res;
}

FaceHandle* FontEngine::Match(std::string_view name, bool bold, bool italic, std::string& file,
                              int& index) {
  // Try the family itself, then the fallback family.
  std::string families[2] = {ResolvedFamily(name), kFallbackFamily};
  for (const std::string& family : families) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // FcFontMatch expects both substitutions to have been applied to the pattern. It then returns
    // the closest font, not necessarily the family asked for.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) continue;
    FcChar8* matched = nullptr;
    FaceHandle* face = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &matched) == FcResultMatch) {
      index = 0;
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      // Copied now, because the matched text belongs to the pattern destroyed below.
      file = reinterpret_cast<const char*>(matched);
      face = OpenFace(file, index);
    }
    FcPatternDestroy(match);
    if (face) return face;
  }
  return nullptr;
}

// May return null when no face opens. The engine owns the instance, and the pointer holds only
// until the instances are next cleared.
FontInstance* FontEngine::Get(std::string_view name, int height, int style) {
  const bool bold = (style & fsBold) != 0;
  const bool italic = (style & fsItalic) != 0;
  // Asked for once or twice per run of a page: the key is built without allocating.
  std::string& key = lookupKey_;
  // The name goes in as written, so "Arial" and "arial" make separate instances, though Resolve
  // gives both the same face.
  key.assign(name);
  key += '\n';
  char digits[16];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, height);
  key.append(digits, ec == std::errc() ? end : digits);
  key += bold ? 'b' : 'r';
  key += italic ? 'i' : 'u';
  auto it = instances_.find(key);
  if (it != instances_.end()) return it->second.get();
  if (instances_.size() >= kMaxInstances) {
    // Pages with ever new sizes would otherwise keep every glyph they ever drew.
    instances_.clear();
    // All pointers handed out earlier are now invalid; the raised number marks that.
    ++generation_;
  }
  Resolution res = Resolve(name, bold, italic);
  std::unique_ptr<FontInstance> instance;
  if (res.face) {
    // Everything besides the file that decides the size: the request, the styles drawn
    // by hand, and the hinting engine.
    FT_Int major = 0, minor = 0, patch = 0;
    FT_Library_Version(library_, &major, &minor, &patch);
    // A synthetic bold upright font at height -16 from face 0 begins "0 -16 Bu ft". The letters
    // tell what is synthesised, not what was requested, so a true bold face has 'r'.
    const std::string sizeKey = std::to_string(res.face->index) + ' ' + std::to_string(height) +
                                ' ' + (res.synthBold ? 'B' : 'r') + (res.synthItalic ? 'I' : 'u') +
                                " ft" + std::to_string(major) + '.' + std::to_string(minor) + '.' +
                                std::to_string(patch);
    std::optional<FontAnswerCache::SizeAnswer> sizing = Answers().FindSize(res.face->path, sizeKey);
    // The constructor always fills sizing, so this copy is what tells whether the cache had an
    // answer.
    const std::optional<FontAnswerCache::SizeAnswer> known = sizing;
    instance = std::make_unique<FontInstance>(*res.face, height, bold, italic, res.synthBold,
                                              res.synthItalic, sizing);
    if (!known) Answers().PutSize(res.face->path, sizeKey, *sizing);
  }
  FontInstance* result = instance.get();
  // A null instance is stored too, which spares later calls the whole search.
  instances_.emplace(key, std::move(instance));
  return result;
}

}  // namespace kiv::fonts
