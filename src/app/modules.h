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

// Whether a file the learner picked can be installed as a module: its name begins with "626"
// and ends with ".kiv".
bool IsModuleFileName(const std::string& path);

// Asks about each module and installs the ones the user accepts, with the progress window
// over owner. Failures are reported with the interface texts.
void InstallModules(App& app, Control& owner, const std::vector<std::string>& modules);

// One module with its progress window; true on success, otherwise after the message (and,
// for an entry refused for safety, a line on standard error naming it).
bool InstallModule(App& app, Control& owner, const std::string& fileName);

}  // namespace kiv
