#include "view/render.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "platform/canvas.h"
#include "platform/files.h"
#include "platform/image_io.h"
#include "page/layout.h"
#include "page/named_rects.h"
#include "page/word_list.h"
#include "view/body_tags.h"
#include "view/boxes.h"
#include "view/boxes_draw.h"
#include "view/device_buffer.h"
#include "view/key_focus.h"
#include "view/page_band.h"
#include "view/picture_list.h"
#include "view/pointer.h"
#include "view/xbitmap.h"

namespace kiv {

namespace {

constexpr unsigned char kInvisibleChar = 255;

bool IsInvisible(std::string_view text) {
  return text.size() == 1 && static_cast<unsigned char>(text[0]) == kInvisibleChar;
}

Rect RunRect(const TXText& run) {
  return TBox::BoxRect(run.x, static_cast<long long>(run.baseline) - run.ascent,
                       static_cast<long long>(run.x) + run.width,
                       static_cast<long long>(run.baseline) + run.descent);
}

// Text with its reference point on the baseline; an opaque brush fills the text cell first.
void DrawRunText(Canvas& canvas, int x, int baseline, std::string_view text) {
  if (!canvas.brush.clear && !text.empty()) {
    FontMetrics m = canvas.Metrics();
    int w = canvas.TextWidth(text);
    canvas.FillRect({x, baseline - m.ascent, x + w, baseline + m.descent});
  }
  canvas.TextOutBaseline(x, baseline, text);
}

void SetRunFont(const TXPage& page, Canvas& canvas, const tHTML_format& fmt) {
  ApplyFontFormat(canvas.font, fmt);
  ApplyBackground(canvas, fmt);
  canvas.font.color = ResolveRunColor(page, fmt.color);
  if (fmt.hintLabel) canvas.font.style |= fsUnderline;
  canvas.charExtra = fmt.tracking;
}

bool HasHoverColour(const tHTML_format& fmt) { return fmt.hoverColor != kColorNone; }

// Link images larger than this are not captured (a page never shows such a link).
constexpr long long kMaxCapturePixels = 16LL * 1024 * 1024;

bool Capturable(Rect r) {
  if (r.IsEmpty()) return false;
  const long long w = static_cast<long long>(r.right) - r.left;
  const long long h = static_cast<long long>(r.bottom) - r.top;
  return w <= kMaxCapturePixels && h <= kMaxCapturePixels && w * h <= kMaxCapturePixels;
}

// Copies the part `r` of `from` into `image`, which takes the size of `r`.
void Capture(Bitmap& image, const Bitmap& from, Rect r) {
  if (!Capturable(r)) return;
  if (image.Width() != r.Width() || image.Height() != r.Height())
    image.SetSize(std::max(0, r.Width()), std::max(0, r.Height()));
  image.CopyFrom(from, r, 0, 0);
}

// Glyphs may reach a little beyond their run's cell (accents, italics): a run this close to
// the band is painted with it.
bool Near(const TPageBand& band, Rect r) {
  const int slack = std::max(16, r.Height());
  return band.Meets({r.left, r.top - slack, r.right, r.bottom + slack});
}

// A hole of a drag task: the word is the answer, the page shows a block-coloured hole.
bool IsDragHole(const TXText& run) { return run.format->taskIndex > 254 && run.text != " "; }

// A typing gap: the page keeps the gap; its word belongs to the answer field's part.
bool IsTypingGap(const TXText& run) {
  return run.format->taskIndex >= 0 && run.format->taskIndex <= 254 && run.text != " ";
}

// The laid-out text runs in the pieces the painting takes them in: a check box, which its
// part paints; a group of linked runs with a hover colour, whose link images are captured
// together; or a single run that shows something. Runs that show nothing are left out.
class TextRuns {
 public:
  enum Piece { kCheckBox, kGroup, kSingle };

  explicit TextRuns(TXPage& page) : page_(page), runs_(*page.layoutRuns) {}

  // fn(piece, first run, count of runs) for every piece, in the order of the runs.
  template <class F>
  void ForEachPiece(F&& fn) {
    const int count = runs_.Count();
    for (int i = 0; i < count;) {
      const TXText& run = runs_[i];
      if (run.kind == rkCheckBox) {
        fn(kCheckBox, i, 1);
        ++i;
      } else if (!Painted(run)) {
        ++i;
      } else if (const int n = GroupLength(i); n > 0) {
        fn(kGroup, i, n);
        i += n;
      } else {
        fn(kSingle, i, 1);
        ++i;
      }
    }
  }

  TXText& operator[](int i) { return runs_[i]; }

  // The first link rectangle of run i, -1 for none. Indexed once: looking it up by a walk
  // over all rectangles per run made pages with many links quadratic.
  int RectOfRun(int i) {
    if (!page_.linkRects) return -1;
    if (rectOfRun_.empty()) {
      const tNamed_rectangle_list& rects = *page_.linkRects;
      rectOfRun_.assign(static_cast<std::size_t>(runs_.Count()), -1);
      for (int k = rects.Count() - 1; k >= 0; --k) {
        const int j = rects[k].runIndex;
        if (j >= 0 && j < static_cast<int>(rectOfRun_.size())) rectOfRun_[static_cast<std::size_t>(j)] = k;
      }
    }
    return i >= 0 && i < static_cast<int>(rectOfRun_.size()) ? rectOfRun_[static_cast<std::size_t>(i)] : -1;
  }

 private:
  static bool Painted(const TXText& run) {
    const tHTML_format& f = *run.format;
    if (run.kind == rkWord) return !run.text.empty();
    if (run.kind == rkBlank)
      return f.picture == -1 && ((f.style & stUnderline) || f.hintLabel || !f.transparent);
    return false;
  }

  int GroupLength(int start) {
    int n = 0;
    for (int i = start; i < runs_.Count(); ++i) {
      const tHTML_format& f = *runs_[i].format;
      if (!HasHoverColour(f) || f.linkIndex == -1 || RectOfRun(i) == -1) break;
      ++n;
    }
    return n;
  }

  TXPage& page_;
  tFormatted_text_list& runs_;
  std::vector<int> rectOfRun_;
};

// Paints the text runs into the band.
class TextPainter {
 public:
  TextPainter(TXPage& page, TPageBand& band)
      : page_(page), band_(band), canvas_(band.MakeCanvas()), device_(band.Device()),
        deviceCanvas_(band.MakeDeviceCanvas()), runs_(page) {
    if (device_) keptCanvas_ = std::make_unique<Canvas>(band.Target());
  }

  void Run() {
    runs_.ForEachPiece([&](TextRuns::Piece piece, int start, int n) {
      TXText& run = runs_[start];
      switch (piece) {
        case TextRuns::kCheckBox:
          // Only the check-box part knows how its box looks.
          if (Near(band_, RunRect(run))) PartPaints(start, run);
          break;
        case TextRuns::kGroup: PaintGroup(start, n); break;
        case TextRuns::kSingle: PaintSingle(start, run); break;
      }
    });
  }

 private:
  // Text that stays on the page: drawn on the buffer and on its device pixels alike, and
  // on the logical pixels the device buffer keeps for the rows it lies in.
  void DrawText(int x, int baseline, std::string_view text) {
    if (!device_) {
      DrawRunText(*canvas_, x, baseline, text);
      return;
    }
    // The rows the text may touch: its cell holds every glyph; the text at the device's
    // font size may reach a row further.
    const FontMetrics m = canvas_->Metrics();
    const int top = baseline - m.ascent - 2 - band_.Top();
    const int bottom = top + m.height + 4;
    device_->PrepareRows(band_.Target(), top, bottom);
    DrawRunText(*canvas_, x, baseline, text);
    auto mirror = [&](Canvas& c) {
      c.font = canvas_->font;
      c.brush = canvas_->brush;
      c.charExtra = canvas_->charExtra;
      DrawRunText(c, x, baseline, text);
    };
    mirror(*deviceCanvas_);
    device_->ForEachKeptRows(top, bottom, [&](Bitmap& rows, int firstRow) {
      keptCanvas_->SetTarget(rows);
      keptCanvas_->SetOrigin(0, -band_.Top() - firstRow);
      mirror(*keptCanvas_);
    });
  }

  // Offers a run to the parts; true when one painted it (or else the run's place may be
  // filled).
  bool PartPaints(int index, const TXText& run) {
    if (device_) {
      const Rect r = band_.ToBand(RunRect(run));
      device_->PrepareRows(band_.Target(), r.top - r.Height(), r.bottom + r.Height());
    }
    return FirstPart(page_, [&](TPagePart& part) { return part.PaintRun(page_, *canvas_, index, run); });
  }

  void PaintSingle(int index, TXText& run) {
    if (!Near(band_, RunRect(run))) return;
    SetRunFont(page_, *canvas_, *run.format);
    if (IsDragHole(run)) {
      // The drag part sees it first (the blocks take the hole's font and height).
      if (!PartPaints(index, run)) band_.Target().FillRect(band_.ToBand(RunRect(run)), page_.klotzColor);
    } else if (IsTypingGap(run)) {
      PartPaints(index, run);
    } else if (!IsInvisible(run.text)) {
      DrawText(run.x, run.baseline, run.text);
    }
  }

  // Linked runs with a hover colour: normal and hover images are captured here so that
  // hovering costs two copies later. Only links the band holds whole are captured.
  void PaintGroup(int start, int n) {
    tNamed_rectangle_list& rects = *page_.linkRects;
    const tHTML_format& first = *runs_[start].format;
    Bitmap& target = band_.Target();
    auto each = [&](auto&& fn) {
      for (int i = start; i < start + n; ++i) fn(runs_[i], rects[runs_.RectOfRun(i)]);
    };
    auto held = [&](const tNamedRect& r) { return band_.Meets(r.rect) && band_.Holds(r.rect); };
    // 1: the background without the text.
    each([&](TXText&, tNamedRect& r) {
      if (held(r)) Capture(NormalImage(r), target, band_.ToBand(r.rect));
    });
    // 2: the text in the hover colour.
    each([&](TXText& run, tNamedRect& r) {
      if (IsInvisible(run.text) || !held(r)) return;
      SetRunFont(page_, *canvas_, *run.format);
      canvas_->charExtra = first.tracking;
      canvas_->font.color = run.format->hoverColor;
      DrawRunText(*canvas_, run.x, run.baseline, run.text);
    });
    // 3: hover images, then the background back.
    each([&](TXText&, tNamedRect& r) {
      if (!held(r)) return;
      const Rect at = band_.ToBand(r.rect);
      Capture(HoverImage(r), target, at);
      target.CopyFrom(NormalImage(r), NormalImage(r).Bounds(), at.left, at.top);
    });
    // 4: the text as it normally looks.
    each([&](TXText& run, tNamedRect&) {
      if (IsInvisible(run.text) || !Near(band_, RunRect(run))) return;
      SetRunFont(page_, *canvas_, *run.format);
      canvas_->charExtra = first.tracking;
      DrawText(run.x, run.baseline, run.text);
    });
    // 5: normal images.
    each([&](TXText&, tNamedRect& r) {
      if (held(r)) Capture(NormalImage(r), target, band_.ToBand(r.rect));
    });
  }

  static Bitmap& NormalImage(tNamedRect& r) {
    if (!r.normal) r.normal = std::make_unique<Bitmap>();
    return *r.normal;
  }
  static Bitmap& HoverImage(tNamedRect& r) {
    if (!r.hover) r.hover = std::make_unique<Bitmap>();
    return *r.hover;
  }

  TXPage& page_;
  TPageBand& band_;
  std::unique_ptr<Canvas> canvas_;
  TDeviceBuffer* device_;
  std::unique_ptr<Canvas> deviceCanvas_;
  std::unique_ptr<Canvas> keptCanvas_;  // on the device buffer's kept logical rows
  TextRuns runs_;
};

// Where a picture run's picture goes in document coordinates; nothing for a picture placed
// beyond any page, which cannot be seen.
std::optional<Rect> PicturePlace(TXPage& page, const TXText& run) {
  const tHTML_format& fmt = *run.format;
  const int w = run.width;
  const int h = run.height;
  const int areaWidth = fmt.areaWidth == -1 ? PageTextWidth(page) : fmt.areaWidth;
  long long lx;
  switch (fmt.pictureAlign) {
    case paLeft: lx = fmt.areaLeft; break;
    case paCenter: lx = fmt.areaLeft + (static_cast<long long>(areaWidth) - w) / 2; break;
    case paRight: lx = static_cast<long long>(fmt.areaLeft) + areaWidth - w; break;
    default: lx = run.x; break;
  }
  const long long ly = static_cast<long long>(run.baseline) - run.ascent;
  constexpr long long kFar = 1LL << 28;
  if (lx < -kFar || lx > kFar || ly < -kFar || ly > kFar || w > kFar || h > kFar) return std::nullopt;
  const int x = static_cast<int>(lx);
  const int y = static_cast<int>(ly);
  return Rect{x, y, x + w, y + h};
}

// Calls fn(runIndex, run, picture, place) for every picture of the page that can be seen.
template <class F>
void ForEachPicture(TXPage& page, F&& fn) {
  if (!page.layoutRuns || !page.pictures) return;
  tFormatted_text_list& runs = *page.layoutRuns;
  for (int i = 0; i < runs.Count(); ++i) {
    const TXText& run = runs[i];
    if (run.format->picture == -1) continue;
    TXPicture* picture = page.pictures->Item(run.format->picture);
    if (picture == nullptr) continue;
    if (std::optional<Rect> place = PicturePlace(page, run)) fn(i, run, *picture, *place);
  }
}

// What the pictures give the page besides their pixels: where they are and their redraw
// when they change.
void RegisterPictures(TXPage& page) {
  ForEachPicture(page, [&](int, const TXText&, TXPicture& picture, Rect place) {
    picture.drawnX = place.left;
    picture.drawnY = place.top;
    picture.OnChange = [&page](TXPicture& changed) { RedrawChangedPicture(page, changed); };
  });
}

// The words the page shows, for the right click: the alt texts of the pictures, then the
// words of the text runs in their order. A W phrase is one phrase; the runs of a hover link
// share the phrase decision of the link's first run. Holes, gaps and placeholders are no
// words.
void CollectWords(TXPage& page, TWordList& words) {
  ForEachPicture(page, [&](int, const TXText& run, TXPicture&, Rect place) {
    if (!run.format->altText.empty()) words.AddWord(run.format->altText, place, true);
  });
  if (!page.layoutRuns) return;
  TextRuns runs(page);
  int phrase = -1;  // the phrase of the last single word
  runs.ForEachPiece([&](TextRuns::Piece piece, int start, int n) {
    const tHTML_format& first = *runs[start].format;
    const bool newPhrase = first.phrase == -1 || first.phrase != phrase;
    if (piece == TextRuns::kGroup) {
      for (int i = start; i < start + n; ++i) {
        if (!IsInvisible(runs[i].text)) words.AddWord(runs[i].text, RunRect(runs[i]), newPhrase);
      }
    } else if (piece == TextRuns::kSingle) {
      const TXText& run = runs[start];
      if (IsDragHole(run) || IsTypingGap(run) || IsInvisible(run.text)) return;
      words.AddWord(run.text, RunRect(run), newPhrase);
      phrase = first.phrase;
    }
  });
}

void DrawPicture(TXPage& page, TPageBand& band, Bitmap& target, int runIndex, const TXText& run,
                 const Bitmap& bmp, Rect place) {
  const tHTML_format& fmt = *run.format;
  TXBitmap* compose = band.Compose();
  const Rect dst = band.ToBand(place);
  const int x = dst.left, y = dst.top, w = dst.Width(), h = dst.Height();

  if (fmt.scale != 100) {
    target.StretchFrom(bmp, bmp.Bounds(), dst);
  } else if ((fmt.radius > 0 || fmt.alpha != 255 || fmt.mode != 0) && compose != nullptr &&
             static_cast<Bitmap*>(compose) == &target) {
    // Rounded corners through a mask of the picture's size: beyond a sane size the
    // picture is blended with square corners.
    const bool maskOk = static_cast<long long>(w) * h <= 16LL * 1024 * 1024;
    const int corner = maskOk ? fmt.radius : 0;
    compose->SetXAlpha(fmt.alpha);
    const int rectIndex = page.linkRects ? page.linkRects->FindRectOfRun(runIndex) : -1;
    if (fmt.hoverPicture >= kFrameColourBase && rectIndex != -1 && Capturable(dst) && band.Holds(place)) {
      tNamedRect& r = (*page.linkRects)[rectIndex];
      if (!r.normal) r.normal = std::make_unique<Bitmap>();
      if (!r.hover) r.hover = std::make_unique<Bitmap>();
      Capture(*r.normal, *compose, dst);
      compose->SetXColor(static_cast<TColor>(fmt.hoverPicture - kFrameColourBase));
      compose->BlendPicture(x, y, bmp, tmColor, corner, corner, y + h, x + w);
      Capture(*r.hover, *compose, dst);
      compose->CopyFrom(*r.normal, r.normal->Bounds(), x, y);
      compose->SetXColor(fmt.tint);
      compose->BlendPicture(x, y, bmp, fmt.mode, corner, corner, y + h, x + w);
      Capture(*r.normal, *compose, dst);
    } else {
      compose->SetXColor(fmt.tint);
      compose->BlendPicture(x, y, bmp, fmt.mode, corner, corner, y + h, x + w);
    }
  } else {
    target.CopyFrom(bmp, bmp.Bounds(), x, y);
  }
}

void PaintPictures(TXPage& page, TPageBand& band, Bitmap& target) {
  ForEachPicture(page, [&](int i, const TXText& run, TXPicture& picture, Rect place) {
    if (band.Meets(place)) DrawPicture(page, band, target, i, run, picture.bitmap, place);
  });
}

void PrepareHoverBoxes(TXPage& page, TPageBand& band) {
  if (!page.boxes || !page.linkRects) return;
  Bitmap& buffer = band.Target();
  for (int i = 0; i < page.boxes->Count(); ++i) {
    const TBox& box = (*page.boxes)[i];
    if (!box.HasOnColor() || box.hoverRect < 0 || box.hoverRect >= page.linkRects->Count()) continue;
    tNamedRect& r = (*page.linkRects)[box.hoverRect];
    const Rect at = band.ToBand(r.rect);
    const Rect rc = at.Intersect(buffer.Bounds());
    if (rc.IsEmpty() || !Capturable(r.rect) || !band.Holds(r.rect)) continue;
    if (!r.normal) r.normal = std::make_unique<Bitmap>();
    if (!r.hover) r.hover = std::make_unique<Bitmap>();
    Bitmap capture;
    Capture(capture, buffer, at);
    // Dark pixels of the capture take the tint, light ones show the background colour.
    TXBitmap tint(capture.Width(), capture.Height());
    tint.SetXAlpha(255);
    tint.FillColor(box.onBackground, false);
    tint.SetXColor(box.onColor);
    tint.BlendBitmap(0, 0, tmColor, capture);
    *r.hover = static_cast<const Bitmap&>(tint);
    if (box.HasOffColor()) {
      tint.FillColor(box.offBackground, false);
      tint.SetXColor(box.offColor);
      tint.BlendBitmap(0, 0, tmColor, capture);
      *r.normal = static_cast<const Bitmap&>(tint);
    } else {
      // Without an off-colour the box keeps its painted look until hovered.
      *r.normal = capture;
    }
    buffer.CopyFrom(*r.normal, r.normal->Bounds(), at.left, at.top);
  }
}

// Paints the rows of the page the band holds: background, boxes, pictures, text, hover
// boxes and the parts' own drawing.
void PaintBand(TXPage& page, const TBandRows& rows) {
  page.bandRows = rows;
  TPageBand band(page, rows.top, rows.bottom);
  Bitmap& buffer = band.Target();
  TXBitmap* compose = band.Compose();
  // Background, boxes and pictures go to the compose bitmap when the page blends.
  Bitmap* target = compose != nullptr ? static_cast<Bitmap*>(compose) : &buffer;
  const Bitmap* background = page.backgroundPicture ? &page.backgroundPicture->bitmap : nullptr;
  PaintBackground(*target, page.ColorBGR(), background, band.Top());

  const RandomFn random = [&page](int n) { return page.Random(n); };
  if (page.boxes) DrawBoxLayer(*page.boxes, 0, *target, compose, random, band.Top());
  ForEachPart(page, [&](TPagePart& part) { part.PaintBackground(page, *target); });
  PaintPictures(page, band, *target);
  if (page.boxes) DrawBoxLayer(*page.boxes, 1, *target, compose, random, band.Top());
  band.ReturnCompose();

  band.BeginDevice();
  if (page.layoutRuns) TextPainter(page, band).Run();
  // What the parts painted among the text reaches the device pixels stretched.
  band.SyncDevice();
  PrepareHoverBoxes(page, band);
  std::unique_ptr<Canvas> canvas = band.MakeCanvas();
  ForEachPart(page, [&](TPagePart& part) { part.PaintIntoBuffer(page, *canvas); });
}

void PaintPage(TXPage& page) {
  page.Invalidate();
  page.Update();
}

}  // namespace

TWordList& WordsOf(TXPage& page) {
  if (!page.words) {
    page.words = MakeOwned<TWordList>();
    CollectWords(page, *page.words);
  }
  return *page.words;
}

TColor ResolveRunColor(const TXPage& page, TColor color) {
  if (color == kColorPageText) return page.ColorTXT();
  if (color == kColorPageLink) return page.linkColor;
  return color;
}

void RedrawChangedPicture(TXPage& page, TXPicture& picture) {
  // Drawn on the screen only; the buffer keeps what the render painted.
  page.Invalidate(MakeRect(picture.drawnX, picture.drawnY, picture.bitmap.Width(), picture.bitmap.Height()));
  page.changedPictures.push_back(&picture);
  page.Update();
  page.changedPictures.clear();
}

void RenderFullPage(TXPage& page) {
  // A render always shows the top of the page.
  page.SetScrollPosition(0);
  if (page.OnTitleChange) page.OnTitleChange(page.title);

  page.focusGiven = false;
  // The word list is made again from the runs when it is next asked for.
  page.words.reset();
  RegisterPictures(page);
  PaintBand(page, ChooseBandRows(page, 0));

  if (!page.onShow.empty()) {
    if (ExtractFileExt(page.onShow) == ".mp3") {
      page.ExecuteLink(page.onShow, Rect{});
    } else if (page.OnCommand) {
      page.OnCommand(page.onShow);
    }
  }
  PaintPage(page);
  if (page.keys && page.IsShowing() && page.CanFocus()) page.SetFocus();
  ForEachPart(page, [&](TPagePart& part) { part.ShowOverBand(page); });
}

void KeepViewInBand(TXPage& page) {
  const TBandRows& rows = page.bandRows;
  if (!rows.repaints) return;
  const int view = page.scrollOffset;
  if (view >= rows.safeTop && view + page.Height() <= rows.safeBottom && page.Buffer().Width() == page.Width())
    return;
  PaintBand(page, ChooseBandRows(page, view));
}

void LoadBackgroundPicture(TXPage& page, const std::string& path) {
  auto picture = std::make_unique<TXPicture>();
  if (!LoadImageFile(NormalizeSlashes(path), picture->bitmap) || picture->bitmap.Empty()) return;
  picture->name = path;
  page.backgroundPicture = AdoptOwned<TXPicture>(picture.release());
}

// ---- TXPage: painting and scrolling ----

void TXPage::Paint(Canvas& canvas) {
  KeepViewInBand(*this);
  // The screen's scale changed since the band was painted (full screen, a resized window):
  // a band that paints again alike does so, for text as sharp as the new scale allows.
  const DeviceScale& scale = canvas.Scale();
  if (scale.Identity()) {
    deviceBuffer.reset();
  } else if (!(deviceBuffer && deviceBuffer->Serves(Buffer(), scale)) && layoutRuns &&
             bandRows.bottom > bandRows.top && !HoldsWholePage(*this)) {
    PaintBand(*this, bandRows);
  }
  Bitmap& buffer = Buffer();
  if (buffer.Width() < Width() || buffer.Height() < Height()) {
    Bitmap larger(std::max(buffer.Width(), Width()), std::max(buffer.Height(), Height()), ColorBGR());
    larger.CopyFrom(buffer, buffer.Bounds(), 0, 0);
    buffer = std::move(larger);
  }
  const bool barShown = ScrollBar().Visible();
  const int visibleWidth = Width() - (barShown ? TXScrollBar::kWidth + 1 : 0);
  const int row = scrollOffset - bandRows.top;
  const Rect band{0, row, visibleWidth, row + Height()};
  if (deviceBuffer && deviceBuffer->Serves(buffer, canvas.Scale())) {
    // Only what this paint shows is brought up to date: rows outside it keep what changed
    // in them for the paint that shows them.
    deviceBuffer->Sync(buffer, canvas.ClipIn({0, 0, visibleWidth, Height()}).Offset(0, row));
    canvas.DrawDevice(0, 0, deviceBuffer->Pixels(), canvas.Scale().Map(band));
  } else {
    canvas.CopyRect({0, 0, visibleWidth, Height()}, buffer, band);
  }
  // A picture that changed after the render is shown over the band, not in the buffer.
  for (TXPicture* picture : changedPictures)
    canvas.Draw(picture->drawnX, picture->drawnY - scrollOffset, picture->bitmap);
  PaintInteractionOverlay(*this, canvas);
  PaintFocusRing(*this, canvas, false);
}

void TXPage::PaintOverChildren(Canvas& canvas) {
  PaintDraggedImage(*this, canvas);
  PaintFocusRing(*this, canvas, true);
}

void TXPage::SetScrollPosition(int position) {
  TXScrollBar& bar = ScrollBar();
  bar.OnChange = [this] { ScrollBarChanged(); };
  const int p = std::max(0, position);
  const int doc = PageRows(*this);
  if (bar.Height() < doc || p != 0) {
    bar.SetParams(p, 0, doc - bar.Height() + 16);
    bar.SetSteps(5, bar.Height() - 16);
    bar.pageSize = bar.Height();
    bar.wheelStep = 40;
    bar.SetEnabled(true);
    bar.SetVisible(true);
  } else {
    if (bar.Visible()) bar.SetVisible(false);
    bar.SetEnabled(false);
  }
  scrollOffset = p;
}

void TXPage::ScrollBarChanged() {
  TXScrollBar& bar = ScrollBar();
  if (!bar.Visible()) return;
  const int old = scrollOffset;
  SetScrollPosition(bar.Position());
  Invalidate();
  Update();
  if (old == scrollOffset) return;
  const int dy = old - scrollOffset;
  ForEachPart(*this, [&](TPagePart& part) { part.Scrolled(*this, dy); });
}

void TXPage::MouseWheel(int delta, int shift, int x, int y) {
  if (ScrollBar().Visible()) ScrollBar().MouseWheel(delta, shift, x, y);
}

}  // namespace kiv
