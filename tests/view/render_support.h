// Helpers of the render tests: a page control of 800 x 600 on a headless form, a folder
// with generated pictures.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "view/xpage.h"
#include "platform/form.h"
#include "platform/image_io.h"
#include "support/temp_folder.h"

namespace kiv::render_test {

// A picture with a smooth colour gradient and a dark diagonal, easy to recognise.
inline Bitmap GradientPicture(int w, int h, int hue) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int r = (x * 255 / std::max(1, w - 1) + hue) % 256;
      int g = (y * 255 / std::max(1, h - 1) + hue * 2) % 256;
      int bl = (hue * 3 + 90) % 256;
      if (std::abs(x * h - y * w) < w + h) r = g = bl = 20;
      b.SetPixel(x, y, RGBColor(r, g, bl));
    }
  return b;
}

// A folder of pictures (and other files) that a page reads.
class PictureFolder : public test::TempFolder {
 public:
  void AddPicture(const std::string& name, const Bitmap& b) const { SavePng(b, Folder() + name); }
  void AddFile(const std::string& name, const std::string& bytes) const { Write(name, bytes); }
};

struct RenderFixture : ::testing::Test {
  RenderFixture() : form(800, 600, true) {
    page.SetParent(&form);
    page.SetBounds(0, 0, 800, 600);
    page.SetProgramFolder(pictures.Folder());
    page.SetXPath(pictures.Folder());
    page.Randomize(1234);
  }
  ~RenderFixture() override { page.SetParent(nullptr); }

  // Shows markup as a page the program built, as the games do.
  void Show(const std::string& markup) {
    std::string text = markup;
    page.ShowPageStream(text);
    page.AfterPageLoad();
  }
  TColor BufferPixel(int x, int y) { return page.Buffer().Pixel(x, y); }

  PictureFolder pictures;
  Form form;
  TXPage page{nullptr};
};

}  // namespace kiv::render_test
