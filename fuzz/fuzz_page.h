// A page control set up as the program has it, in a scratch folder of its own: answer fields,
// entry fields, buttons and drag blocks built, message boxes answered, the loop's clock frozen
// (feedback animations take no real time), a solved page never reacting.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/event_loop.h"
#include "platform/message_box.h"
#include "tasks/drag_tags.h"
#include "tasks/typing_tags.h"
#include "view/xpage.h"

struct FuzzPage {
  std::filesystem::path folder;
  kiv::TXPage page;
  explicit FuzzPage(const std::string& name) {
    kiv::RegisterDragTags();
    kiv::RegisterTypingTags();
    kiv::SetMessageBoxHandler([](const kiv::MessageBoxCall&) { return kiv::IDOK; });
    folder = std::filesystem::temp_directory_path() /
             ("kiv_" + name + "_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(folder);
    page.SetBounds(0, 0, 800, 600);
    page.SetProgramFolder(folder.string() + "/");
    page.SetXPath(folder.string());
    kiv::EventLoop::Instance().UseManualClock(true);
    page.OnSolved = [](bool& doReact) { doReact = false; };
  }
};
