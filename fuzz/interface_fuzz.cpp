// Arbitrary bytes as an interface file: loaded as the interface language, its texts looked
// up, the lists of interface languages built from the folder it lies in, and the check at
// start that drops an interface file without texts.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/app.h"
#include "app/sprache.h"
#include "platform/message_box.h"

namespace {

struct Setup {
  std::filesystem::path folder;
  Setup() {
    kiv::SetMessageBoxHandler([](const kiv::MessageBoxCall&) { return kiv::IDOK; });
    folder = std::filesystem::temp_directory_path() /
             ("kiv_interface_fuzz_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(folder / "interface");
    // A working language beside the fuzzed one.
    std::ofstream(folder / "interface" / "english.txt", std::ios::binary)
        << "welcome=Welcome\r\nerr_open=%s cannot be opened\r\n";
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup setup;
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::ofstream(setup.folder / "interface" / "fuzz.txt", std::ios::binary) << input;

  kiv::App app(setup.folder.string());
  app.headless = true;
  app.settings.interfaceLanguage = "fuzz";
  app.sprache = std::make_unique<kiv::TSprache>(app, "fuzz");
  kiv::TSprache& texts = *app.sprache;
  for (const std::string& key : texts.Keys()) texts.Translate(key);
  texts.Translate("#welcome");
  texts.Translate(input.substr(0, 64));
  std::string markup;
  texts.BuildInterfaceList(false, markup);
  texts.BuildInterfaceList(true, markup);
  kiv::DropBrokenInterface(app);
  return 0;
}
