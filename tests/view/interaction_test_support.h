// A page control on a headless form with recorded commands, a test host and message
// boxes, and helpers to find link rectangles and click them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/inflate.h"
#include "page/named_rects.h"
#include "page/page_test_support.h"
#include "view/xpage.h"
#include "platform/event_loop.h"
#include "platform/form.h"
#include "sound/xplayer.h"
#include "view/interaction.h"
#include "view/render.h"
#include "view/test_page_host.h"

namespace kivtest {

struct InteractionFixture : ::testing::Test {
  MessageRecorder messages;
  TempDir dir;
  kiv::Form form{800, 600, true};
  kiv::TXPage page{&form};
  kiv::TXPlayer player;
  TestPageHost host;
  std::vector<std::string> commands;
  std::vector<std::string>& opened = host.opened;
  bool& shellWorks = host.shellWorks;
  int renders = 0;

  InteractionFixture() {
    kiv::EventLoop::Instance().UseManualClock(true);
    page.SetBounds(0, 0, 800, 600);
    page.SetProgramFolder(dir.Folder());
    page.SetXPath(dir.Folder());
    page.Randomize(7);
    page.SetXPlayer(&player);
    page.OnCommand = [this](const std::string& c) { commands.push_back(c); };
    page.SetHost(&host);
    // Every render reports the title.
    page.OnTitleChange = [this](const std::string&) { ++renders; };
  }
  ~InteractionFixture() override {
    kiv::EventLoop::Instance().UseManualClock(false);
    kiv::EventLoop::Instance().ResetTerminated();
  }

  // Writes a plain page file and shows it.
  void Show(const std::string& name, const std::string& markup) {
    dir.Write(name, markup);
    page.SetXFile(name);
    form.Repaint();
  }
  // A zlib page file as the program ships them.
  void WriteHtx(const std::string& name, const std::string& markup) {
    dir.Write(name, kiv::DeflateZlib(markup));
  }

  // Centre (client coordinates) of the first link rectangle whose name is `name`.
  kiv::Point LinkCentre(const std::string& name) {
    EXPECT_TRUE(page.linkRects) << name;
    if (!page.linkRects) return {};
    const kiv::tNamed_rectangle_list& rects = *page.linkRects;
    for (int i = 0; i < rects.Count(); ++i) {
      if (rects.Name(rects[i].nameIndex) == name) {
        const kiv::Rect& r = rects[i].rect;
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2 - page.scrollOffset};
      }
    }
    ADD_FAILURE() << "no link " << name;
    return {};
  }
  std::vector<std::string> LinkNames() {
    std::vector<std::string> names;
    if (!page.linkRects) return names;
    for (int i = 0; i < page.linkRects->NameCount(); ++i) names.push_back(page.linkRects->Name(i));
    return names;
  }
  void Click(kiv::Point p, kiv::MouseButton button = kiv::MouseButton::Left) {
    form.InjectMouseMove(p.x, p.y);
    form.InjectMouseDown(button, p.x, p.y);
    form.InjectMouseUp(button, p.x, p.y);
  }
  void ClickLink(const std::string& name, kiv::MouseButton button = kiv::MouseButton::Left) {
    Click(LinkCentre(name), button);
  }
  void Advance(unsigned ms) {
    kiv::EventLoop::Instance().AdvanceClock(ms);
    kiv::EventLoop::Instance().ProcessMessages();
  }
};

}  // namespace kivtest
