// Finding, offering and installing the modules that wait in the module folder.
#pragma once

#include <string>
#include <vector>

#include "app/module_install.h"

namespace kiv {

struct App;
struct Settings;
class Control;

// Where modules go: beside the program, or into the user's data folder when the program
// folder or its language data folder cannot be written (a system-wide installation).
ModuleTargets ChooseModuleTargets(const Settings& s);

// The module files of the module folder (or the source folder) whose language is not
// installed yet, as full paths. Names with "-" are renamed to "_" first.
std::vector<std::string> PendingModules(const Settings& s);

// Asks about each pending module and installs the ones the user accepts, with the progress
// window over owner. Failures are reported with the interface texts.
void InstallModules(App& app, Control& owner);

// One module with its progress window; true on success, otherwise after the message.
bool InstallModule(App& app, Control& owner, const std::string& fileName);

}  // namespace kiv
