// Arbitrary bytes through page loading and the scan (and layout, once it does work):
// as a page text, as a compressed page file, as an exercise collection and as an include.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/inflate.h"
#include "tasks/typing_tags.h"
#include "view/xpage.h"
#include "platform/message_box.h"
#include "tasks/drag_tags.h"

namespace {

struct Setup {
  std::filesystem::path folder;
  kiv::TXPage page;
  Setup() {
    kiv::RegisterDragTags();
    kiv::SetMessageBoxHandler([](const kiv::MessageBoxCall&) { return kiv::IDOK; });
    // Answer fields, entry fields and buttons are built like in the program.
    kiv::RegisterTypingTags();
    folder = std::filesystem::temp_directory_path() /
             ("kiv_page_fuzz_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(folder);
    page.SetBounds(0, 0, 800, 600);
    page.SetProgramFolder(folder.string() + "/");
    page.SetXPath(folder.string());
    page.SetVariable("a", "<B>$[b]</B>");
    page.SetVariable("b", "$[a] x");
    page.SetVariable("c", "#key");
    page.SetCondition("on", true);
  }
  void Write(const char* name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
  }
};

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
  return 0;
}
