// Arbitrary bytes as a script file (--script), parsed whole as the program does before it
// starts; a parsed line must carry the numbers its command needs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/automation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<kiv::ScriptLine> lines;
  std::string error;
  if (!kiv::ParseScript(text, lines, error)) return 0;
  for (const kiv::ScriptLine& line : lines) {
    std::size_t needed = 0;
    switch (line.op) {
      case kiv::ScriptOp::Move:
      case kiv::ScriptOp::Click:
      case kiv::ScriptOp::RightClick: needed = 2; break;
      case kiv::ScriptOp::Drag: needed = 4; break;
      case kiv::ScriptOp::Key:
      case kiv::ScriptOp::Wait: needed = 1; break;
      default: break;
    }
    if (line.numbers.size() < needed) std::abort();
  }
  return 0;
}
