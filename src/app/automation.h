// Running the program without a person: the program's own switches (--help, --version,
// --headless, --script FILE), message boxes printed instead of shown, and scripts of
// pointer, key and page commands for end-to-end tests and benchmarks.
#pragma once

#include <iosfwd>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace kiv {

class TFX;

struct ProgramOptions {
  bool help = false;
  bool version = false;
  bool headless = false;
  std::string scriptFile;           // UTF-8 path as given
  std::vector<std::string> rest;    // the program's own switches (i=, window, ...)
  std::string error;                // a switch that cannot be used
};

ProgramOptions ParseProgramOptions(const std::vector<std::string>& args);
std::string UsageText();

enum class ScriptOp {
  Move, Click, RightClick, Drag, Key, Type, Wait, Shot, Show, Command, Print, Sound, Answer, Choose,
  Quit
};

struct ScriptLine {
  int lineNumber = 0;
  ScriptOp op = ScriptOp::Quit;
  std::vector<int> numbers;  // coordinates, milliseconds, key code
  std::string text;          // Windows-1252 text, file or page name, variable name
};

// Parses a whole script; false with a message "script line N: ..." on the first bad line.
bool ParseScript(const std::string& utf8Text, std::vector<ScriptLine>& out, std::string& error);

// The key code of a script key name (Return, F5, a, ...), or 0.
int ScriptKeyCode(const std::string& name);

// Prints every message box as one line on `err` and answers it: the pending answer of a
// script when there is one, else OK (Yes for questions).
class MessageBoxPrinter {
 public:
  explicit MessageBoxPrinter(std::ostream& err);
  ~MessageBoxPrinter();
  // The next box is drawn in the window and answered by the keys and clicks that follow.
  static constexpr int kAnswerByKeys = -1;
  void SetNextAnswer(int answer) { answers_.assign(1, answer); }
  // Answers taken in turn by the boxes to come (the start's, before a script runs).
  void AddAnswer(int answer) { answers_.push_back(answer); }

 private:
  std::ostream& err_;
  std::deque<int> answers_;
};

// The answers at the head of a script (not "keys": no script line runs during the start)
// are taken out of it for the boxes the start shows, such as the offer of a module.
std::vector<int> TakeStartAnswers(std::vector<ScriptLine>& lines);

// Runs script lines on the main window. Returns 0, or 2 when a line could not be carried
// out (reported on `err`). Each line is a message of the event queue, so a game loop running
// inside a command runs the lines after it; the end of the script or "quit" closes the window.
int RunScript(TFX& fx, const std::vector<ScriptLine>& lines, MessageBoxPrinter* boxes,
              std::ostream& out, std::ostream& err);

}  // namespace kiv
