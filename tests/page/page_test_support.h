// Shared helpers of the page tests: a page control without a display and a compact dump of
// runs.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "view/xpage.h"
#include "support/message_recorder.h"
#include "support/temp_folder.h"

namespace kivtest {

using MessageRecorder = kiv::test::MessageRecorder;
using TempDir = kiv::test::TempFolder;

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

// The laid-out runs of the page in view; none when no page is laid out.
inline const kiv::tFormatted_text_list& ShownRuns(const kiv::TPageDocument& page) {
  static const kiv::tFormatted_text_list none;
  return page.layoutRuns ? *page.layoutRuns : none;
}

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
