/*
 * Draws a button into its own bitmap and turns mouse and keyboard input into clicks. The setters
 * and mouse handlers only change state and ask for a repaint; Paint then has Render compose the
 * whole look afresh from that state, in layers from face to picture. Two flags drive the look:
 * pressed_ lasts from the press to the release, while inside_ follows the pointer. A release over
 * the button and a key press both end in Clicked, which switches the on/off state and runs the
 * callbacks.
 */
#include "tasks/color_button.h"

#include <algorithm>

#include "platform/text_wrap.h"

namespace kiv {

tXColorButton::tXColorButton(Control* parent, TColor parentColor)
    : Control(parent), color_(parentColor) {
  name = "button";
  SetBounds(0, 0, 105, 105);
}

void tXColorButton::SetCaption(const std::string& caption) {
  caption_ = caption;
  Invalidate();
}

void tXColorButton::SetShowCaption(bool on) {
  showCaption_ = on;
  Invalidate();
}

void tXColorButton::SetColor(TColor c) {
  color_ = c;
  Invalidate();
}

void tXColorButton::SetFlashColor(TColor c) {
  flashColor_ = c;
  Invalidate();
}

void tXColorButton::SetDDD(bool on) {
  ddd_ = on;
  Invalidate();
}

void tXColorButton::SetImage(const Bitmap* picture) {
  // Only the pointer is kept, so the bitmap must outlive the button or be replaced before it goes.
  image_ = picture;
  Invalidate();
}

void tXColorButton::SetHintergrund(const Bitmap* picture) {
  hintergrund_ = picture;
  Invalidate();
}

void tXColorButton::SetPicture1(const Bitmap& picture) {
  picture1_ = picture;
  // To show a caption together with the picture, call SetShowCaption(true) after this.
  showCaption_ = false;
  Refresh();
}

void tXColorButton::SetPicture2(const Bitmap& picture) {
  picture2_ = picture;
  Invalidate();
}

void tXColorButton::SetCenter(bool on) {
  center_ = on;
  Refresh();
}

void tXColorButton::SetStretch(bool on) {
  stretch_ = on;
  Refresh();
}

void tXColorButton::SetAutoSize(bool on) {
  autoSize_ = on;
  Refresh();
}

void tXColorButton::SetAbstand(int pixels) {
  abstand_ = pixels;
  Invalidate();
}

void tXColorButton::SetMode(int mode) {
  mode_ = mode;
  Invalidate();
}

void tXColorButton::SetRadius(int radius) {
  radius_ = radius;
  Invalidate();
}

void tXColorButton::SetIsOn(bool on) {
  // Setting the state here runs neither OnTurnOn nor OnTurnOff; those belong to Clicked.
  if (!OnOff) return;
  isOn_ = on;
  Refresh();
}

void tXColorButton::Refresh() {
  // The size follows the first picture alone, which is why SetPicture2 merely invalidates.
  if (autoSize_ && !picture1_.Empty())
    SetBounds(Left(), Top(), picture1_.Width(), picture1_.Height());
  Invalidate();
}

// The result refers to face_, so the next call overwrites it.
const TXBitmap& tXColorButton::Render() {
  const int w = Width(), h = Height();
  // The bitmap is kept at least 1 by 1, even for a button with no width or height.
  if (face_.Width() != w || face_.Height() != h) face_.SetSize(std::max(w, 1), std::max(h, 1));
  Canvas& c = face_.Canvas();
  // Dragging off a held button ends the active look though pressed_ stays set; dragging back
  // restores it.
  const bool active = pressed_ && inside_;
  const bool lit = active || Hovered();

  // 1. The face rectangle; the normal look is shifted by a pixel against the pressed one.
  Rect faceRect = ddd_ ? Rect{2, 2, w - 2, h - 2} : Rect{0, 0, w, h};
  // Only a face picture uses this rectangle. With a 3D frame on a 100 by 30 button it is 2,2 to
  // 98,28 while pressed and 3,3 to 99,29 otherwise.
  if (!pressed_) faceRect = faceRect.Offset(1, 1);
  // 2. Font.
  c.font = font;
  // The font is copied anew on every render, so the hover colour does not stick.
  if (Hovered()) c.font.color = flashColor_;
  // 3. Frame colours.
  TColor light, dark;
  if (color_ == kGrey) {
    light = kWhite;
    dark = kBlack;
  } else {
    // A white highlight would vanish on a white face, so silver takes its place there.
    light = color_ == kWhite ? kSilver : kWhite;
    dark = kGrey;
  }
  auto outline = [&](Rect r, TColor pen) {
    c.pen.clear = false;
    c.pen.width = 1;
    c.pen.color = pen;
    c.Rectangle(r);
  };
  // 4. Face.
  if (image_ && !image_->Empty()) {
    if (ddd_) {
      c.brush.clear = true;
      outline({0, 0, w, h}, pressed_ ? light : dark);
    }
    face_.StretchFrom(*image_, image_->Bounds(), faceRect);
  } else {
    c.brush.clear = false;
    c.brush.color = color_;
    // Without the 3D frame the outline has the face's own colour and so does not show.
    outline({0, 0, w, h}, !ddd_ ? color_ : pressed_ ? light : dark);
  }
  auto line = [&](int x0, int y0, int x1, int y1, TColor col) {
    c.pen.clear = false;
    c.pen.width = 1;
    c.pen.color = col;
    c.MoveTo(x0, y0);
    c.LineTo(x1, y1);
  };
  // 5. Permanent 3D frame: two lines left and top, one right and bottom.
  if (ddd_) {
    // Swapping the two colours while pressed makes the raised frame look sunken.
    const TColor tl = pressed_ ? dark : light, br = pressed_ ? light : dark;
    line(0, h - 1, 0, 0, tl);
    line(0, 0, w, 0, tl);
    line(1, h - 2, 1, 1, tl);
    line(1, 1, w - 1, 1, tl);
    line(w - 2, 1, w - 2, h - 1, br);
    line(1, h - 2, w - 1, h - 2, br);
  }
  // 6. Hover frame.
  if (MouseOver3D && Hovered()) {
    const TColor tl = pressed_ ? dark : light, br = pressed_ ? light : dark;
    line(0, h - 1, 0, 0, tl);
    line(0, 0, w - 1, 0, tl);
    line(w - 1, 0, w - 1, h - 1, br);
    line(w - 1, h - 1, -1, h - 1, br);
  }
  // 7. Caption, word-wrapped in the button less 4 pixels on every side.
  const int pictureHeight = picture1_.Height();
  std::vector<std::string> lines;
  int textHeight = 0;
  const int lineHeight = c.Metrics().height;
  const bool withCaption = showCaption_ && !caption_.empty();
  if (withCaption) {
    lines = WrapText(c, caption_, w - 8, true);
    textHeight = lineHeight * static_cast<int>(lines.size());
  }
  const bool pictureAbove = center_ && pictureHeight < h;
  if (withCaption) {
    // Picture, gap and text are centred as one block. With height 100, picture 40, gap 4 and text
    // 20, the block starts at (100 - 20 - 40 - 4) / 2 = 18 and the caption at 18 + 40 + 4 = 62.
    // The picture's own placement below must use the same sum.
    int top = pictureAbove ? (h - textHeight - pictureHeight - abstand_) / 2 + pictureHeight + abstand_
                           : (h - textHeight) / 2;
    const int shift = active ? 1 : 0;
    for (const std::string& l : lines) {
      c.TextOut((w - c.TextWidth(l)) / 2 + shift, top + shift, l);
      top += lineHeight;
    }
  }
  // 8. and 9. The picture.
  if (Enabled() && !picture1_.Empty()) {
    Rect pr;
    if (stretch_) {
      pr = {0, 0, w, h};
    } else if (center_) {
      // The same block seen from the picture: with the numbers above, room is 24 and the top (100
      // - 40 - 24) / 2 = 18.
      const int room = withCaption ? textHeight + abstand_ : 0;
      pr = MakeRect((w - picture1_.Width()) / 2, (h - pictureHeight - room) / 2, picture1_.Width(),
                    pictureHeight);
      if (active) pr = pr.Offset(1, 1);
    } else {
      pr = MakeRect(0, 0, picture1_.Width(), pictureHeight);
    }
    const Bitmap* shown = &picture1_;
    // A second picture takes precedence over tint and rounded corners: mode_ and radius_ have no
    // effect once it is set. It stands for "on" in an on/off button and for pressed or hovered in
    // others.
    if (!picture2_.Empty()) {
      if (OnOff) shown = isOn_ ? &picture2_ : &picture1_;
      else shown = pressed_ || Hovered() ? &picture2_ : &picture1_;
      face_.StretchFrom(*shown, shown->Bounds(), pr);
    } else if (mode_ == tmNormal && radius_ <= 0) {
      face_.StretchFrom(picture1_, picture1_.Bounds(), pr);
    } else {
      int mode = mode_;
      // Modes 7 and 8 swap while lit when the tint would not show against the text.
      if ((mode == tmColor || mode == tmColor2) && font.color == flashColor_ && lit)
        mode = mode == tmColor ? tmColor2 : tmColor;
      face_.SetXAlpha(255);
      face_.SetXColor(lit ? flashColor_ : font.color);
      const int corner = std::max(radius_, 0);
      face_.BlendPicture(pr.left, pr.top, picture1_, mode, corner, corner, pr.bottom, pr.right);
    }
  }
  return face_;
}

void tXColorButton::Paint(Canvas& canvas) {
  if (!Visible()) return;
  canvas.Draw(0, 0, Render());
}

void tXColorButton::MouseDown(MouseButton button, int shift, int x, int y) {
  if (button != MouseButton::Left) return;
  pressed_ = true;
  inside_ = ClientRect().Contains(x, y);
  Refresh();
}

void tXColorButton::MouseMove(int shift, int x, int y) {
  const bool inside = ClientRect().Contains(x, y);
  // Repaints only when the pointer crosses the edge, not on every move.
  if (inside == inside_) return;
  inside_ = inside;
  Invalidate();
}

void tXColorButton::MouseLeave() {
  if (!inside_) return;
  inside_ = false;
  if (MouseOver) Invalidate();
}

void tXColorButton::MouseUp(MouseButton button, int shift, int x, int y) {
  // A release counts only after a press that began on this button.
  if (button != MouseButton::Left || !pressed_) return;
  // Cleared before Clicked, so that its repaint already shows the button released.
  pressed_ = false;
  // Both edges count, as the platform's release does.
  const bool click = x >= 0 && y >= 0 && x <= Width() && y <= Height();
  if (click) {
    Clicked();
  } else {
    Refresh();
    Update();
  }
}

void tXColorButton::Press() {
  // The keyboard goes straight to Clicked, without passing through the pressed look.
  if (Enabled()) Clicked();
}

void tXColorButton::Clicked() {
  if (OnOff) {
    // The state flips before the callbacks, so IsOn() already gives the new value inside them.
    isOn_ = !isOn_;
    if (isOn_ && OnTurnOn) OnTurnOn();
    if (!isOn_ && OnTurnOff) OnTurnOff();
  }
  Refresh();
  Update();
  // OnClick stays last: the handler may execute a page link, and nothing here uses the button's
  // state afterwards.
  if (OnClick) OnClick();
}

}  // namespace kiv
