// Arbitrary bytes as a module file, installed into a scratch program folder. Besides the
// sanitizers, the run stops when anything appears beside the program folder or a
// temporary file is left behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "app/module_install.h"

namespace {

namespace fs = std::filesystem;

struct NoProgress : kiv::ModuleProgress {
  void Progress(int) override {}
};

struct Scratch {
  fs::path root;
  Scratch() {
    root = fs::temp_directory_path() / ("kiv_module_fuzz_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "outside");
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Scratch scratch;
  const fs::path prog = scratch.root / "prog";
  fs::create_directories(prog / "obj");
  const fs::path module = scratch.root / "626fuzz.kiv";
  std::ofstream(module, std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                static_cast<std::streamsize>(size));
  NoProgress progress;
  kiv::InstallModuleFile(module.string(), {prog.string() + "/", prog.string() + "/obj/"}, progress);

  if (!fs::is_empty(scratch.root / "outside")) std::abort();
  for (const auto& e : fs::directory_iterator(scratch.root))
    if (e.path() != prog && e.path() != module && e.path().filename() != "outside") std::abort();
  for (const auto& e : fs::recursive_directory_iterator(prog))
    if (e.path().filename().string().find(".part-") != std::string::npos) std::abort();
  fs::remove_all(prog);
  return 0;
}
