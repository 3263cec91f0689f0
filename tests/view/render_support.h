// Helpers of the render tests: a page control of 800 x 600 on a headless form, a folder
// with generated pictures, and a message-box recorder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "view/xpage.h"
#include "platform/form.h"
#include "platform/image_io.h"
#include "platform/message_box.h"

namespace kiv::render_test {

struct Messages {
  std::vector<MessageBoxCall> calls;
  Messages() {
    SetMessageBoxHandler([this](const MessageBoxCall& c) {
      calls.push_back(c);
      return DefaultAnswer(c.flags);
    });
  }
  ~Messages() { SetMessageBoxHandler(nullptr); }
};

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

class PictureFolder {
 public:
  PictureFolder() {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("kivrender_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + "_" +
             std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
             std::to_string(++counter));
    std::filesystem::create_directories(path_);
  }
  ~PictureFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string Folder() const { return path_.string() + "/"; }
  void AddPicture(const std::string& name, const Bitmap& b) const {
    SavePng(b, Folder() + name);
  }
  void AddFile(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }

 private:
  std::filesystem::path path_;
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
