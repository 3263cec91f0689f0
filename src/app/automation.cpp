/*
 * Turns command-line switches into options and script text into checked lines, then plays those
 * lines on the main window as injected pointer, key and page events. ParseScript rejects a line
 * with missing numbers, so RunLine can index them without testing. The runner keeps at most one
 * "next line" message on its way: a line posts it when it is ready for its successor, which may be
 * before it enters a game loop. Message boxes go through a handler that prints them and takes its
 * answers from a queue, which script lines can fill.
 */
#include "app/automation.h"

#include <algorithm>
#include <charconv>
#include <iostream>
#include <sstream>

#include "app/main_window.h"
#include "sound/xplayer.h"
#include "view/file_chooser.h"
#include "view/xpage.h"
#include "platform/encoding.h"
#include "platform/event_loop.h"
#include "platform/image_io.h"
#include "platform/keys.h"
#include "platform/message_box.h"
#include "platform/message_box_view.h"
#include "platform/system.h"
#include "platform/control.h"

namespace kiv {

namespace {

constexpr int kMaxWaitMs = 10 * 60 * 1000;

// The whole text must be the number: "12x" fails because parsing stops before the end, and "+5"
// fails because from_chars takes no plus sign. A value too large for int fails too.
bool ParseInt(std::string_view s, int& value) {
  if (s.empty()) return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), value);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

std::vector<std::string> Words(std::string_view s) {
  std::vector<std::string> out;
  std::istringstream in{std::string(s)};
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

std::string LineBreaksAsBars(std::string text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      // A CR LF pair counts as one break, so "a\r\nb" becomes "a|b", while two separate line feeds
      // give two bars. This keeps a box on one output line.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += '|';
    } else {
      out += c;
    }
  }
  return out;
}

// The key code a typed character also produces, as a keyboard would send it.
int KeyOfChar(char c) {
  char u = ToUpper1252(c);
  // Key codes of letters and digits equal their capital ASCII values, so 'a' gives 65. Other
  // characters give 0, and the caller then sends the text without key events.
  if ((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == ' ') return u;
  return 0;
}

}  // namespace

ProgramOptions ParseProgramOptions(const std::vector<std::string>& args) {
  // The scan goes on after a bad switch, so with several of them the last one is reported. Words
  // that do not start with "--", apart from -h, are kept in their order in rest.
  ProgramOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--script") {
      if (i + 1 >= args.size()) {
        o.error = "--script needs a file";
      } else {
        // Steps over the file name as well; otherwise the next round would treat it as a switch or
        // put it into rest.
        o.scriptFile = args[++i];
      }
    } else if (a.rfind("--script=", 0) == 0) {
      o.scriptFile = a.substr(9);
    } else if (a.rfind("--", 0) == 0) {
      o.error = "unknown option " + a;
    } else {
      o.rest.push_back(a);
    }
  }
  return o;
}

std::string UsageText() {
  return "Usage: kiv626 [--headless] [--script FILE] [i=LANGUAGE] [l=LANGUAGE] [n=NAME]\n"
         "              [window] [nosex] [qpe] [register]\n"
         "\n"
         "  --help          print this text and exit\n"
         "  --version       print the version and exit\n"
         "  --headless      run without a display; message boxes go to standard error\n"
         "  --script FILE   run the commands of FILE once the start page is shown\n"
         "  i=LANGUAGE      interface language (a file of the interface folder)\n"
         "  l=LANGUAGE      language to learn\n"
         "  n=NAME          user name\n"
         "  window          framed window instead of full screen (F5 switches)\n"
         "  nosex, qpe, register   content filter, partner edition, offer shortcuts\n";
}

int ScriptKeyCode(const std::string& name) {
  static const std::pair<const char*, int> kNames[] = {
      {"return", VK_RETURN}, {"enter", VK_RETURN}, {"escape", VK_ESCAPE}, {"esc", VK_ESCAPE},
      {"backspace", VK_BACK}, {"tab", VK_TAB},     {"up", VK_UP},         {"down", VK_DOWN},
      {"left", VK_LEFT},     {"right", VK_RIGHT},  {"space", VK_SPACE},   {"delete", VK_DELETE},
      {"home", VK_HOME},     {"end", VK_END},      {"pageup", VK_PRIOR},  {"pagedown", VK_NEXT},
      {"menu", 93}};
  std::string lower = LowerCase(name);
  for (const auto& [n, code] : kNames)
    if (lower == n) return code;
  int f = 0;
  // "f5" gives VK_F1 + 4 and "f13" is refused. A lone "f" has no number to parse and falls through
  // to the single-character test, where it means the letter key.
  if (lower.size() >= 2 && lower[0] == 'f' && ParseInt(lower.substr(1), f) && f >= 1 && f <= 12)
    return VK_F1 + f - 1;
  if (name.size() == 1) {
    char c = ToUpper1252(name[0]);
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
  }
  return 0;
}

// Lines are appended to out as they are accepted, so after a failure out still holds those before
// the bad one. Blank lines and # lines yield nothing but are counted, which keeps the reported
// numbers in step with the file.
bool ParseScript(const std::string& utf8Text, std::vector<ScriptLine>& out, std::string& error) {
  std::istringstream in(utf8Text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    // getline cuts at the line feed only, so a file with CR LF endings leaves a CR behind; "type"
    // reads from raw and would otherwise type it.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    std::size_t space = line.find_first_of(" \t");
    std::string verb = LowerCase(line.substr(0, space));
    std::string rest = space == std::string::npos ? std::string() : Trim(line.substr(space + 1));
    std::vector<std::string> words = Words(rest);
    ScriptLine s;
    s.lineNumber = number;
    auto fail = [&](const std::string& why) {
      error = "script line " + std::to_string(number) + ": " + why + ": " + raw;
      return false;
    };
    // Wants exactly this many words: "click 10" and "click 10 20 30" both fail. Numbers are stored
    // as they are read, which does no harm on failure because the line is then dropped.
    auto numbers = [&](std::size_t count) {
      if (words.size() != count) return false;
      for (const std::string& w : words) {
        int v = 0;
        if (!ParseInt(w, v)) return false;
        s.numbers.push_back(v);
      }
      return true;
    };
    // Reads rest at the time of the call, so "type" can first replace the trimmed argument with
    // the untrimmed one.
    auto text = [&]() {
      bool lossless = true;
      s.text = Utf8ToCp1252(rest, &lossless);
      return lossless;
    };
    if (verb == "move" || verb == "click" || verb == "rclick") {
      s.op = verb == "move" ? ScriptOp::Move : verb == "click" ? ScriptOp::Click : ScriptOp::RightClick;
      if (!numbers(2)) return fail("expected X Y");
    } else if (verb == "drag") {
      s.op = ScriptOp::Drag;
      if (!numbers(4)) return fail("expected X1 Y1 X2 Y2");
    } else if (verb == "key") {
      s.op = ScriptOp::Key;
      // "shift+NAME": the key with Shift held.
      std::string name = words.size() == 1 ? words[0] : std::string();
      // A bare "shift+" is not treated as shifted; it goes to ScriptKeyCode whole and is refused
      // there as an unknown key.
      const bool shifted = LowerCase(name).starts_with("shift+") && name.size() > 6;
      if (shifted) name = name.substr(6);
      int code = name.empty() ? 0 : ScriptKeyCode(name);
      if (code == 0) return fail("unknown key");
      s.numbers.push_back(code);
      s.numbers.push_back(shifted ? ssShift : 0);
      // Text is kept only for a single unshifted character, so "key a" presses the key and also
      // types it, while "key return" and "key shift+a" send key events alone.
      s.text = !shifted && name.size() == 1 ? name : std::string();
    } else if (verb == "type") {
      s.op = ScriptOp::Type;
      // The text is everything after "type " as written, blanks included.
      rest = space == std::string::npos ? std::string() : raw.substr(raw.find_first_not_of(" \t") + 4 + 1);
      if (!text()) return fail("text has characters outside Windows-1252");
    } else if (verb == "wait") {
      s.op = ScriptOp::Wait;
      // The count is tested first, because numbers[0] exists only once numbers(1) has succeeded.
      if (!numbers(1) || s.numbers[0] < 0 || s.numbers[0] > kMaxWaitMs)
        return fail("expected milliseconds (0 to 600000)");
    } else if (verb == "shot") {
      s.op = ScriptOp::Shot;
      if (rest.empty()) return fail("expected a file name");
      s.text = rest;  // stays UTF-8: it goes to the OS as it is
    } else if (verb == "show" || verb == "command" || verb == "print") {
      s.op = verb == "show" ? ScriptOp::Show : verb == "command" ? ScriptOp::Command : ScriptOp::Print;
      if (rest.empty()) return fail("expected an argument");
      if (!text()) return fail("text has characters outside Windows-1252");
    } else if (verb == "sound") {
      s.op = ScriptOp::Sound;
      if (!words.empty()) return fail("sound takes no argument");
    } else if (verb == "answer") {
      s.op = ScriptOp::Answer;
      std::string a = words.size() == 1 ? LowerCase(words[0]) : std::string();
      int answer = a == "yes" ? IDYES : a == "no" ? IDNO : a == "ok" ? IDOK : a == "cancel" ? IDCANCEL
                   : a == "keys" ? MessageBoxPrinter::kAnswerByKeys : 0;
      // 0 can stand for an unknown word because the marker for "keys" is -1 and the real button
      // codes are not zero.
      if (answer == 0) return fail("expected yes, no, ok, cancel or keys");
      s.numbers.push_back(answer);
    } else if (verb == "choose") {
      s.op = ScriptOp::Choose;
      if (rest.empty()) return fail("expected a file name");
      if (!text()) return fail("text has characters outside Windows-1252");
    } else if (verb == "quit") {
      s.op = ScriptOp::Quit;
      if (!words.empty()) return fail("quit takes no argument");
    } else {
      return fail("unknown command");
    }
    out.push_back(std::move(s));
  }
  return true;
}

MessageBoxPrinter::MessageBoxPrinter(std::ostream& err) : err_(err) {
  SetMessageBoxHandler([this](const MessageBoxCall& call) {
    // Each box uses up one answer from the front of the queue; 0 means none was waiting, and the
    // default for the box's flags is used.
    const int pending = answers_.empty() ? 0 : answers_.front();
    if (!answers_.empty()) answers_.pop_front();
    const bool byKeys = pending == kAnswerByKeys;
    int answer = pending ? pending : DefaultAnswer(call.flags);
    char flags[16];
    std::snprintf(flags, sizeof flags, "0x%02X", call.flags);
    err_ << "message box: [" << Cp1252ToUtf8(call.caption) << "] flags=" << flags << " "
         << Cp1252ToUtf8(LineBreaksAsBars(call.text));
    if (byKeys) {
      // Shown in the window; the script's next lines answer it.
      err_ << " -> shown" << std::endl;
      // If the box cannot be shown in the window, the default answer takes over, so the -1 marker
      // is not handed back as a button.
      if (!ShowBoxInWindow(call, answer)) answer = DefaultAnswer(call.flags);
      err_ << "message box answered: " << answer << std::endl;
      return answer;
    }
    err_ << " -> " << answer << std::endl;
    return answer;
  });
}

// The handler holds a pointer to this object, so it must be removed before the object goes away.
MessageBoxPrinter::~MessageBoxPrinter() { SetMessageBoxHandler(nullptr); }

// Stops at the first line of another kind. For "answer yes", "answer no", "click 5 5" it returns
// IDYES and IDNO and leaves only the click; a later answer stays in the script and is set when its
// line runs.
std::vector<int> TakeStartAnswers(std::vector<ScriptLine>& lines) {
  std::vector<int> answers;
  std::size_t head = 0;
  while (head < lines.size() && lines[head].op == ScriptOp::Answer &&
         lines[head].numbers[0] != MessageBoxPrinter::kAnswerByKeys)
    answers.push_back(lines[head++].numbers[0]);
  lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(head));
  return answers;
}

namespace {

constexpr int kMsgNextLine = 1;
// A line that is still running this long is a game loop: the lines after it run inside it.
// Before that, the ProcessMessages of an ordinary command or page load must not run them.
constexpr int kSettleMs = 500;

// Runs one script line per posted message. A line that starts a game loop inside a command
// does not hold the script up: the loop's ProcessMessages delivers the next line, so the
// script can click, wait and quit while the game runs.
class ScriptRunner : public Control {
 public:
  ScriptRunner(TFX& fx, const std::vector<ScriptLine>& lines, MessageBoxPrinter* boxes,
               std::ostream& out, std::ostream& err)
      : fx_(fx), lines_(lines), boxes_(boxes), out_(out), err_(err) {
    // Both timers start switched off and switch themselves off when they fire, so each start posts
    // one message.
    waitTimer_.SetEnabled(false);
    waitTimer_.OnTimer = [this] {
      waitTimer_.SetEnabled(false);
      PostMessage(kMsgNextLine, 0);
    };
    settleTimer_.SetEnabled(false);
    settleTimer_.OnTimer = [this] {
      settleTimer_.SetEnabled(false);
      // Cleared before posting; if it stayed set, the end of the running line would post the
      // next-line message a second time.
      deferred_ = false;
      PostMessage(kMsgNextLine, 0);
    };
  }

  void Start() { PostMessage(kMsgNextLine, 0); }
  bool Done() const { return done_; }
  int ExitCode() const { return exitCode_; }

  void HandleMessage(int number, std::intptr_t) override {
    if (number != kMsgNextLine || done_) return;
    if (EventLoop::Instance().Terminated()) {
      done_ = true;
      return;
    }
    EventLoop& loop = EventLoop::Instance();
    const std::uint32_t ran = loop.Now() - lineStart_;
    // A depth above 0 means the message arrived from inside a running line. If that line has run
    // 120 ms, the timer is set to the remaining 380 ms and the message comes back then. By that
    // time the line has either ended or counts as a game loop.
    if (depth_ > 0 && ran < static_cast<std::uint32_t>(kSettleMs)) {
      deferred_ = true;
      settleTimer_.SetInterval(kSettleMs - static_cast<int>(ran));
      settleTimer_.SetEnabled(true);
      return;
    }
    // Tested after the settling check, so the end of the script does not close the window on a
    // last line that is still doing ordinary work.
    if (next_ >= lines_.size()) {
      Finish(0);
      return;
    }
    const std::uint32_t outerStart = lineStart_;
    ++depth_;
    lineStart_ = loop.Now();
    // The index moves on before the line runs, because a game loop inside RunLine can call
    // HandleMessage again, and that call must take the following line.
    RunLine(lines_[next_++]);
    --depth_;
    // Gives the outer line its own start time back, so the next message is measured against the
    // line that is still running and not against the one that just ended.
    lineStart_ = outerStart;
    if (depth_ == 0 && deferred_) {
      // The line ended before it became a loop: the next one goes on at once.
      deferred_ = false;
      settleTimer_.SetEnabled(false);
      PostMessage(kMsgNextLine, 0);
    }
  }

 private:
  // The end of the script closes the window, as a person would; that also ends every game
  // loop that is still running below this line.
  void Finish(int code) {
    // Set before the window closes, so a next-line message delivered during closing is ignored.
    done_ = true;
    exitCode_ = code;
    if (!EventLoop::Instance().Terminated()) fx_.Close();
  }

  void RunLine(const ScriptLine& s);

  TFX& fx_;
  const std::vector<ScriptLine>& lines_;
  MessageBoxPrinter* boxes_;
  std::ostream& out_;
  std::ostream& err_;
  Timer waitTimer_;
  Timer settleTimer_;
  int depth_ = 0;                // lines running below this one
  std::uint32_t lineStart_ = 0;  // when the innermost running line began
  bool deferred_ = false;        // a next line waits for the running one
  std::size_t next_ = 0;
  bool done_ = false;
  int exitCode_ = 0;
};

void ScriptRunner::RunLine(const ScriptLine& s) {
  EventLoop& loop = EventLoop::Instance();
  TXPage& xp = fx_.XP();
  // Script coordinates are relative to the page, while the injected events take form coordinates.
  auto at = [&](int x, int y) { return xp.ClientToForm({x, y}); };
  // Posted before the step that may enter a game loop, so the loop runs the next line.
  auto goOn = [this] { PostMessage(kMsgNextLine, 0); };
  const std::vector<int>& n = s.numbers;
  switch (s.op) {
    case ScriptOp::Move: {
      Point p = at(n[0], n[1]);
      goOn();
      fx_.InjectMouseMove(p.x, p.y);
      break;
    }
    case ScriptOp::Click:
    case ScriptOp::RightClick: {
      MouseButton b = s.op == ScriptOp::Click ? MouseButton::Left : MouseButton::Right;
      Point p = at(n[0], n[1]);
      fx_.InjectMouseMove(p.x, p.y);
      fx_.InjectMouseDown(b, p.x, p.y);
      // Handles what the press has queued before the button is released. The next line is not
      // posted yet, so it cannot slip in between press and release.
      loop.ProcessMessages();
      goOn();
      fx_.InjectMouseUp(b, p.x, p.y);
      break;
    }
    case ScriptOp::Drag: {
      Point a = at(n[0], n[1]);
      Point b = at(n[2], n[3]);
      fx_.InjectMouseMove(a.x, a.y);
      fx_.InjectMouseDown(MouseButton::Left, a.x, a.y);
      constexpr int kSteps = 8;
      for (int i = 1; i <= kSteps; ++i) {
        loop.ProcessMessages();
        // Multiplying before dividing makes the last step land exactly on the target: from 10 to
        // 90 the pointer visits 20, 30 and so on up to 90, and from 0 to 5 it still ends at 5.
        fx_.InjectMouseMove(a.x + (b.x - a.x) * i / kSteps, a.y + (b.y - a.y) * i / kSteps, ssLeft);
      }
      goOn();
      fx_.InjectMouseUp(MouseButton::Left, b.x, b.y);
      break;
    }
    case ScriptOp::Key: {
      int key = n[0];
      goOn();
      fx_.InjectKeyDown(key, n[1]);
      // Lower case because no Shift is held: "key A" types "a".
      if (!s.text.empty()) fx_.InjectText(LowerCase(s.text));
      fx_.InjectKeyUp(key);
      break;
    }
    case ScriptOp::Type:
      for (std::size_t i = 0; i < s.text.size(); ++i) {
        char c = s.text[i];
        int key = KeyOfChar(c);
        // Posted only ahead of the last character; any earlier, and the ProcessMessages between
        // characters would run the next line in the middle of the text.
        if (i + 1 == s.text.size()) goOn();
        if (key) fx_.InjectKeyDown(key, (c >= 'A' && c <= 'Z') ? ssShift : 0);
        fx_.InjectText(std::string(1, c));
        if (key) fx_.InjectKeyUp(key);
        if (i + 1 < s.text.size()) loop.ProcessMessages();
      }
      if (s.text.empty()) goOn();
      break;
    case ScriptOp::Wait:
      if (n[0] == 0) {
        goOn();
      } else {
        waitTimer_.SetInterval(n[0]);
        // The line ends here while the timer runs, so the event loop, or a game loop around it,
        // keeps working during the wait.
        waitTimer_.SetEnabled(true);
      }
      break;
    case ScriptOp::Shot: {
      // Draws first, so the saved frame shows the effect of the lines before it.
      fx_.Repaint();
      std::string path = Utf8ToCp1252(s.text);
      if (!SavePng(fx_.Frame(), path)) {
        err_ << "script line " << s.lineNumber << ": cannot write " << s.text << std::endl;
        // Leaves without posting the next line: a failed line ends the script with code 2.
        Finish(2);
        return;
      }
      goOn();
      break;
    }
    case ScriptOp::Show:
      // Showing a page runs no game loop: the next line waits for the whole page.
      fx_.ShowPage(s.text);
      goOn();
      break;
    case ScriptOp::Command:
      goOn();
      if (xp.OnCommand) xp.OnCommand(s.text);
      break;
    case ScriptOp::Print:
      out_ << Cp1252ToUtf8(xp.GetVariable(s.text)) << std::endl;
      goOn();
      break;
    case ScriptOp::Sound:
      // The sound device may be a dummy: what counts is which file was started.
      out_ << Cp1252ToUtf8(fx_.Player().fileName) << (fx_.Player().Playing() ? " playing" : " stopped")
           << std::endl;
      goOn();
      break;
    case ScriptOp::Answer:
      // Replaces whatever is still queued, so of two answer lines with no box between them only
      // the second counts. Without a printer the line has no effect.
      if (boxes_) boxes_->SetNextAnswer(n[0]);
      goOn();
      break;
    case ScriptOp::Choose: {
      // The open file chooser takes the file; nothing open, or a file it does not list, is a
      // fault of the script.
      TFileChooser* chooser = fx_.Chooser();
      // The null test comes first, and the message below uses it again to tell a closed chooser
      // from a file that is not listed.
      if (!chooser || !chooser->Choose(s.text)) {
        err_ << "script line " << s.lineNumber << ": "
             << (chooser ? "the file chooser does not list " + Cp1252ToUtf8(s.text)
                         : std::string("no file chooser is open"))
             << std::endl;
        Finish(2);
        return;
      }
      goOn();
      break;
    }
    case ScriptOp::Quit:
      Finish(0);
      break;
  }
}

}  // namespace

int RunScript(TFX& fx, const std::vector<ScriptLine>& lines, MessageBoxPrinter* boxes,
              std::ostream& out, std::ostream& err) {
  EventLoop& loop = EventLoop::Instance();
  ScriptRunner runner(fx, lines, boxes, out, err);
  runner.Start();
  // Also stops when the program ends by itself, for instance when a script click closes it; the
  // exit code is then still 0 unless a line had failed.
  while (!runner.Done() && !loop.Terminated()) {
    loop.ProcessMessages();
    // A short sleep keeps the loop from using a whole processor while a wait line runs; it is
    // skipped once the script is done.
    if (!runner.Done()) SleepMs(1);
  }
  return runner.ExitCode();
}

}  // namespace kiv
