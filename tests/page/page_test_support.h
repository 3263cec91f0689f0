// Shared helpers of the page tests: a page control without a display, a message-box
// recorder, temporary folders and a compact dump of the scanned runs.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "view/xpage.h"
#include "platform/message_box.h"

namespace kivtest {

struct MessageRecorder {
  std::vector<kiv::MessageBoxCall> calls;
  MessageRecorder() {
    kiv::SetMessageBoxHandler([this](const kiv::MessageBoxCall& c) {
      calls.push_back(c);
      return kiv::DefaultAnswer(c.flags);
    });
  }
  ~MessageRecorder() { kiv::SetMessageBoxHandler(nullptr); }
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const auto& c : calls) t.push_back(c.text);
    return t;
  }
};

class TempDir {
 public:
  TempDir() {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("kivpage_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
             std::to_string(reinterpret_cast<std::uintptr_t>(this)) + "_" +
             std::to_string(++counter));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string Folder() const { return path_.string() + "/"; }
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::filesystem::path p = path_ / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }

 private:
  std::filesystem::path path_;
};

// A page of 800 x 600 with its program folder set to a test folder.
struct PageFixture : ::testing::Test {
  MessageRecorder messages;
  TempDir dir;
  kiv::TXPage page;
  PageFixture() {
    page.SetBounds(0, 0, 800, 600);
    page.SetProgramFolder(dir.Folder());
    page.Randomize(1234);
  }
  // Clears the page and scans markup into it (no layout).
  void Scan(const std::string& markup) {
    page.ClearPage();
    std::string text = markup;
    kiv::TXPage::EnsurePageEnding(text);
    page.ScanText(text, true);
  }
};

// Runs as "word|_|<BR>|<P>|<BOX>|<CHK>|<IMG>", words as written.
inline std::string Dump(const kiv::tFormatted_text_list& runs) {
  std::string out;
  for (const auto& r : runs) {
    if (!out.empty()) out += '|';
    switch (r.kind) {
      case kiv::rkWord: out += r.text; break;
      case kiv::rkBlank: out += '_'; break;
      case kiv::rkLineBreak: out += "<BR>"; break;
      case kiv::rkParagraph: out += "<P>"; break;
      case kiv::rkBoxMarker: out += "<BOX>"; break;
      case kiv::rkCheckBox: out += "<CHK>"; break;
      case kiv::rkPicture: out += "<IMG>"; break;
    }
  }
  return out;
}

}  // namespace kivtest
