// Arbitrary bytes through page loading, the scan, layout and painting: as a page text, as a
// compressed page file, as an exercise collection and as an include. The shown page is then
// worked: a drag between two points taken from the last bytes, and its choice and check-box
// links.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_page.h"
#include "page/named_rects.h"
#include "platform/event_loop.h"
#include "platform/inflate.h"
#include "platform/keys.h"
#include "tasks/typing_tags.h"

namespace {

struct Setup : FuzzPage {
  Setup() : FuzzPage("page_fuzz") {
    page.SetVariable("a", "<B>$[b]</B>");
    page.SetVariable("b", "$[a] x");
    page.SetVariable("c", "#key");
    page.SetCondition("on", true);
  }
  void Write(const char* name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
  }
};

// A drag from one point to another (the pointer may leave the page), then the first choice or
// check-box link of the page when the last byte asks for it.
void WorkPage(kiv::TXPage& page, const std::uint8_t* data, std::size_t size) {
  if (size < 6) return;
  const std::uint8_t* t = data + size - 5;
  const int x1 = t[0] * 4 - 100, y1 = t[1] * 3 - 100, x2 = t[2] * 4 - 100, y2 = t[3] * 3 - 100;
  page.MouseMove(0, x1, y1);
  page.MouseDown(kiv::MouseButton::Left, 0, x1, y1);
  page.MouseMove(kiv::ssLeft, (x1 + x2) / 2, (y1 + y2) / 2);
  page.MouseMove(kiv::ssLeft, x2, y2);
  page.MouseUp(kiv::MouseButton::Left, 0, x2, y2);
  if ((t[4] & 1) == 0 || !page.linkRects) return;
  const kiv::tNamed_rectangle_list& rects = *page.linkRects;
  for (int i = 0; i < rects.Count(); ++i) {
    const std::string name = rects.Name(rects[i].nameIndex);
    if (name.rfind("\xA7mchx", 0) == 0 || (name.size() > 1 && name[0] == '+')) {
      page.ExecuteLink(name.substr(0, name.find('@')), rects[i].rect);
      return;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup setup;
  kiv::TXPage& page = setup.page;
  std::string input(reinterpret_cast<const char*>(data), size);
  std::uint8_t mode = size > 0 ? data[0] % 4 : 0;

  switch (mode) {
    case 0: {  // a generated page
      std::string text = input;
      page.ShowPageStream(text);
      break;
    }
    case 1:  // a compressed page file that includes another file
      setup.Write("inc.html", input);
      setup.Write("p.htx", kiv::DeflateZlib(input + "<INCLUDE HREF=\"inc.html\">"));
      page.SetXFile("p.htx");
      break;
    case 2:  // an exercise collection
      page.exercisesLeft = -1;
      setup.Write("c.kiv", "KIV!" + input);
      page.SetXFile("c.kiv");
      break;
    case 3:  // damaged compressed data
      setup.Write("d.htx", input);
      page.SetXFile("d.htx");
      break;
  }
  WorkPage(page, data, size);
  // A link may have ended the program's loop ("END").
  kiv::EventLoop::Instance().ResetTerminated();
  return 0;
}
