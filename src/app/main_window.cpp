#include "app/main_window.h"

#include "app/data_folders.h"

#include "app/app.h"
#include "app/command_dispatcher.h"
#include "app/game_services.h"
#include "app/helpers.h"
#include "app/learner_memory_opening.h"
#include "app/settings.h"
#include "app/sprache.h"
#include "games/objectbase.h"
#include "learn/learner_session.h"
#include "view/key_focus.h"
#include "view/key_list.h"
#include "view/file_chooser.h"
#include "view/xpage.h"
#include "platform/audio_capture.h"
#include "platform/encoding.h"
#include "platform/fixed_today.h"
#include "platform/keys.h"
#include "platform/message_box.h"
#include "platform/random_seed.h"
#include "sound/music.h"
#include "sound/xplayer.h"

namespace kiv {

TFX::TFX(App& app) : Form(kPageWidth, kPageHeight, app.headless), app_(app) {
  app_.mainWindow = this;
  SetCaption("*kiv 626");
  color = kWhite;
  name = "FX";

  xp_ = std::make_unique<TXPage>(this);
  xp_->SetHost(this);
  if (std::optional<std::uint32_t> fixed = FixedRandomSeed()) xp_->FixRandomSeed(*fixed);
  dispatcher_ = std::make_unique<TCommandDispatcher>(*this);
  xp_->name = "XP";
  xp_->SetProgramFolder(app_.settings.programFolder);
  xp_->SetBounds(0, 0, kPageWidth, kPageHeight);
  xp_->SetHTMLChild(false);
  xp_->SetColorBGR(kWhite);
  xp_->SetColorTXT(kBlack);
  xp_->OnClick = [this] { XPClick(); };
  xp_->OnKeyDown = [this](int& key, int shift) { XPKeyDown(key, shift); };
  xp_->OnMoveCommand = [this](std::string& code) { XPMoveCommand(code); };
  xp_->OnHintChange = [this](const std::string& text) { XPHintChange(text); };
  xp_->OnCommand = [this](const std::string& command) { XPCommand(command); };
  xp_->OnDrag = [this](const std::string& text) { XPDrag(text); };
  xp_->OnDragMiss = [this](const std::string& text, const std::string&) {
    if (objectbase_) objectbase_->GapDrop(text, false);
  };
  xp_->OnSpecialCode = [this](std::string& code) { XPSpecialCode(code); };

  OnKeyDown = [this](int& key, int shift) { FormKeyDown(key, shift); };
  OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
  OnMessage = [this](int number, std::intptr_t parameter) { FormMessage(number, parameter); };

  FormCreate();
}

TFX::~TFX() { FormDestroy(); }

void TFX::FormCreate() {
  Settings& s = app_.settings;
  app_.SeedRandom();

  // One player for page sounds, words and effects.
  player_ = std::make_unique<TXPlayer>();
  xp_->SetXPlayer(player_.get());
  app_.playSound = [this](const std::string& fileName) { PlaySoundFile(*player_, fileName, {}); };
  // The device is opened with the first sound, on whichever thread plays it.
  SetAudioFailureHandler([this] { PostMessage(kMsgNoSoundDevice, 0); });

  xp_->SetCondition("QPE", s.partnerEdition);
  xp_->SetCondition("nosex", s.nosex);

  music_ = std::make_unique<TMusic>(s.musicFolder.empty() ? s.programFolder + "mp3/"
                                                           : s.musicFolder);
  // A folder the learner chose is reported, now or when it has gone since; a program
  // without music of its own starts quietly.
  music_->SetMissingFolderHandler([this](const std::string& folder) {
    ShowKeyMessage(app_, "#err_mp3", {folder}, MB_ICONERROR);
  });
  if (!s.lostMusicFolder.empty()) ShowKeyMessage(app_, "#err_mp3", {s.lostMusicFolder}, MB_ICONERROR);
  app_.music = music_.get();
  music_->SetNotifyWindow(this);
  music_->SetVolume(s.musicVolume);
  PublishMusicState();

  SetWindowMode(s.windowMode);

  gameServices_ = std::make_unique<TAppGameServices>(app_);
  if (std::optional<int> today = FixedToday())
    learnClock_ = std::make_unique<TShiftedLearnClock>(*today);
  else
    learnClock_ = std::make_unique<TSystemLearnClock>();
  learner_ = std::make_unique<TLearnerSession>(*learnClock_);
  learner_->SetAdaptive(s.adaptivePicks);
  xp_->SetCondition("adaptive", s.adaptivePicks);
  std::vector<std::string> morePictures = ModuleFilledFolders(s, "hkiv/img/");
  morePictures.erase(morePictures.begin());
  objectbase_ = std::make_unique<TXObjectbase>(
      TObjectbaseFolders{s.programFolder, LanguageDataFolders(s), std::move(morePictures)}, s.nosex,
      TObjectbaseServices{app_.random, *gameServices_, gameServices_->Clock(), gameServices_->Scores(), *learner_});
  app_.objectbase = objectbase_.get();

  // The page is the window's only control: it has the keyboard from the start.
  if (xp_->CanFocus()) xp_->SetFocus();

  if (!s.interfaceLanguage.empty()) InstallModules(false);
  ShowStartPage();
  objectbase_->SetPage(xp_.get());
  // The start page needs no memory: it opens once the first frame is up.
  PostMessage(kMsgOpenLearnerMemory, 0);
}

void TFX::FormDestroy() {
  WriteSettings(app_);
  SetAudioFailureHandler(nullptr);
  app_.playSound = nullptr;
  if (xp_) xp_->SetXPlayer(nullptr);
  player_.reset();
  if (music_) music_->SetNotifyWindow(nullptr);
  music_.reset();
  app_.music = nullptr;
  dispatcher_.reset();
  objectbase_.reset();  // writes the open high-score list back
  app_.objectbase = nullptr;
  learner_.reset();
  learnClock_.reset();
  gameServices_.reset();
  app_.sprache.reset();
  // The page goes before the form it lives on.
  xp_.reset();
  app_.mainWindow = nullptr;
}

void TFX::SetWindowMode(bool on) {
  Hide();
  // The page keeps its 800 x 600 pixels; the form shows them scaled to the window.
  if (on) {
    SetFullScreen(false);
    SetBorder(true);
    SetClientSize(kPageWidth, kPageHeight);
    CenterOnScreen();
  } else {
    SetBorder(false);
    SetFullScreen(true);
    // Without a window the form cannot ask the desktop; it takes the screen we know.
    if (Headless()) {
      ScreenInfo screen = app_.Screen();
      WindowResized(screen.width, screen.height);
    }
  }
  Invalidate();
  Show();
  app_.settings.windowMode = on;
}

void TFX::ShowPage(const std::string& fileName) {
  std::string path = fileName.find('/') == std::string::npos ? PageFilePath(app_.settings, fileName) : fileName;
  if (OnPageShown) OnPageShown(path);
  xp_->SetXFile(path);
}

void TFX::ShowStartPage() {
  Settings& s = app_.settings;
  if (s.interfaceLanguage.empty()) {
    std::string list;
    if (app_.sprache) app_.sprache->BuildInterfaceList(false, list);
    xp_->SetVariable("welcome", list);
    xp_->SetVariable("moddir", s.moduleFolder);
    ShowPage("welcome.htx");
    return;
  }
  xp_->SetVariable("langs", BuildLanguageList(app_, ""));
  if (objectbase_->Language() != s.learningLanguage) objectbase_->SetLanguage(s.learningLanguage);
  xp_->SetVariable("sprache", s.learningLanguage);
  if (s.offerShortcuts) OfferShortcuts();
  if (!objectbase_->Language().empty()) {
    if (!s.userName.empty()) {
      xp_->SetVariable("user", s.userName);
      ShowPage("menu.htx");
    } else {
      // Its "remember me" box shows what is remembered, however the page is reached.
      PublishAutoLogin();
      ShowPage("name.htx");
      Show();
      // Once more now that the window is visible, so the name field gets the focus.
      ShowPage("name.htx");
    }
  } else if (s.learningLanguageCount == 0) {
    xp_->SetVariable("moddir", s.moduleFolder);
    ShowPage("nolang.htx");
  } else {
    xp_->SetVariable("back", "");
    ShowPage("languages.htx");
  }
}

void TFX::Minimize1Click() { Minimize(); }

void TFX::FormKeyDown(int& key, int shift) {
  // The open chooser has every key, the music's arrows too.
  if (chooser_) return;
  if (music_ && music_->PlayerActive() && (key == VK_UP || key == VK_RIGHT || key == VK_DOWN)) {
    if (key == VK_RIGHT) {
      music_->NextTrack(true);
      SetCaption(music_->CurrentTrack());
    } else {
      music_->ChangeVolume(key == VK_UP ? 2 : -2);
      int volume = music_->Volume();
      SetCaption("Volume: " + std::to_string(volume));
      app_.settings.musicVolume = volume;
    }
    PublishMusicState();
    key = 0;
    return;
  }
  if (key == VK_F5) {
    SetWindowMode(!app_.settings.windowMode);
    return;
  }
  if (key == VK_F1 && shift == 0 && ShowHelp()) {
    key = 0;
    return;
  }
  // Tab, the ring's Return and arrows, scrolling keys: the page by keyboard.
  if (FocusKey(*xp_, key, shift)) {
    key = 0;
    return;
  }
  // A page that binds Escape to a link (the name page's way back) takes it from its fields too.
  std::string link;
  if (key == VK_ESCAPE && xp_->keys && xp_->keys->Find("\x1B", link)) {
    key = 0;
    try {
      xp_->ExecuteLink(link, xp_->ClientRect());
    } catch (...) {
      // As with the page's other shortcuts: a failing link leaves the page as it is.
    }
  }
}

bool TFX::ShowHelp() {
  // In an answer field F1 changes a letter's accent; before a learner and an interface
  // language are known there is no menu to come back to.
  Control* focused = FocusedControl();
  if (focused && focused != xp_.get() && xp_->IsSelfOrAncestorOf(focused)) return false;
  if (app_.settings.userName.empty() || app_.settings.interfaceLanguage.empty()) return false;
  // A game running on the page ends with it.
  if (objectbase_) objectbase_->Halt();
  if (dispatcher_) dispatcher_->StopLoops();
  ShowPage("help.htx");
  return true;
}

void TFX::FormCloseQuery(bool& canClose) {
  if (chooser_) chooser_->Cancel();
  // Game loops running inside a command must return so the window can close.
  if (objectbase_) objectbase_->Halt();
  if (dispatcher_) dispatcher_->StopLoops();
  canClose = true;
}

void TFX::FormMessage(int number, std::intptr_t parameter) {
  if (number == kMsgOpenLearnerMemory) {
    OpenLearnerMemory();
    return;
  }
  if (number == kMsgNoSoundDevice) {
    NoSoundDevice();
    return;
  }
  if (!music_) return;
  if (number == kMusicStartFailedMessage) {
    PublishMusicState();
    return;
  }
  if (number != kMsgMusicEvent) return;
  music_->TrackEnded();
  SetCaption(music_->CurrentTrack());
  PublishMusicState();
}

void TFX::OpenLearnerMemory() {
  kiv::OpenLearnerMemory(app_, *learner_, objectbase_->Language(), objectbase_->Count());
}

void TFX::PublishMusicState() {
  if (!music_) return;
  xp_->SetVariable("mp3vol", std::to_string(music_->Volume()));
  xp_->SetVariable("mp3dir", music_->Folder());
  xp_->SetVariable("mp3count", std::to_string(music_->TrackCount()));
  xp_->SetVariable("mp3on", music_->IsPlaying() ? "on" : "off");
}

void TFX::NoSoundDevice() {
  if (noSoundReported_) return;
  noSoundReported_ = true;
  ShowKeyMessage(app_, "#snd_nodevice", {}, MB_ICONWARNING | MB_OK);
  PublishMusicState();
  // A music line shown while the start was pending said "on": the page says it again.
  const std::string& shown = xp_->XFile();
  if (shown == "menu.htx" || shown == "options.htx") ShowPage(xp_->XPath() + shown);
}

void TFX::PublishAutoLogin() {
  xp_->SetVariable("name", app_.settings.userName);
  xp_->SetCondition("autolog", app_.settings.autoLogin);
}

void TFX::KeepSettingsFileUnwritten() {
  if (gameServices_) gameServices_->Scores().SetReadOnly(true);
}

// ---- TPageHost ----

bool TFX::OpenDocument(const std::string& target) { return ShellOpen(target); }

int TFX::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  return ShowMessageBox(text, caption, flags);
}

bool TFX::PlaySound(const std::string& path, bool wait) {
  if (wait) return PlayFileAndWait(path);
  return separateVoice_.Play(path);
}

std::unique_ptr<TXRecorder> TFX::MakeRecorder() {
  return std::make_unique<TXRecorder>(MakeSdlCaptureDevice(), std::make_unique<TVoiceOutput>());
}

std::string TFX::ChooseFile(const TFileChoice& choice) {
  // One chooser at a time: a second request while one is open is refused.
  if (chooser_) return {};
  TFileChooserTexts texts;
  if (app_.sprache) {
    auto text = [&](const char* key, std::string& out) {
      std::string t = app_.sprache->Translate(key);
      if (!t.empty()) out = t;
    };
    text(choice.titleKey.c_str(), texts.title);
    if (!choice.filterKey.empty()) text(choice.filterKey.c_str(), texts.filter);
    text("#fc_open", texts.open);
    text("#fc_cancel", texts.cancel);
    text("#fc_empty", texts.empty);
  }
  TFileChooser chooser(*this, choice.folder, choice.extensions, texts);
  chooser_ = &chooser;
  std::string chosen = chooser.RunModal();
  chooser_ = nullptr;
  return chosen;
}

}  // namespace kiv
