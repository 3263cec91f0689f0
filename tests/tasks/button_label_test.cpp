/*
 * Drives a coloured button and a help label with injected mouse events and checks the outcome in
 * their state and in pixels of the repainted form. The button tests share a blue button of 100 by
 * 40 at (50, 50): events use form coordinates, so (100, 70) is its middle, while the pixel helper
 * counts from the button's corner. In the label tests page, picture buffer and form are all 800 by
 * 600 with the page at the origin, so label positions can be compared with form pixels directly.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/form.h"
#include "tasks/color_button.h"
#include "view/xlabel.h"

namespace {

using kiv::tXColorButton;

// The form is declared before the button, which holds a pointer to it, so the button is destroyed
// first. The click counter is raised by OnClick alone.
struct ButtonFixture : ::testing::Test {
  kiv::Form form{400, 300, true};
  tXColorButton button{&form, kiv::kWhite};
  int clicks = 0;
  ButtonFixture() {
    button.SetBounds(50, 50, 100, 40);
    button.SetCaption("Los");
    button.SetColor(kiv::RGBColor(0, 0, 255));
    button.OnClick = [this] { ++clicks; };
  }
  // Repaints first, so the pixel shows the state after the latest event. The far corner (99, 39)
  // is pixel (149, 89) of the form.
  kiv::TColor At(int x, int y) {
    form.Repaint();
    return form.Surface().Pixel(50 + x, 50 + y);
  }
  // Whether the caption's letters are drawn in (mostly) the colour c.
  bool CaptionHas(kiv::TColor c) {
    form.Repaint();
    // All three channels must be less than 64 away, which lets smoothed letter edges count. The
    // area searched stays 10 pixels inside the sides and 5 inside top and bottom, so a frame is
    // not taken for letters.
    auto near = [](int a, int b) { return std::abs(a - b) < 64; };
    for (int y = 55; y < 85; ++y)
      for (int x = 60; x < 140; ++x) {
        const kiv::TColor p = form.Surface().Pixel(x, y);
        if (near(kiv::RedOf(p), kiv::RedOf(c)) && near(kiv::GreenOf(p), kiv::GreenOf(c)) &&
            near(kiv::BlueOf(p), kiv::BlueOf(c)))
          return true;
      }
    return false;
  }
};

TEST_F(ButtonFixture, HoverPressAndReleaseWith3D) {
  button.MouseOver = button.MouseOver3D = true;
  // No frame and a black caption until the pointer is over it.
  EXPECT_EQ(At(0, 0), kiv::RGBColor(0, 0, 255));
  EXPECT_FALSE(CaptionHas(tXColorButton::kRed));
  // Moving in is enough for the raised frame and the red caption; no button is held yet.
  form.InjectMouseMove(100, 70);
  EXPECT_TRUE(button.PointerInside());
  EXPECT_EQ(At(0, 0), kiv::kWhite);                  // raised: light above and left
  EXPECT_EQ(At(99, 39), tXColorButton::kGrey);       // dark below and right
  EXPECT_TRUE(CaptionHas(tXColorButton::kRed));
  form.InjectMouseDown(kiv::MouseButton::Left, 100, 70);
  EXPECT_EQ(At(0, 0), tXColorButton::kGrey);         // sunken while pressed
  EXPECT_EQ(At(99, 39), kiv::kWhite);
  form.InjectMouseUp(kiv::MouseButton::Left, 100, 70);
  EXPECT_EQ(clicks, 1);
  // Leaving takes the hover look away.
  form.InjectMouseMove(300, 250);
  EXPECT_FALSE(button.PointerInside());
  EXPECT_EQ(At(0, 0), kiv::RGBColor(0, 0, 255));
}

TEST_F(ButtonFixture, ReleaseOutsideIsNoClickButTheFarEdgeIs) {
  form.InjectMouseDown(kiv::MouseButton::Left, 100, 70);
  // The left button is reported as still held during the move, as in a real drag off the button.
  form.InjectMouseMove(200, 200, kiv::ssLeft);
  form.InjectMouseUp(kiv::MouseButton::Left, 200, 200);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button.Pressed());
  // The release counts on the right and bottom edge too.
  form.InjectMouseDown(kiv::MouseButton::Left, 100, 70);
  // The last pixel of the button is (149, 89), so (150, 90) lies one beyond it in both directions
  // and still counts.
  form.InjectMouseUp(kiv::MouseButton::Left, 150, 90);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonFixture, OnOffShowsTheSecondPictureAfterTheFirstClick) {
  const kiv::TColor green = kiv::RGBColor(0, 255, 0), yellow = kiv::RGBColor(255, 255, 0);
  button.OnOff = true;
  // Both pictures are as large as the button, so the pixel at (10, 10) tells which one is shown.
  // With a picture set the caption is no longer drawn.
  button.SetPicture1(kiv::Bitmap(100, 40, green));
  button.SetPicture2(kiv::Bitmap(100, 40, yellow));
  EXPECT_FALSE(button.ShowCaption());
  std::vector<std::string> turns;
  button.OnTurnOn = [&] { turns.push_back("on"); };
  button.OnTurnOff = [&] { turns.push_back("off"); };
  EXPECT_EQ(At(10, 10), green);
  form.InjectMouseDown(kiv::MouseButton::Left, 100, 70);
  form.InjectMouseUp(kiv::MouseButton::Left, 100, 70);
  EXPECT_EQ(At(10, 10), yellow);
  form.InjectMouseDown(kiv::MouseButton::Left, 100, 70);
  form.InjectMouseUp(kiv::MouseButton::Left, 100, 70);
  EXPECT_EQ(At(10, 10), green);
  // The first click turns on and the second off, and OnClick is raised both times as well.
  EXPECT_EQ(turns, (std::vector<std::string>{"on", "off"}));
  EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonFixture, PermanentFrameGreyFaceAndAutoSize) {
  button.SetDDD(true);
  button.SetColor(tXColorButton::kGrey);
  // The frame is two pixels wide: columns 0 and 1 are white on the left, and column 98 is already
  // black on the right.
  EXPECT_EQ(At(0, 5), kiv::kWhite);  // grey buttons: white and black frames
  EXPECT_EQ(At(1, 5), kiv::kWhite);
  EXPECT_EQ(At(98, 5), kiv::kBlack);
  EXPECT_EQ(At(50, 20), tXColorButton::kGrey);
  // Set before the picture, so it is the new picture that shrinks the button from 100 by 40 to 30
  // by 20.
  button.SetAutoSize(true);
  button.SetPicture1(kiv::Bitmap(30, 20, kiv::kBlack));
  EXPECT_EQ(button.Width(), 30);
  EXPECT_EQ(button.Height(), 20);
  EXPECT_EQ(button.RGB(), 0x808080);
}

// The order of the members matters: the label takes the page and the buffer, so both have to exist
// before it.
struct LabelFixture : ::testing::Test {
  kiv::Form form{800, 600, true};
  kiv::Bitmap buffer{800, 600};
  kiv::Control page{&form};
  kiv::TXLabel label{&page, buffer};
  LabelFixture() { page.SetBounds(0, 0, 800, 600); }
};

TEST_F(LabelFixture, SizedSixteenPixelsAroundItsText) {
  label.ShowAt({100, 100, 150, 120}, "Haus");
  // A bitmap of one pixel is enough, since the canvas only measures text here. It uses the label's
  // own font, or the widths would not be comparable.
  kiv::Bitmap scratch(1, 1);
  kiv::Canvas canvas(scratch);
  canvas.font = label.GetFont();
  EXPECT_EQ(label.Width(), canvas.TextWidth("Haus") + 16);
  EXPECT_EQ(label.Height(), canvas.Metrics().height + 16);
  // The label stands 8 pixels right of the link's left edge and 8 below its bottom: 100 + 8 = 108
  // and 120 + 8 = 128.
  EXPECT_EQ(label.Left(), 108);
  EXPECT_EQ(label.Top(), 128);
  EXPECT_TRUE(label.Visible());
  EXPECT_TRUE(label.WordWrap());
  form.Repaint();
  EXPECT_EQ(form.Surface().Pixel(108, 128), kiv::kBlack);
  EXPECT_EQ(form.Surface().Pixel(110, 130), kiv::TXLabel::kLightYellow);
  // A click hides it again.
  form.InjectMouseDown(kiv::MouseButton::Left, 110, 130);
  EXPECT_FALSE(label.Visible());
  // Hiding also replaces the text, so the caption cannot be read back after the click.
  EXPECT_EQ(label.Caption(), "x");
}

TEST_F(LabelFixture, KeptInsideNearTheRightAndBottomEdges) {
  struct Case {
    kiv::Rect link;
    bool movedLeft, movedUp;
  };
  // A link at 760 would put the label at 768, too close to the edge at 800, so its right side is
  // set to 776 instead. A link ending at 590 would put it at 598, so it goes above the link with a
  // gap of 8. The last row has room on both sides and stays put.
  const Case cases[] = {
      {{760, 100, 790, 120}, true, false},
      {{100, 570, 150, 590}, false, true},
      {{760, 570, 790, 590}, true, true},
      {{0, 0, 10, 10}, false, false},
  };
  for (const Case& c : cases) {
    label.ShowAt(c.link, "Ein etwas l\xE4ngerer Text f\xFCr die Hilfe");
    SCOPED_TRACE(c.link.left);
    EXPECT_EQ(label.Left() != c.link.left + 8, c.movedLeft);
    if (c.movedLeft) {
      EXPECT_EQ(label.Left() + label.Width(), 800 - 24);
    }
    if (c.movedUp) {
      EXPECT_EQ(label.Top(), c.link.top - label.Height() - 8);
    }
    EXPECT_LE(label.Left() + label.Width(), 800);
    EXPECT_LE(label.Top() + label.Height(), 600);
    EXPECT_LE(label.Width(), kiv::TXLabel::kWrapWidth);
  }
}

TEST_F(LabelFixture, AcceleratorsAlignmentAndEmptyText) {
  label.SetCaption("");
  const int blankWidth = label.Width();
  label.SetCaption("&");
  // While accelerators are on, a lone "&" is a mark and takes no width, so it measures like an
  // empty caption.
  EXPECT_EQ(label.Width(), blankWidth);
  label.SetCaption("&Datei");
  const int withMark = label.Width();
  label.SetShowAccelChar(false);
  // Set again after the switch, so that the same text is measured with its "&" as a visible
  // character.
  label.SetCaption("&Datei");
  EXPECT_GT(label.Width(), withMark);
  label.SetAlignment(kiv::TLabelAlignment::Right);
  label.SetBounds(100, 100, label.Width(), label.Height());
  const int right = label.Left() + label.Width();
  label.SetCaption("Datei und mehr");
  // With right alignment a longer text grows to the left: the width changes and the right edge
  // stays where SetBounds put it.
  EXPECT_EQ(label.Left() + label.Width(), right);
}

}  // namespace
