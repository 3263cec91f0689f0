// Runs the command texts pages send, and answers the page's other requests to the main
// window. It holds the game and lab instances the commands create; everything else belongs
// to the main window and the parts behind it.
#pragma once

#include <memory>
#include <span>
#include <string>

namespace kiv {

struct App;
class TFX;
class TXPage;
class THangman;
class TVegas;
class TThemenListe;
class TReviewRound;
class TObjectGames;
struct CommandRule;

class TCommandDispatcher {
 public:
  explicit TCommandDispatcher(TFX& fx);
  ~TCommandDispatcher();
  TCommandDispatcher(const TCommandDispatcher&) = delete;
  TCommandDispatcher& operator=(const TCommandDispatcher&) = delete;

  // A text of commands separated by ",": each runs in turn; empty ones are skipped.
  void Execute(const std::string& text);
  // One command; false when the rest of its text must not run.
  bool RunOne(const std::string& command);

  THangman* Hangman() const { return hangman_.get(); }
  TVegas* Vegas() const { return vegas_.get(); }
  TThemenListe* Labs() const { return labs_.get(); }
  // The open review round, or nullptr.
  const TReviewRound* Review() const { return review_.get(); }
  // The object base's games (none before the main window made the object base).
  TObjectGames* Games() const;

  // Asks every loop running inside a command to return (the window is closing).
  void StopLoops();
  // Backspace: ends a running game as its own stop would; otherwise goes back to the trip
  // board saved before the last move, when there is one.
  void Back();

 private:
  friend std::span<const CommandRule> CommandRules();

  App& app();
  TXPage& page();
  void Show(const std::string& fileName);

  // Start, user and settings.
  bool Name(const std::string&);
  bool NoName(const std::string&);
  bool Retry(const std::string&);
  bool AutoLog(const std::string&);
  bool AutoLogOn(const std::string&);
  bool AutoLogOff(const std::string&);
  bool Languages(const std::string&);
  bool Lang(const std::string&);
  bool Intl(const std::string&);
  bool Interface(const std::string&);
  bool Startup(const std::string&);
  bool Unshort(const std::string&);
  bool Unregistry(const std::string&);
  bool End(const std::string&);

  // Object-base games.
  bool Background(const std::string&);
  bool Super(const std::string&);
  bool Senso(const std::string&);
  bool SensoScore(const std::string&);
  bool Halt(const std::string&);
  bool SensoField(const std::string&);
  bool Sound(const std::string&);
  bool Obj(const std::string&);
  bool Class(const std::string&);
  bool Ram(const std::string&);
  bool RamScore(const std::string&);
  bool NewGame(const std::string&);
  bool Mem(const std::string&);
  bool Memory(const std::string&);
  bool SuperSpeed(const std::string&);
  bool SuperMode(const std::string&);
  bool Gaps(const std::string&);
  bool Gap(const std::string&);

  // Hangman and Vegas.
  bool HangmanStart(const std::string&);
  bool HangmanContinue(const std::string&);
  bool HangmanFree(const std::string&);
  bool HangmanGiveUp(const std::string&);
  bool HangmanStop(const std::string&);
  bool HangmanGuess(const std::string&);
  bool VegasClick(const std::string&);
  bool VegasStop(const std::string&);
  bool VegasStart(const std::string&);
  bool VegasSpeed(const std::string&);

  // Language lab.
  bool Lab(const std::string&);
  bool ExitLab(const std::string&);
  // Every other lab command goes to the open lab; without one it does nothing.
  bool LabCommand(const std::string&);

  // Music.
  bool MusicVolume(const std::string&);
  bool MusicToggle(const std::string&);
  bool MusicFolder(const std::string&);
  bool MusicStop(const std::string&);

  // Voice recorder: "recorder" publishes the model to compare with.
  bool RecorderModel(const std::string&);

  // The learner's memory (command_learn.cpp): adaptive picks on and off.
  bool AdaptiveOn(const std::string&);
  bool AdaptiveOff(const std::string&);
  void SetAdaptive(bool on);
  // The review: "review" starts a round, "rev#N+" (right at the N-th attempt) and "rev-"
  // (given up) answer the word asked by typing, "revpick=ID" by choosing.
  bool ReviewStart(const std::string&);
  bool ReviewAnswer(const std::string&);
  void ShowReviewPage(std::string markup);
  void ShowReviewQuestion();
  // "memexport": the learner's memory as CSV into the documents folder, with a message
  // naming the file.
  bool ExportMemory(const std::string&);

  TFX& fx_;
  std::unique_ptr<THangman> hangman_;
  std::unique_ptr<TVegas> vegas_;
  std::unique_ptr<TThemenListe> labs_;
  std::unique_ptr<TReviewRound> review_;
  bool hangmanRunning_ = false;
  bool freeHangmanAfterRun_ = false;
};

}  // namespace kiv
