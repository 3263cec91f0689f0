// Program start: switches, settings, interface texts, screen checks, the main window and
// its message loop.
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/automation.h"
#include "app/helpers.h"
#include "app/main_window.h"
#include "app/settings.h"
#include "app/sprache.h"
#include "platform/canvas.h"
#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/event_loop.h"
#include "platform/message_box.h"
#include "platform/message_box_view.h"
#include "platform/system.h"
#include "tasks/typing_tags.h"

namespace {

constexpr const char* kScreenTooSmallText =
    "Your screen is too small. kiv626 needs at least 800 x 600 pixels.";
constexpr const char* kTooFewColoursText =
    "Your screen shows too few colours. kiv626 needs more than 256 colours.";

// Binary mode keeps the line ends as they are in the file. When the file cannot be opened, text is
// left alone; an empty file counts as read.
bool ReadTextFile(const std::string& utf8Path, std::string& text) {
  std::ifstream in(utf8Path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

// Returns the exit code: 2 for bad switches or a script that cannot be read or parsed, 1 for no
// display or an unfit screen, 0 after help, version or a normal window, otherwise what RunScript
// gives. Switches and script are checked first, so their errors are told even without a display.
int Run(const std::vector<std::string>& args) {
  using namespace kiv;
  RegisterTypingTags();
  ProgramOptions options = ParseProgramOptions(args);
  if (!options.error.empty()) {
    std::cerr << "kiv626: " << options.error << "\n" << UsageText();
    return 2;
  }
  if (options.help) {
    std::cout << UsageText();
    return 0;
  }
  if (options.version) {
    std::cout << "kiv626 " << VersionString() << " (" << VersionString4() << ")\n";
    return 0;
  }

  std::vector<ScriptLine> script;
  bool scripted = !options.scriptFile.empty();
  if (scripted) {
    std::string text, error;
    if (!ReadTextFile(options.scriptFile, text)) {
      std::cerr << "kiv626: cannot read script " << options.scriptFile << "\n";
      return 2;
    }
    if (!ParseScript(text, script, error)) {
      std::cerr << error << "\n";
      return 2;
    }
  }

  if (!InitVideo(options.headless)) {
    std::cerr << "kiv626: no display available (use --headless to run without one)\n";
    return 1;
  }
  std::unique_ptr<MessageBoxPrinter> boxes;
  // Made before the first box below can show. It is declared outside the window's block because
  // RunScript needs it as well.
  if (options.headless || scripted) boxes = std::make_unique<MessageBoxPrinter>(std::cerr);
  if (boxes)
    for (int answer : TakeStartAnswers(script)) boxes->AddAnswer(answer);

  App app;
  app.headless = options.headless;
  app.settings.windowMode = false;
  // Names typed in a UTF-8 terminal become the program's code page here, at the edge.
  for (std::string& arg : options.rest) arg = ArgumentToCp1252(arg);
  ReadCommandLine(app, options.rest);
  ReadSettings(app);
  app.SeedRandom();
  // Chosen after ReadSettings, so that nothing read there overrides it, and before the box style
  // that takes it over.
  app.settings.interfaceFont = IsFontInstalled("Verdana") ? "Verdana" : "Arial";
  // Boxes in the window speak in the pages' font.
  MessageBoxStyle boxStyle;
  boxStyle.fontName = app.settings.interfaceFont;
  SetMessageBoxStyle(boxStyle);
  app.sprache = std::make_unique<TSprache>(app, app.settings.interfaceLanguage);
  DropBrokenInterface(app);
  for (const std::string& problem : StartProblems(app)) app.notes.push_back(problem);
  // Notes are held in the program's code page, while the terminal gets UTF-8.
  for (const std::string& note : app.notes) std::cerr << "kiv626: " << Cp1252ToUtf8(note) << "\n";

  ScreenInfo screen = app.Screen();
  // 8 bits give 2^8 = 256 colours, which is already too few; 16 bits pass. When both colours and
  // size fall short, only the colours are reported.
  const bool tooFewColours = screen.bitsPerPixel <= 8;
  if (tooFewColours || screen.width < kPageWidth || screen.height < kPageHeight) {
    if (app.settings.interfaceLanguage.empty()) {
      // No language chosen yet: nothing to say it in but English, and the end must not be
      // silent.
      ShowMessageBox(tooFewColours ? kTooFewColoursText : kScreenTooSmallText, "*kiv626",
                     MB_ICONERROR);
    } else {
      ShowKeyMessage(app, tooFewColours ? "#err_col" : "#err_res", {}, MB_ICONERROR);
    }
    return 1;
  }
  // A missing data folder is only reported; the start goes on.
  if (!DirectoryExists(app.settings.languageDataFolder))
    ShowKeyMessage(app, "#err_open", {app.settings.languageDataFolder}, 0);

  int exitCode = 0;
  {
    // The window is built on app, which must outlive it; the block ends the window before the exit
    // code is returned.
    TFX fx(app);
    fx.Show();
    fx.Repaint();
    EventLoop& loop = EventLoop::Instance();
    if (scripted) {
      // Only a script changes the exit code; after a plain loop.Run it stays 0.
      exitCode = RunScript(fx, script, boxes.get(), std::cout, std::cerr);
      // The end of the script closes the window, as a person would.
      if (!loop.Terminated()) fx.Close();
    } else {
      loop.Run();
    }
  }
  return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  // The first argument is the program's own name and is left out.
  std::vector<std::string> args(argv + 1, argv + argc);
  return Run(args);
}
