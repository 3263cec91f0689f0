// The commands of the games and the language lab. Games run long loops inside their
// command; clicks arriving meanwhile come back in here and only set flags of the game.
#include "app/app.h"
#include "app/command_args.h"
#include "app/command_dispatcher.h"
#include "app/data_folders.h"
#include "app/helpers.h"
#include "app/main_window.h"
#include "app/settings.h"
#include "app/sprache.h"
#include "games/hangman.h"
#include "games/object_games.h"
#include "games/objectbase.h"
#include "games/vegas.h"
#include "lab/themen_liste.h"
#include "learn/learner_session.h"
#include "view/xpage.h"
#include "platform/event_loop.h"
#include "platform/files.h"
#include "platform/form.h"

namespace kiv {

// ---- object-base games ----

bool TCommandDispatcher::Background(const std::string&) {
  if (TObjectGames* games = Games()) {
    games->NextTripColours();
    games->ShowTripPage();
  }
  return true;
}

bool TCommandDispatcher::Super(const std::string&) {
  if (TObjectGames* games = Games()) games->RunSuper();
  return true;
}

bool TCommandDispatcher::Senso(const std::string&) {
  TObjectGames* games = Games();
  if (!games) return true;
  Show("senso.htx");
  games->OpenHighScores("senso");
  games->StartSenso();
  return true;
}

bool TCommandDispatcher::SensoScore(const std::string&) {
  TObjectGames* games = Games();
  if (!games) return true;
  int score = games->SensoScore();
  page().SetVariable("sensoscore", std::to_string(score));
  games->EnterScore(score, app().settings.userName);
  games->SetSensoScore(0);
  return true;
}

void TCommandDispatcher::Back() {
  // The board would cover a game that runs on: the game's own stop comes first.
  if (vegas_) {
    vegas_->Stop();
    return;
  }
  if (hangman_ && hangman_->Running()) {
    hangman_->Stop();
    return;
  }
  TObjectGames* games = Games();
  if (!games) return;
  if (games->GameRunning()) {
    app().objectbase->Halt();
    return;
  }
  if (!games->HasSavedTrip()) return;
  games->RestoreTrip();
  games->ShowTripPage();
}

bool TCommandDispatcher::Halt(const std::string&) {
  if (app().objectbase) app().objectbase->Halt();
  return true;
}

bool TCommandDispatcher::SensoField(const std::string& command) {
  char field = CharAt(command, 2);
  if (field < '1' || field > '4') return true;
  if (TObjectGames* games = Games()) games->SensoClick(field - '0');
  return true;
}

bool TCommandDispatcher::Sound(const std::string& command) {
  std::optional<int> index = ParseDecimal(CharsFrom(command, 5));
  if (index && app().objectbase) app().objectbase->HearWord(*index);
  return true;
}

bool TCommandDispatcher::Obj(const std::string& command) {
  TObjectGames* games = Games();
  if (!games) return true;
  char slot = CharAt(command, 5);
  std::string id = CharsFrom(command, 6);
  if (slot >= '0' && slot <= '8') {
    games->TripMove(slot - '0', id);
    fx_.XPHintChange("");
  } else {
    games->TripAround(id);
  }
  return true;
}

bool TCommandDispatcher::Class(const std::string& command) {
  TObjectGames* games = Games();
  if (!games) return true;
  games->TripOfClass(CharsFrom(command, 7));
  EventLoop::Instance().ProcessMessages();
  return true;
}

bool TCommandDispatcher::Ram(const std::string&) {
  if (TObjectGames* games = Games()) {
    games->SetMemoryScore(0);
    games->OpenHighScores("ram");
    games->DealMemory();
    games->ShowMemoryPage();
  }
  return true;
}

bool TCommandDispatcher::RamScore(const std::string&) {
  if (TObjectGames* games = Games()) games->EnterScore(games->MemoryScore(), app().settings.userName);
  return true;
}

bool TCommandDispatcher::NewGame(const std::string&) {
  if (TObjectGames* games = Games()) {
    games->SetMemoryScore(0);
    games->DealMemory();
    games->ShowMemoryPage();
  }
  return true;
}

bool TCommandDispatcher::Mem(const std::string& command) {
  char column = CharAt(command, 5), row = CharAt(command, 7);
  bool wellFormed = column >= '0' && column <= '9' && CharAt(command, 6) == '/' && row >= '0' &&
                    row <= '9';
  if (!wellFormed) return true;
  if (TObjectGames* games = Games()) games->TurnCard(column - '0', row - '0');
  return true;
}

bool TCommandDispatcher::Memory(const std::string&) {
  if (TObjectGames* games = Games()) games->ShowMemoryPage();
  return true;
}

bool TCommandDispatcher::SuperSpeed(const std::string& command) {
  if (TObjectGames* games = Games()) games->SuperSpeedStep(CharAt(command, 7));
  return true;
}

bool TCommandDispatcher::SuperMode(const std::string& command) {
  if (TObjectGames* games = Games()) games->SuperModeStep(CharAt(command, 7));
  return true;
}

bool TCommandDispatcher::Gaps(const std::string&) {
  if (TObjectGames* games = Games()) games->StartGaps();
  return true;
}

bool TCommandDispatcher::Gap(const std::string& command) {
  // XPDrag stored the sound file of the word under the whole command's name.
  std::string fileName = page().GetVariable(command);
  if (!fileName.empty() && FileExists(fileName)) PlayFile(app(), fileName, "klang");
  return true;
}

// ---- Hangman ----

bool TCommandDispatcher::HangmanStart(const std::string&) {
  // A second "hangman" from inside the running loop would run the same game twice.
  TXObjectbase* base = app().objectbase;
  if (hangmanRunning_ || !base) return true;
  base->OpenHighScores("hm");
  if (!hangman_)
    hangman_ = std::make_unique<THangman>(app().settings.userName, *base, PageFolder(app()) + "free.htx");
  hangman_->SetPage(&page());
  if (Form* form = page().GetForm()) form->SetCursor(CursorKind::Default);
  page().EnableInput();
  if (page().CanFocus()) page().SetFocus();
  // The window may have closed while this command waited for its turn: its stop is past.
  if (EventLoop::Instance().Terminated()) return true;
  hangmanRunning_ = true;
  hangman_->stop = false;
  // Without a word to guess the learner was told why and stays where the game was asked for.
  bool played = hangman_->Run();
  hangmanRunning_ = false;
  if (freeHangmanAfterRun_) {
    freeHangmanAfterRun_ = false;
    hangman_.reset();
  }
  if (played) Show("freescore.htx");
  return true;
}

bool TCommandDispatcher::HangmanContinue(const std::string&) {
  if (hangman_) hangman_->Continue();
  return true;
}

bool TCommandDispatcher::HangmanFree(const std::string&) {
  if (!hangman_) return true;
  if (hangmanRunning_) {
    // Freed once its loop has returned; freeing it under the loop would pull the game away.
    hangman_->Stop();
    freeHangmanAfterRun_ = true;
    return true;
  }
  hangman_.reset();
  return true;
}

bool TCommandDispatcher::HangmanGiveUp(const std::string&) {
  if (hangman_) hangman_->GiveUp();
  return true;
}

bool TCommandDispatcher::HangmanStop(const std::string&) {
  if (hangman_) hangman_->Stop();
  return true;
}

bool TCommandDispatcher::HangmanGuess(const std::string& command) {
  char letter = CharAt(command, 3);
  if (hangman_ && letter != '\0') hangman_->Guess(static_cast<unsigned char>(letter));
  return true;
}

// ---- Vegas ----

bool TCommandDispatcher::VegasClick(const std::string&) {
  if (vegas_) vegas_->Click();
  return true;
}

bool TCommandDispatcher::VegasStop(const std::string&) {
  if (vegas_) vegas_->Stop();
  return true;
}

bool TCommandDispatcher::VegasStart(const std::string&) {
  // While a game runs, a further "vegas" would free it under its own loop.
  if (vegas_ || !app().objectbase) return true;
  // The window may have closed while this command waited for its turn: its abort is past.
  if (EventLoop::Instance().Terminated()) return true;
  vegas_ = std::make_unique<TVegas>(*app().objectbase, app().settings.vegasSpeed, app().settings.userName);
  vegas_->SetPage(&page());
  page().EnableInput();
  vegas_->Run();
  vegas_.reset();
  return true;
}

bool TCommandDispatcher::VegasSpeed(const std::string& command) {
  char sign = CharAt(command, 7);
  if (vegas_ && (sign == '+' || sign == '-')) vegas_->ChangeSpeed(sign == '+' ? 10 : -10);
  return true;
}

// ---- language lab ----

namespace {

// The lab fills the main page and shows its texts through the interface language.
class TLabPageHost : public TLabHost {
 public:
  TLabPageHost(App& app, TXPage& page, std::function<void(const std::string&)> show)
      : app_(app), page_(page), show_(std::move(show)) {}
  void SetVariable(const std::string& name, const std::string& value) override {
    page_.SetVariable(name, value);
  }
  void SetCondition(const std::string& name, bool on) override { page_.SetCondition(name, on); }
  void ShowPage(const std::string& fileName) override { show_(fileName); }
  std::string InterfaceText(const std::string& key) const override {
    return app_.sprache ? app_.sprache->Translate(key) : std::string();
  }
  void ReportOpenFailure(const std::string& fileName) override {
    ShowKeyMessage(app_, "#err_open", {fileName}, 0);
  }

 private:
  App& app_;
  TXPage& page_;
  std::function<void(const std::string&)> show_;
};

}  // namespace

bool TCommandDispatcher::Lab(const std::string&) {
  if (!labs_) {
    const Settings& s = app().settings;
    TLabFiles files{ModuleFilledFolders(s, "interface/"), s.learningLanguage, s.interfaceLanguage,
                    s.defaultLearningLanguage,
                    LanguageDataFolderOf(s, s.learningLanguage) + s.learningLanguage + "/lab/",
                    app().settingsPath};
    labs_ = TThemenListe::Open(
        files,
        std::make_unique<TLabPageHost>(app(), page(),
                                       [this](const std::string& file) { Show(file); }),
        static_cast<std::uint32_t>(app().random()), fx_.Learner());
  }
  if (labs_) labs_->Publish();
  return true;
}

bool TCommandDispatcher::ExitLab(const std::string&) {
  // After "delete all settings" the lab's progress is not written back either.
  if (labs_ && app().settings.settingsLoaded) labs_->Close(app().settingsPath);
  labs_.reset();
  return true;
}

bool TCommandDispatcher::LabCommand(const std::string& command) {
  if (!labs_ || !TThemenListe::IsLabCommand(command)) return true;
  return labs_->Command(command);
}

}  // namespace kiv
