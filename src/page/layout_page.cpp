#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#include "page/layout.h"
#include "page/named_rects.h"
#include "page/page_document.h"

namespace kiv {

tNamed_rectangle_list& LinkRectsOf(TPageDocument& page) {
  if (!page.linkRects) page.linkRects = MakeOwned<tNamed_rectangle_list>();
  return *page.linkRects;
}

int PageTextWidth(const TPageDocument& page) { return page.ClientWidth() - kScrollBarWidth - 16; }

namespace {

// Positions and sizes saturate here: page attributes may hold any number, and nothing
// beyond this is ever on screen.
constexpr long long kLayoutLimit = 1 << 29;
constexpr int kMaxElementSize = 1 << 14;

int Sat(long long v) { return static_cast<int>(std::clamp(v, -kLayoutLimit, kLayoutLimit)); }

}  // namespace

int XPositionOffset(int v, int areaWidth) {
  if (v == 0) return 0;
  if (v < 0) return Sat(-static_cast<long long>(v));
  if (v >= 101 && v <= 109) return Sat(static_cast<long long>(areaWidth) * (v - 100) / 10);
  return Sat(static_cast<long long>(v) * areaWidth / 100);
}

int RoundHalfEven(long long n, int d) {
  long long q = n / d;
  long long r = n % d;
  if (r < 0) {  // floor division
    r += d;
    --q;
  }
  if (2 * r > d || (2 * r == d && (q & 1))) ++q;
  return static_cast<int>(q);
}

namespace {

bool IsGapText(std::string_view text) { return !text.empty() && text != " "; }

class TPageLayouter {
 public:
  TPageLayouter(TPageDocument& page, TextMeasurer& measurer)
      : page_(page), measurer_(measurer), rects_(LinkRectsOf(page)) {}

  void Run();

 private:
  TXText& At(int i) { return (*runs_)[i]; }
  void Measure(TXText& run);
  // Runs are measured when the line breaking reaches them (the words of a group a little
  // ahead): a long page's runs are walked once, not once to measure and again to break.
  void MeasureTo(int end) {
    for (; measured_ < end; ++measured_) Measure(At(measured_));
  }
  // Width of the group of glued words starting at run i; 0 inside a group or for no word.
  int GroupWidth(int i);
  void LeftIfBlock(int i);
  void TakeMaxima(const TXText& run);
  void FinishLine(int i);
  void RegisterLink(int j);
  void RegisterPicture(int j);
  // Text areas without a width of their own span the page's text width.
  int AreaWidth(const tHTML_format& f) const { return f.areaWidth == -1 ? textWidth_ : f.areaWidth; }
  const Bitmap* Picture(int index) const {
    return index >= 0 ? page_.PictureOf(index) : nullptr;
  }

  TPageDocument& page_;
  TextMeasurer& measurer_;
  tNamed_rectangle_list& rects_;
  tFormatted_text_list* runs_ = nullptr;
  int measured_ = 0;  // runs before this one are measured
  int textWidth_ = 0;
  std::optional<FormatRef> leftFrom_, left_;  // the last justified format set left

  int advance_ = 0;
  int lineHeight_ = 0;
  int lineAscent_ = 0;
  int lineDescent_ = 0;
  int pendingBlank_ = 0;
  int lineStart_ = 0;
  int xIndent_ = 0;
  int lineSpacing_ = 1;
  int layoutY_ = 16;
  int savedY_ = 16;
  int docHeight_ = 16;
  int lastLineHeight_ = 0;
  int lastLineAscent_ = 0;
};

void TPageLayouter::Measure(TXText& run) {
  const tHTML_format& f = *run.format;
  if (run.kind == rkCheckBox) {
    const int size = std::clamp(f.elementSize, -kMaxElementSize, kMaxElementSize);
    const int extra = std::clamp(f.elementExtra, -kMaxElementSize, kMaxElementSize);
    run.height = run.ascent = RunHeight(size);
    run.width = size + extra;
    run.descent = 0;
    if (f.hasHover) run.format.Edit().hasHover = 0;
    return;
  }
  if (run.kind == rkPicture) {
    const Bitmap* pic = Picture(f.picture);
    const int w = pic ? pic->Width() : 0;
    const int h = pic ? pic->Height() : 0;
    const int scale = std::clamp(f.scale, 0, 1000000);
    const int height = std::min(RoundHalfEven(static_cast<long long>(h) * scale, 100), kMaxElementSize);
    run.width = std::min(RoundHalfEven(static_cast<long long>(w) * scale, 100), kMaxElementSize);
    int ascent = height;
    if (f.base != 0) {
      ascent = std::clamp(f.base, -kMaxElementSize, kMaxElementSize);
    } else if (f.pictureAlign == paMiddle) {
      ascent = height / 2;
    } else if (f.pictureAlign == paX) {
      ascent = height * 2 / 3;
    }
    run.height = RunHeight(height);
    run.ascent = RunHeight(ascent);
    run.descent = RunHeight(height - ascent);
    return;
  }
  const auto [size, metrics] = measurer_.ExtentAndMetrics(f, run.text);
  run.width = size.cx;
  run.height = RunHeight(size.cy);
  run.ascent = RunHeight(metrics.ascent);
  run.descent = RunHeight(metrics.descent);
  if (f.pre || !IsGapText(run.text)) return;
  if (f.taskIndex >= 255) {
    if (page_.dragGapWidth >= 0) run.width = page_.dragGapWidth;
  } else if (f.taskIndex >= 0) {
    const int g = measurer_.Extent(f, "abc").cx + size.cx;
    run.width = g + g / 10 + 8;
  }
}

int TPageLayouter::GroupWidth(int i) {
  // Words written without a blank between them (a word in two formats) break as one.
  if (At(i).kind != rkWord || (i > 0 && At(i - 1).kind == rkWord)) return 0;
  long long sum = 0;
  for (int end = i; end < runs_->Count() && At(end).kind == rkWord; ++end) {
    MeasureTo(end + 1);
    sum += At(end).width;
  }
  return Sat(sum);
}

void TPageLayouter::LeftIfBlock(int i) {
  if (i < 0 || At(i).format->alignment != alBlock) return;
  // Every justified line ends so: the runs of a paragraph share one left-set format.
  FormatRef& format = At(i).format;
  if (leftFrom_ && format.SameAs(*leftFrom_)) {
    format = *left_;
    return;
  }
  leftFrom_ = format;
  format.Edit().alignment = alLeft;
  left_ = format;
}

void TPageLayouter::TakeMaxima(const TXText& run) {
  lineHeight_ = std::max<int>(lineHeight_, run.height);
  lineAscent_ = std::max<int>(lineAscent_, run.ascent);
  lineDescent_ = std::max<int>(lineDescent_, run.descent);
}

void TPageLayouter::Run() {
  if (!page_.layoutRuns) page_.layoutRuns = MakeOwned<tFormatted_text_list>();
  runs_ = page_.layoutRuns.get();
  // The scanned runs are laid out where they are, not copied: a long page holds its runs
  // once. Entities are already decoded.
  *runs_ = std::move(page_.runs);

  page_.lines.assign(1, 0);
  layoutY_ = savedY_ = page_.layoutTop;
  textWidth_ = PageTextWidth(page_);
  const int count = runs_->Count();

  for (int i = 0; i < count; ++i) {
    MeasureTo(i + 1);
    TXText& run = At(i);
    const tHTML_format& f = *run.format;
    const int areaWidth = AreaWidth(f);

    if (run.kind == rkLineBreak || run.kind == rkParagraph) {
      LeftIfBlock(i - 1);
      FinishLine(i);
      xIndent_ = 0;
      continue;
    }
    if (run.kind == rkBoxMarker) {
      LeftIfBlock(i - 1);
      if (i > 0) FinishLine(i);
      xIndent_ = 0;
      continue;
    }
    if (run.kind != rkWord && run.kind != rkBlank && run.kind != rkCheckBox &&
        run.kind != rkPicture) {
      continue;
    }
    if (f.xPos != 0 && f.alignment == alBlock) {
      // A tab stop: a new line on the baseline of the line before.
      LeftIfBlock(i - 1);
      run.format.Edit().lineTop = -2;
      FinishLine(i);
    }
    lineSpacing_ =
        std::clamp(EffectiveLineSpacing(f.lineSpacing), -kMaxElementSize, kMaxElementSize);
    if (lineSpacing_ < 0) lineAscent_ = std::abs(lineSpacing_) * 2 / 3;

    if (run.kind == rkPicture) {
      if (f.pictureAlign != paX) TakeMaxima(run);
      advance_ = Sat(1LL * advance_ + run.width + pendingBlank_);
      pendingBlank_ = 0;
      continue;  // pictures never break a line
    }
    if (f.pre) {
      TakeMaxima(run);
      advance_ = Sat(1LL * advance_ + run.width);
      continue;
    }
    const int g = std::max(GroupWidth(i), run.width);
    if (1LL * g + xIndent_ + advance_ + pendingBlank_ > areaWidth && IsGapText(run.text)) {
      FinishLine(i);
      pendingBlank_ = 0;
    }
    int start = advance_;
    if (f.xPos != 0) {
      start = XPositionOffset(f.xPos, areaWidth);
      advance_ = start;
    }
    lineHeight_ = std::max<int>(lineHeight_, run.height);
    if (run.text == " ") {
      pendingBlank_ = run.width;
    } else {
      advance_ = Sat(1LL * start + pendingBlank_ + run.width);
      pendingBlank_ = 0;
    }
    lineAscent_ = std::max<int>(lineAscent_, run.ascent);
    lineDescent_ = std::max<int>(lineDescent_, run.descent);
  }
  if (count > 0) {
    LeftIfBlock(count - 1);
    FinishLine(count);
  }
  page_.lines.pop_back();
  page_.layoutTop = layoutY_;
  page_.docHeight = docHeight_;
}

void TPageLayouter::FinishLine(int i) {
  const int count = runs_->Count();
  const int start = lineStart_;
  // Runs of the line: lineStart .. i - 1. A line finished before its first run (a word too
  // wide for an empty area, or a tab stop that also overflows) has no runs to place.
  const int end = i - 1;
  const bool hasRuns = end >= start;
  const TXText& first = At(std::min(start, count - 1));

  if (first.kind == rkBoxMarker) {
    if (first.format->lineTop == -1) {
      savedY_ = layoutY_;
    } else if (first.format->lineTop == -2) {
      layoutY_ = savedY_;
    } else {
      layoutY_ = first.format->lineTop;  // the text of a box starts at the box's top
    }
  }
  layoutY_ =
      Sat(1LL * layoutY_ + (lineSpacing_ >= 0 ? lineAscent_ : std::abs(lineSpacing_) * 2 / 3));
  if (first.format->lineTop == -2) {
    layoutY_ = savedY_;
  } else {
    savedY_ = layoutY_;
  }
  const int baseline = layoutY_;
  docHeight_ = std::max(docHeight_, layoutY_);

  const bool emptyLine =
      hasRuns && start == end && (At(start).kind == rkLineBreak || At(start).kind == rkParagraph);
  if (hasRuns) {
    int x = Sat(first.format->areaLeft);
    TXText& last = At(end);
    if (last.kind == rkBlank) last.text.clear();  // a blank ending a line is not painted
    const int areaWidth = AreaWidth(*last.format);
    int extra = 0;
    int blanks = 0;
    switch (last.format->alignment) {
      case alCenter: x = Sat(x + (1LL * areaWidth - advance_) / 2); break;
      case alRight: x = Sat(1LL * x + areaWidth - advance_); break;
      case alBlock:
        extra = Sat(1LL * areaWidth - advance_ - xIndent_);
        for (int j = start; j < end; ++j) blanks += At(j).kind == rkBlank;
        break;
      default: break;
    }
    if (emptyLine) {
      layoutY_ = Sat(1LL * layoutY_ + lastLineHeight_);
      savedY_ = Sat(1LL * savedY_ + lastLineAscent_);
    } else {
      const bool block = last.format->alignment == alBlock;
      for (int j = start; j <= end; ++j) {
        TXText& run = At(j);
        const tHTML_format& f = *run.format;
        if (block && blanks > 0 && end > start && j != start && j != end && f.xPos == 0 &&
            run.kind == rkBlank) {
          const int add = extra / blanks;
          x += add;
          extra -= add;
          --blanks;
        }
        if (f.xPos != 0) {
          xIndent_ = XPositionOffset(f.xPos, AreaWidth(f));
          if (1LL * f.areaLeft + xIndent_ > x) x = Sat(1LL * f.areaLeft + xIndent_);
        } else if (xIndent_ != 0 && j == start) {
          x = Sat(1LL * f.areaLeft + xIndent_);  // following lines of an indented paragraph
        }
        run.x = x;
        run.baseline = baseline;
        if (run.kind == rkPicture && f.pictureAlign == paTop && f.base != 0) {
          run.ascent = RunHeight(lineAscent_);
          run.descent = RunHeight(run.height - lineAscent_);
        }
        if (f.linkIndex != -1) RegisterLink(j);
        x = Sat(1LL * x + run.width);
        if (run.kind == rkWord && f.box != -1) {
          page_.WordInBox(f.box, layoutY_);
        }
      }
    }
  }

  layoutY_ = Sat(1LL * layoutY_ +
                (lineSpacing_ >= 0 ? 1LL * lineDescent_ + lineSpacing_ : std::abs(lineSpacing_) / 3));
  if (i < count && At(i).kind == rkParagraph) {
    xIndent_ = 0;
    layoutY_ = Sat(1LL * layoutY_ + (emptyLine ? lastLineHeight_ : lineHeight_));
    docHeight_ = std::max(docHeight_, layoutY_);
  }
  if (lineHeight_ > 0) lastLineHeight_ = lineHeight_;
  if (lineAscent_ > 0) lastLineAscent_ = lineAscent_;
  advance_ = lineHeight_ = lineAscent_ = lineDescent_ = 0;
  page_.lines.push_back(i);
  lineStart_ = i;
}

void TPageLayouter::RegisterLink(int j) {
  TXText& run = At(j);
  const tHTML_format& f = *run.format;
  const Rect rect{run.x, Sat(1LL * run.baseline - run.ascent), Sat(1LL * run.x + run.width),
                  Sat(1LL * run.baseline + run.descent)};
  // Typing gaps (task 0..254) and drag gaps (255 and up) have no link: their parts place
  // answer fields and register holes over the laid-out runs (TPagePart::AfterLayout).
  if (IsGapText(run.text) && f.taskIndex >= 0) return;
  if (run.kind == rkPicture) {
    RegisterPicture(j);
    return;
  }
  // Line breaks, paragraphs and box markers have nothing to click.
  if (run.kind != rkWord && run.kind != rkBlank && run.kind != rkCheckBox) return;
  if (f.hasHover) {
    rects_.AddRectWithImages(f.linkIndex, j, rect);
  } else {
    rects_.AddRect(f.linkIndex, j, rect);
  }
}

// Draws the picture, scaled to its laid-out size, into an image so that the picture's
// point (left, top) lands on the image's top-left corner.
void DrawScaled(Bitmap& image, const Bitmap& pic, int width, int height, int left, int top) {
  image.StretchFrom(pic, pic.Bounds(), Rect{-left, -top, Sat(1LL * width - left),
                                            Sat(1LL * height - top)});
}

void TPageLayouter::RegisterPicture(int j) {
  TXText& run = At(j);
  const tHTML_format& f = *run.format;
  const int top = Sat(1LL * run.baseline - run.ascent);
  const int bottom = Sat(1LL * run.baseline + run.descent);
  // Floating pictures are painted from the area's left edge (centred and right-aligned
  // ones moved by FinishPageLayout); the others stand in the line at x.
  const bool floating =
      f.pictureAlign == paLeft || f.pictureAlign == paCenter || f.pictureAlign == paRight;
  const int left = floating ? f.areaLeft : run.x;
  const bool hoverIsPicture = f.hoverPicture >= 0 && f.hoverPicture < 0x0A000000;
  const Bitmap* pic = Picture(f.picture);
  const Bitmap* hoverPic = hoverIsPicture ? Picture(f.hoverPicture) : nullptr;

  if (!f.mapName.empty()) {
    const int mapIndex = page_.maps.FindMap(f.mapName);
    if (mapIndex < 0) return;
    // Map areas have no run, so they are put at the painted place right away.
    int mapLeft = left;
    if (f.pictureAlign == paCenter) mapLeft = Sat(mapLeft + (1LL * AreaWidth(f) - run.width) / 2);
    if (f.pictureAlign == paRight) mapLeft = Sat(1LL * mapLeft + AreaWidth(f) - run.width);
    for (const auto& area : page_.maps[mapIndex].areas) {
      const int name = rects_.AddName(area->target);
      const Rect r{Sat(1LL * mapLeft + area->left), Sat(1LL * top + area->top),
                   Sat(1LL * mapLeft + area->right), Sat(1LL * top + area->bottom)};
      if (f.hoverPicture == -1) {
        rects_.AddRect(name, -1, r);
        continue;
      }
      const int index = rects_.AddRectWithImages(name, -1, r);
      if (pic) DrawScaled(*rects_[index].normal, *pic, run.width, run.height, area->left, area->top);
      if (hoverPic) {
        DrawScaled(*rects_[index].hover, *hoverPic, run.width, run.height, area->left, area->top);
      }
    }
    return;
  }
  const Rect r{left, top, Sat(1LL * left + run.width), bottom};
  if (f.hoverPicture == -1) {
    rects_.AddRect(f.linkIndex, j, r);
    return;
  }
  const int index = rects_.AddRectWithImages(f.linkIndex, j, r);
  if (hoverIsPicture) {
    if (pic) DrawScaled(*rects_[index].normal, *pic, run.width, run.height, 0, 0);
    if (hoverPic) DrawScaled(*rects_[index].hover, *hoverPic, run.width, run.height, 0, 0);
  }
}

}  // namespace

void TPageDocument::LayoutPage() {
  if (measurer) {
    TPageLayouter(*this, *measurer).Run();
    return;
  }
  Canvas canvas(Buffer());
  CanvasTextMeasurer canvasMeasurer(canvas);
  TPageLayouter(*this, canvasMeasurer).Run();
}

}  // namespace kiv
