// Arbitrary bytes as a translation table and as a topic file, then the lab's commands on the
// topics that came out: the list, every topic, several picks and the dictation values.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "lab/lab_file.h"
#include "lab/themen_liste.h"
#include "no_memory.h"

namespace {

class NullHost : public kiv::TLabHost {
 public:
  void SetVariable(const std::string&, const std::string& value) override { bytes_ += value.size(); }
  void SetCondition(const std::string&, bool) override {}
  void ShowPage(const std::string&) override {}
  std::string InterfaceText(const std::string& key) const override { return key; }
  void ReportOpenFailure(const std::string&) override {}

 private:
  std::size_t bytes_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  kiv::TTranslationList table = kiv::ParseTranslationTable(text);
  std::mt19937 random(static_cast<std::uint32_t>(size));
  auto topics = kiv::ParseTopicFile(text, table, random);
  if (!topics) return 0;
  int count = static_cast<int>(topics->size());
  kiv::TThemenListe lab(std::move(*topics), kiv::TLabSettings{count / 2, true, true, true},
                        "/nowhere/", std::make_unique<NullHost>(), 1, NoMemory());
  lab.Command("lablist");
  for (int i = 0; i < count && i < 120; ++i) {
    char command[16];
    std::snprintf(command, sizeof command, "thema%2d", i);
    lab.Command(command);
    lab.Command("labnext");
    lab.Command("lab#2+");
  }
  lab.Command("-diktat");
  lab.Command("labnext");
  return 0;
}
