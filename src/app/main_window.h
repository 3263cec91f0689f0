// The main window: one form holding the page control that shows every page, the keys the
// window handles itself, full screen and window mode, and the choice of the start page.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/audio.h"
#include "platform/form.h"
#include "platform/system.h"
#include "view/page_host.h"

namespace kiv {

struct App;
class TXPage;
class TXObjectbase;
class TAppGameServices;
class TMusic;
class TXPlayer;
class TCommandDispatcher;
class TFileChooser;
class TLearnClock;
class TLearnerSession;

// Posted by the music's player when a track changes state.
constexpr int kMsgMusicEvent = 0x042C;
// Posted to itself at creation: the learner's memory opens after the first frame.
constexpr int kMsgOpenLearnerMemory = 0x0500;
// Posted from whichever thread found that no sound device can be opened.
constexpr int kMsgNoSoundDevice = 0x042E;

inline constexpr int kPageWidth = 800;
inline constexpr int kPageHeight = 600;

// The window is the page's host: it opens documents, shows message boxes, plays sounds
// apart from the page's player and lets the learner choose files.
class TFX : public Form, public TPageHost {
 public:
  // Creates the window and runs FormCreate (which shows the start page).
  explicit TFX(App& app);
  ~TFX() override;  // FormDestroy

  TXPage& XP() { return *xp_; }
  App& GetApp() { return app_; }
  TXObjectbase& Objectbase() { return *objectbase_; }
  TMusic* Music() { return music_.get(); }
  TXPlayer& Player() { return *player_; }
  TCommandDispatcher& Dispatcher() { return *dispatcher_; }
  TLearnerSession& Learner() { return *learner_; }
  // Opens the memory of the current learner and learning language when it is not open.
  void OpenLearnerMemory();

  void SetWindowMode(bool on);
  void ShowStartPage();
  void Minimize1Click();
  // F1: the help page, unless an answer field has the keys; whether it was shown.
  bool ShowHelp();

  // Form events.
  void FormKeyDown(int& key, int shift);
  void FormCloseQuery(bool& canClose);
  void FormMessage(int number, std::intptr_t parameter);

  // Page control events: the command vocabulary lives behind these.
  void XPClick();
  void XPKeyDown(int& key, int shift);
  void XPMoveCommand(std::string& code);
  void XPHintChange(const std::string& text);
  void XPCommand(const std::string& command);
  void XPDrag(const std::string& text);
  void XPSpecialCode(std::string& code);

  // Installs modules waiting in the module folder; with the dialog, when none waits, the
  // learner may pick one anywhere, starting in the program folder.
  void InstallModules(bool withDialog);
  // Offers the desktop and menu shortcuts once, when the command line asked for it.
  void OfferShortcuts();

  // Shows a page file of the page folder ("menu.htx") or a full path.
  void ShowPage(const std::string& fileName);
  // Raised whenever ShowPage sets the page control's file (start pages, commands).
  std::function<void(const std::string& path)> OnPageShown;

  // ---- TPageHost ----
  bool OpenDocument(const std::string& target) override;
  int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
  bool PlaySound(const std::string& path, bool wait) override;
  std::string ChooseFile(const TFileChoice& choice) override;
  std::unique_ptr<TXRecorder> MakeRecorder() override;
  // The open file chooser, or nullptr.
  TFileChooser* Chooser() const { return chooser_; }

  // The music's page variables: "mp3vol", "mp3dir", "mp3count" and "mp3on" ("on" or "off").
  void PublishMusicState();
  // The remembered user for the name page: variable "name" and condition "autolog".
  void PublishAutoLogin();
  // After "delete all settings": the high-score lists are no longer written back either.
  void KeepSettingsFileUnwritten();

 private:
  void FormCreate();
  void FormDestroy();
  // No sound device: the learner is told once, and the music shows as off.
  void NoSoundDevice();

  App& app_;
  std::unique_ptr<TXPage> xp_;
  std::unique_ptr<TXPlayer> player_;
  std::unique_ptr<TMusic> music_;
  std::unique_ptr<TAppGameServices> gameServices_;
  std::unique_ptr<TLearnClock> learnClock_;
  std::unique_ptr<TLearnerSession> learner_;
  std::unique_ptr<TXObjectbase> objectbase_;
  std::unique_ptr<TCommandDispatcher> dispatcher_;
  AudioVoice separateVoice_;
  TFileChooser* chooser_ = nullptr;  // sounds the page plays apart from its player
  bool noSoundReported_ = false;
};

}  // namespace kiv
