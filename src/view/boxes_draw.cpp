#include "view/boxes_draw.h"

#include <algorithm>
#include <cstdint>

#include "platform/canvas.h"
#include "view/xbitmap.h"

namespace kiv {

namespace {

// Anti-aliased shapes work through coverage masks of the shape's size; beyond these
// limits an ellipse would need an absurd mask and is not drawn.
constexpr long long kMaxEllipseSide = 8192;
constexpr long long kMaxEllipseArea = 16LL * 1024 * 1024;
// Corners wider than this are wider than any page; drawing them smaller keeps the
// coverage masks small.
constexpr int kMaxDrawnRadius = 1024;

long long ClampLL(long long v, long long lo, long long hi) { return std::clamp(v, lo, hi); }

// Pulls edges that lie far outside the target in to just outside it, so that shapes with
// absurd coordinates cost nothing; `margin` keeps corners and pen widths where they were
// as far as they can be seen.
Rect ClampToTarget(long long l, long long t, long long r, long long b, const Bitmap& target,
                   long long margin) {
  long long w = target.Width();
  long long h = target.Height();
  return {static_cast<int>(ClampLL(l, -margin, w + margin)),
          static_cast<int>(ClampLL(t, -margin, h + margin)),
          static_cast<int>(ClampLL(r, -margin, w + margin)),
          static_cast<int>(ClampLL(b, -margin, h + margin))};
}

void SetPenAndBrush(Canvas& c, const TBox& box) {
  if (box.borderWidth > 0) {
    c.pen = {false, box.borderWidth, box.borderColor};
  } else {
    c.pen = {true, 0, box.borderColor};
  }
  c.brush = box.filled ? Brush{false, box.fillColor} : Brush{true, box.fillColor};
}

// Horizontal bars of random height with random gaps between them.
void DrawRandomBars(Canvas& c, const TBox& box, long long left, long long top, long long right,
                    long long bottom, const RandomFn& random) {
  const Bitmap& target = c.Target();
  long long margin = box.borderWidth + 2;
  Rect span = ClampToTarget(left, 0, right, 0, target, margin);
  long long limit = std::min<long long>(bottom, target.Height() + margin);
  // Bars entirely above the target cannot be seen: start just above it.
  if (top < -margin - box.radius) top = -margin - box.radius;
  while (top <= limit) {
    long long barBottom = std::min(top + random(box.radius), bottom);
    c.Rectangle({span.left, static_cast<int>(top), span.right,
                 static_cast<int>(std::min(barBottom, limit + 1))});
    if (barBottom >= bottom) break;
    top = barBottom + random(box.radius);
  }
}

// A translucent round box of constant weight (mode 0 and the modes that act like it):
// fully covered pixels get the plain translucent fill, so only the four corners go through
// a coverage mask, on a small scratch bitmap that holds the corners side by side.
bool BlendLargeRoundRect(TXBitmap& dst, Rect rc, int mode, int radius, int alpha, TColor color) {
  const bool constantWeight = mode == 0 || mode >= 9;
  if (!constantWeight || alpha <= 0 || alpha >= 255 || radius <= 0) return false;
  const int e = (radius + 1) / 2 + 1;  // corner box, one pixel more than the arc
  const int f = e;
  if (rc.Width() < 2 * e + 8 || rc.Height() < 2 * f + 8) return false;

  TXBitmap scratch(2 * e, 2 * f);
  const Point corners[4] = {{rc.left, rc.top}, {rc.right - e, rc.top},
                            {rc.left, rc.bottom - f}, {rc.right - e, rc.bottom - f}};
  const Point places[4] = {{0, 0}, {e, 0}, {0, f}, {e, f}};
  for (int i = 0; i < 4; ++i)
    scratch.CopyFrom(dst, MakeRect(corners[i].x, corners[i].y, e, f), places[i].x, places[i].y);
  scratch.Canvas().brush = {false, color};
  scratch.SetXAlpha(alpha);
  scratch.BlendRoundRect(0, 0, 2 * e, 2 * f, mode, radius, radius);
  for (int i = 0; i < 4; ++i)
    dst.CopyFrom(scratch, MakeRect(places[i].x, places[i].y, e, f), corners[i].x, corners[i].y);

  dst.Canvas().brush = {false, color};
  dst.SetXAlpha(alpha);
  dst.BlendRect(rc.left, rc.top + f, rc.right, rc.bottom - f);
  dst.BlendRect(rc.left + e, rc.top, rc.right - e, rc.top + f);
  dst.BlendRect(rc.left + e, rc.bottom - f, rc.right - e, rc.bottom);
  return true;
}

}  // namespace

void DrawBox(const TBox& box, Bitmap& target, TXBitmap* compose, const RandomFn& random) {
  if (!box.Drawn() || target.Empty()) return;
  const bool onCompose = compose != nullptr && static_cast<Bitmap*>(compose) == &target;
  const long long x = box.x, y = box.y, w = box.width, h = box.height, o = box.offset;
  const int radius = std::min(box.radius, kMaxDrawnRadius);
  const long long margin = static_cast<long long>(box.borderWidth) + radius / 2 + 4;
  // The shape's rectangle enlarged by the offset.
  const long long l = x - o, t = y - o, r = x + w + o, b = y + h + o;

  Canvas own(target);
  Canvas& c = onCompose ? compose->Canvas() : own;
  SetPenAndBrush(c, box);

  switch (box.shape) {
    case TBoxShape::Rectangle:
      if (box.alpha >= 255 || !onCompose) {
        c.Rectangle(ClampToTarget(l, t, r + 1, b + 1, target, box.borderWidth + 2));
      } else {
        compose->SetXAlpha(box.alpha);
        Rect rc = ClampToTarget(l, t, r, b, target, 2);
        compose->BlendRect(rc.left, rc.top, rc.right, rc.bottom);
      }
      break;
    case TBoxShape::RoundRect: {
      Rect rc = ClampToTarget(l, t, r, b, target, margin);
      if (!onCompose) {
        c.RoundRect({rc.left, rc.top, rc.right + 1, rc.bottom + 1}, radius, radius);
        break;
      }
      compose->SetXAlpha(box.alpha);
      if (box.alpha == 255 && box.mode == 0) {
        compose->SmoothRoundRect(rc.left, rc.top, rc.right, rc.bottom, radius, radius);
      } else if (!BlendLargeRoundRect(*compose, rc, box.mode, radius, box.alpha, box.fillColor)) {
        compose->BlendRoundRect(rc.left, rc.top, rc.right, rc.bottom, box.mode, radius, radius);
      }
      break;
    }
    case TBoxShape::Ellipse: {
      long long ew = r - l, eh = b - t;
      if (ew > kMaxEllipseSide || eh > kMaxEllipseSide || ew * eh > kMaxEllipseArea) break;
      Rect rc{static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(b)};
      if (onCompose) {
        compose->SmoothEllipse(rc.left, rc.top, rc.right, rc.bottom);
      } else {
        c.Ellipse({rc.left, rc.top, rc.right + 1, rc.bottom + 1});
      }
      break;
    }
    case TBoxShape::Extruded: {
      // The offset is the depth of the extrusion towards the lower right.
      auto cx = [&](long long v) { return static_cast<int>(ClampLL(v, -margin - 600, target.Width() + margin + 600)); };
      auto cy = [&](long long v) { return static_cast<int>(ClampLL(v, -margin - 600, target.Height() + margin + 600)); };
      TColor face = c.brush.color;
      bool faceFilled = !c.brush.clear;
      c.brush = {false, box.borderColor};
      c.Polygon({{cx(x), cy(y + h)}, {cx(x + o), cy(y + h + o)}, {cx(x + w + o), cy(y + h + o)},
                 {cx(x + w + o), cy(y + o)}, {cx(x + w), cy(y)}, {cx(x), cy(y)}});
      if (faceFilled) {
        long long bw = box.borderWidth;
        c.brush = {false, face};
        c.FillRect(ClampToTarget(x + bw, y + bw, x + w - bw, y + h - bw, target, 2));
      }
      break;
    }
    case TBoxShape::Random:
      // A bar size below 2 would never advance: such a box is a plain rectangle.
      if (box.radius < 2) {
        c.Rectangle(ClampToTarget(l, t, r + 1, b + 1, target, box.borderWidth + 2));
      } else {
        DrawRandomBars(c, box, l, t, r + 1, b + 1, random);
      }
      break;
  }
}

void DrawBoxLayer(const TBoxList& boxes, int layer, Bitmap& target, TXBitmap* compose,
                  const RandomFn& random, int top) {
  for (int i = 0; i < boxes.Count(); ++i) {
    const TBox& box = boxes[i];
    if (box.layer != layer) continue;
    if (top == 0) {
      DrawBox(box, target, compose, random);
      continue;
    }
    TBox moved = box;
    moved.y = TBox::BoxRect(0, static_cast<long long>(box.y) - top, 0, 0).top;
    DrawBox(moved, target, compose, random);
  }
}

void PaintBackground(Bitmap& target, TColor color, const Bitmap* picture, int top) {
  if (picture == nullptr || picture->Empty()) {
    target.Fill(color);
    return;
  }
  // The tiles cover every pixel.
  const int pw = picture->Width();
  const int ph = picture->Height();
  for (int y = -(top % ph); y < target.Height(); y += ph) {
    for (int x = 0; x < target.Width(); x += pw) {
      target.CopyFrom(*picture, picture->Bounds(), x, y);
    }
  }
}

}  // namespace kiv
