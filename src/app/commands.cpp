// The main window's answers to what pages ask: commands, special codes, keys, drags and
// hints. The command vocabulary itself lives in the dispatcher and its rule table.
#include "app/app.h"
#include "app/command_dispatcher.h"
#include "app/data_folders.h"
#include "app/helpers.h"
#include "app/hint_display.h"
#include "app/main_window.h"
#include "app/modules.h"
#include "app/settings.h"
#include "app/shortcuts.h"
#include "app/sprache.h"
#include "games/hangman.h"
#include "games/object_games.h"
#include "games/objectbase.h"
#include "lab/themen_liste.h"
#include "view/xpage.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "sound/sound_name.h"

namespace kiv {

void TFX::XPClick() {}

void TFX::XPCommand(const std::string& command) {
  if (dispatcher_) dispatcher_->Execute(command);
}

void TFX::XPKeyDown(int& key, int shift) {
  if (key == VK_ESCAPE) {
    Minimize1Click();
  } else if (key == VK_BACK) {
    if (dispatcher_) dispatcher_->Back();
  } else if (dispatcher_ && dispatcher_->Hangman() && key >= 'A' && key <= 'Z') {
    // Letter keys only: function keys share their codes with lower-case letters.
    dispatcher_->Hangman()->Guess(key);
  }
}

void TFX::XPMoveCommand(std::string& code) {
  // "§[gap=" + word + "]": the pointer shows a link only once the word's sound is known.
  static constexpr std::string_view kGapLink = "\xA7[gap=";
  if (!code.starts_with(kGapLink)) return;
  code = xp_->GetVariable(code.substr(2, code.size() - 3));
}

void TFX::XPHintChange(const std::string& text) {
  const TXObject* object = nullptr;
  std::optional<int> index = HintObjectIndex(text);
  if (index && objectbase_ && *index >= 0 && *index < objectbase_->Count())
    object = &objectbase_->Object(*index);
  DrawHintDisplay(*xp_, object, app_.settings.programFolder + "sym/", app_.settings.interfaceFont);
}

void TFX::XPDrag(const std::string& text) {
  std::string fileName;
  if (objectbase_ && !objectbase_->Language().empty()) {
    std::string name = SoundName(text);
    std::string candidate = LanguageDataFolderOf(app_.settings, objectbase_->Language()) +
                            objectbase_->Language() + "/voc/" + name + ".mp3";
    if (!name.empty() && FileExists(candidate)) fileName = candidate;
  }
  PlayFile(app_, fileName, "klang");
  xp_->SetVariable("gap=" + text, fileName);
  if (objectbase_) objectbase_->GapDrop(text, true);
}

void TFX::InstallModules(bool withDialog) {
  std::vector<std::string> modules = PendingModules(app_.settings);
  if (modules.empty() && withDialog) {
    // Nothing waits where modules are looked for: one in Downloads or on a stick is picked
    // by hand. Cancelled, or a file that is no module, installs nothing.
    const std::string chosen =
        ChooseFile({app_.settings.programFolder, "kiv", "#fc_modtitle", "#fc_modfilter"});
    if (IsModuleFileName(chosen)) modules.push_back(chosen);
  }
  kiv::InstallModules(app_, *this, modules);
}

void TFX::OfferShortcuts() { kiv::OfferShortcuts(app_); }

void TFX::XPSpecialCode(std::string& code) {
  if (!code.empty() && code[0] == '#') {
    code = app_.sprache ? app_.sprache->Translate(code) : std::string();
  } else if (code == "?lomo") {
    // Without an open lab the photo wall shows the pictures of the first topic.
    std::string value;
    TThemenListe* labs = dispatcher_ ? dispatcher_->Labs() : nullptr;
    if (labs) value = xp_->GetVariable("_lomo" + std::to_string(labs->CurrentTopic()));
    if (value.empty()) value = xp_->GetVariable("_lomo0");
    code = value;
  } else if (code == "prgdir") {
    code = app_.settings.programFolder;
  } else if (code == "version") {
    code = VersionString();
  } else if (code == "setfile") {
    // The help page says where the settings and the learner's files are kept.
    code = app_.settingsPath;
  } else if (code == "datadir") {
    code = app_.settings.userDataFolder;
  } else if (std::optional<int> index = HintObjectIndex(code)) {
    // "*" and an object's number: its first word in the learning language, so that a
    // learning page shows the words of every language, an imported one's too.
    const bool known = objectbase_ && *index >= 0 && *index < objectbase_->Count();
    code = known ? objectbase_->Object(*index).Words[0] : std::string();
  }
}

}  // namespace kiv
