// The page button: a painted button with a caption, optional pictures, a hover colour,
// 3D frames and an on/off mode.
#pragma once

#include <functional>
#include <string>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/control.h"
#include "view/xbitmap.h"

namespace kiv {

class tXColorButton : public Control {
 public:
  static constexpr TColor kGrey = RGBColor(128, 128, 128);
  static constexpr TColor kSilver = RGBColor(192, 192, 192);
  static constexpr TColor kRed = RGBColor(255, 0, 0);

  // The face takes the colour of the control it sits on.
  tXColorButton(Control* parent, TColor parentColor);

  // ---- properties ----
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  bool ShowCaption() const { return showCaption_; }
  void SetShowCaption(bool on);
  std::string Befehl;  // the link executed on a click (the page reads it)
  TColor Color() const { return color_; }
  void SetColor(TColor c);
  TColor FlashColor() const { return flashColor_; }
  void SetFlashColor(TColor c);
  bool MouseOver = false;    // hover effects on
  bool MouseOver3D = false;  // a raised frame while hovering
  bool DDD() const { return ddd_; }
  void SetDDD(bool on);
  // A picture that becomes the face (borrowed), or none.
  const Bitmap* Image() const { return image_; }
  void SetImage(const Bitmap* picture);
  const Bitmap* Hintergrund() const { return hintergrund_; }
  void SetHintergrund(const Bitmap* picture);
  const Bitmap& Picture1() const { return picture1_; }
  void SetPicture1(const Bitmap& picture);  // also hides the caption
  const Bitmap& Picture2() const { return picture2_; }
  void SetPicture2(const Bitmap& picture);
  bool Center() const { return center_; }
  void SetCenter(bool on);
  bool Stretch() const { return stretch_; }
  void SetStretch(bool on);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool on);
  int Abstand() const { return abstand_; }
  void SetAbstand(int pixels);
  int Mode() const { return mode_; }
  void SetMode(int mode);
  int Radius() const { return radius_; }
  void SetRadius(int radius);
  bool OnOff = false;
  bool IsOn() const { return isOn_; }
  void SetIsOn(bool on);  // only while OnOff
  // The face colour as 0xRRGGBB.
  int RGB() const { return static_cast<int>(RedOf(color_) << 16 | GreenOf(color_) << 8 | BlueOf(color_)); }
  void SetRGB(int rgb) { SetColor(RGBColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF)); }
  Font font;

  std::function<void()> OnClick;
  std::function<void()> OnTurnOn;
  std::function<void()> OnTurnOff;

  bool Pressed() const { return pressed_; }
  bool PointerInside() const { return inside_; }

  // ---- Control ----
  void Paint(Canvas& canvas) override;
  void MouseDown(MouseButton button, int shift, int x, int y) override;
  void MouseMove(int shift, int x, int y) override;
  void MouseUp(MouseButton button, int shift, int x, int y) override;
  void MouseLeave() override;
  bool Pressable() const override { return true; }
  // Return on the keyboard ring: the same as a click.
  void Press() override;

  // Draws the whole button into its own picture (what Paint copies to the screen).
  const TXBitmap& Render();

 private:
  void Refresh();
  void Clicked();
  bool Hovered() const { return MouseOver && inside_ && Enabled(); }

  std::string caption_;
  bool showCaption_ = true;
  TColor color_;
  TColor flashColor_ = kRed;
  bool ddd_ = false;
  const Bitmap* image_ = nullptr;
  const Bitmap* hintergrund_ = nullptr;
  Bitmap picture1_;
  Bitmap picture2_;
  bool center_ = false;
  bool stretch_ = false;
  bool autoSize_ = false;
  int abstand_ = 0;
  int mode_ = tmNormal;
  int radius_ = 0;
  bool isOn_ = false;
  bool pressed_ = false;
  bool inside_ = false;
  TXBitmap face_;
};

}  // namespace kiv
