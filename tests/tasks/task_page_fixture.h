// A page control of 800 x 600 on a headless form for the exercise tests: shows markup,
// renders it, and runs a part through the steps the page's render pass gives it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "page/parser.h"
#include "view/xpage.h"
#include "platform/canvas.h"
#include "platform/event_loop.h"
#include "platform/form.h"
#include "view/page_part.h"
#include "view/render.h"

namespace kivtest {

struct TaskPageFixture : ::testing::Test {
  kiv::Form form{800, 600, true};
  kiv::TXPage page{&form};

  TaskPageFixture() {
    kiv::EventLoop::Instance().UseManualClock(true);
    page.SetBounds(0, 0, 800, 600);
    page.Randomize(11);
  }
  ~TaskPageFixture() override { kiv::EventLoop::Instance().UseManualClock(false); }

  // Clears the page; tags the scan does not know yet are run by the test in between.
  void Clear() { page.ClearPage(); }
  // Scans, lays out and renders markup on the cleared page.
  void Show(const std::string& markup) {
    std::string text = markup;
    kiv::TXPage::EnsurePageEnding(text);
    page.ShowPageText(text);
    page.RenderPage();
  }
  // The render steps of a part, in the order the page calls them.
  void Render(kiv::TPagePart& part) {
    part.AfterLayout(page);
    kiv::Canvas canvas(page.Buffer());
    if (page.layoutRuns) {
      for (int i = 0; i < page.layoutRuns->Count(); ++i)
        part.PaintRun(page, canvas, i, (*page.layoutRuns)[i]);
    }
    part.PaintIntoBuffer(page, canvas);
  }
  // A tag handler run on attribute text, as the scan would run it.
  template <class Handler>
  void Tag(const std::string& name, const std::string& attributes, Handler handler) {
    kiv::TParser parser(attributes);
    kiv::tHTML_format format = page.currentFormat;
    kiv::TTagContext ctx{page, parser, format, name, 0, {}};
    handler(ctx);
  }
  kiv::TColor Pixel(int x, int y) const { return page.Buffer().Pixel(x, y); }
  // Whether the rectangle of the buffer holds a pixel darker than mid grey (text).
  bool HasDarkPixel(kiv::Rect r) const {
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        const kiv::TColor c = Pixel(x, y);
        if (kiv::RedOf(c) + kiv::GreenOf(c) + kiv::BlueOf(c) < 3 * 100) return true;
      }
    return false;
  }
};

}  // namespace kivtest
