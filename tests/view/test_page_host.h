// The page's host in the tests: records what the page asks of its surroundings and answers
// as the test says. Message boxes go on to the platform's recorder (MessageRecorder).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio_capture.h"
#include "platform/message_box.h"
#include "view/page_host.h"

namespace kivtest {

struct TestPageHost : kiv::TPageHost {
  std::vector<std::string> opened;   // documents and web addresses
  bool shellWorks = true;
  std::vector<std::string> sounds;   // "wait:" or "play:" and the path
  std::vector<std::string> choices;  // folder and extensions of each file choice
  std::string chosenFile;            // the answer to ChooseFile
  // The recorder of a RECORDER tag; tests that record put a fake device behind it.
  std::function<std::unique_ptr<kiv::TXRecorder>()> recorders = [] {
    return std::make_unique<kiv::TXRecorder>(kiv::MakeSdlCaptureDevice(), std::make_unique<kiv::TVoiceOutput>());
  };

  bool OpenDocument(const std::string& target) override {
    opened.push_back(target);
    return shellWorks;
  }
  int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override {
    return kiv::ShowMessageBox(text, caption, flags);
  }
  bool PlaySound(const std::string& path, bool wait) override {
    sounds.push_back((wait ? "wait:" : "play:") + path);
    return true;
  }
  std::string ChooseFile(const kiv::TFileChoice& choice) override {
    choices.push_back(choice.folder + "|" + choice.extensions);
    return chosenFile;
  }
  std::unique_ptr<kiv::TXRecorder> MakeRecorder() override { return recorders(); }
};

}  // namespace kivtest
