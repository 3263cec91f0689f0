/*
 * Runs the language lab: it loads the topics, keeps the current topic and sentence, and turns text
 * commands into page variables and pages shown through the host. Open reads the translation table
 * before the topic file, whose sentences take their translations from it. The constructor picks a
 * sentence but publishes nothing, so Publish must run before a page can show it. Commands that
 * change the sentence pick it first, then publish, then show the page. Dictation results are
 * recorded for the current sentence, which stays until another is picked.
 */
#include "lab/themen_liste.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/settings_store.h"

namespace kiv {

namespace {

// Links carry the topic index in two characters, so later topics cannot be chosen.
constexpr int kLinkableTopics = 100;
// A pick draws at random this often before it takes the first sentence not recently shown.
constexpr int kRandomDraws = 1000;

// Reads the number the topic list writes into its links: "thema 7;lab" yields the characters " 7"
// and so 7, "thema12;lab" yields 12. Two characters limit the result to 0 to 99; whether such a
// topic exists is checked by ChooseTopic.
std::optional<int> TopicNumber(std::string_view command) {
  // "thema" + two characters; a leading blank is allowed, anything after them is ignored.
  std::string_view digits = command.size() > 5 ? command.substr(5, 2) : std::string_view();
  if (!digits.empty() && digits[0] == ' ') digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::optional<std::string> LabFilePath(const std::vector<std::string>& interfaceFolders,
                                       const std::string& language) {
  if (interfaceFolders.empty() || language.empty() || language == "." || language == "..")
    return std::nullopt;
  for (char c : language) {
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 32) return std::nullopt;
  }
  // Folder and name are joined as they are, so each folder must end with its own separator.
  for (const std::string& folder : interfaceFolders)
    if (FileExists(folder + language + ".lab")) return folder + language + ".lab";
  // This path may name a file that does not exist. Callers still get it, so that they can report
  // which file could not be opened.
  return interfaceFolders.front() + language + ".lab";
}

std::optional<std::string> TranslationTablePath(const TLabFiles& files) {
  std::string language = SameText(files.interfaceLanguage, "english") ? std::string("english uk")
                                                                       : files.interfaceLanguage;
  std::optional<std::string> path = LabFilePath(files.interfaceFolders, language);
  // A path alone proves nothing, because LabFilePath also returns one when no folder holds the
  // file; only an existing file stops the fallback to the default language.
  if (path && FileExists(*path)) return path;
  return LabFilePath(files.interfaceFolders, files.defaultLearningLanguage);
}

TLabSettings ReadLabSettings(const std::string& settingsPath) {
  SettingsStore store(settingsPath);
  store.Load();
  std::optional<int> topic = store.ReadInteger(kLabSettingsKey, "Thema");
  std::optional<bool> diktat = store.ReadBool(kLabSettingsKey, "Diktat");
  std::optional<bool> deutsch = store.ReadBool(kLabSettingsKey, "Deutsch");
  std::optional<bool> automatik = store.ReadBool(kLabSettingsKey, "Automatik");
  if (!topic || !diktat || !deutsch || !automatik) return {};
  // The topic number is passed on unchecked; the TThemenListe constructor compares it with the
  // topics really loaded.
  return TLabSettings{*topic, *diktat, *deutsch, *automatik};
}

void WriteLabSettings(const std::string& settingsPath, const TLabSettings& settings) {
  SettingsStore store(settingsPath);
  store.Load();  // keeps the program's other settings
  store.CreateKey(kLabSettingsKey);
  store.WriteInteger(kLabSettingsKey, "Thema", settings.topic);
  store.WriteBool(kLabSettingsKey, "Diktat", settings.diktat);
  store.WriteBool(kLabSettingsKey, "Deutsch", settings.deutsch);
  store.WriteBool(kLabSettingsKey, "Automatik", settings.automatik);
  store.Save();
}

std::unique_ptr<TThemenListe> TThemenListe::Open(const TLabFiles& files,
                                                 std::unique_ptr<TLabHost> host,
                                                 std::uint32_t seed, TAnswerRecorder& answers) {
  std::mt19937 random(seed);
  TTranslationList translations;
  // The lab also opens without a table: a failed read is reported, the list stays empty, and each
  // sentence then shows its own key as translation.
  if (std::optional<std::string> tablePath = TranslationTablePath(files)) {
    if (std::optional<std::string> text = ReadWholeFile(*tablePath))
      translations = ParseTranslationTable(*text);
    else
      host->ReportOpenFailure(*tablePath);
  }

  std::optional<std::string> topicPath = LabFilePath(files.interfaceFolders, files.learningLanguage);
  if (!topicPath) {
    // A refused language name has no path, so one is put together only for the message. front()
    // must not be called on an empty list, hence the test.
    const std::string folder = files.interfaceFolders.empty() ? std::string() : files.interfaceFolders.front();
    host->ReportOpenFailure(folder + files.learningLanguage + ".lab");
    return nullptr;
  }
  std::optional<std::string> text = ReadWholeFile(*topicPath);
  std::optional<std::vector<TThema>> topics;
  if (text) topics = ParseTopicFile(*text, translations, random);
  // Covers both a file that could not be read and one that ParseTopicFile rejected.
  if (!topics) {
    host->ReportOpenFailure(*topicPath);
    return nullptr;
  }
  // The generator that made the help masks also supplies the seed for the sentence picks, so one
  // seed settles both. The host is handed over here and can't be used through this pointer
  // afterwards.
  return std::make_unique<TThemenListe>(std::move(*topics), ReadLabSettings(files.settingsPath),
                                        files.soundFolder, std::move(host), random(), answers);
}

TThemenListe::TThemenListe(std::vector<TThema> topics, TLabSettings settings,
                           std::string soundFolder, std::unique_ptr<TLabHost> host,
                           std::uint32_t seed, TAnswerRecorder& answers)
    : topics_(std::move(topics)),
      soundFolder_(std::move(soundFolder)),
      host_(std::move(host)),
      answers_(answers),
      random_(seed),
      diktat_(settings.diktat),
      deutsch_(settings.deutsch),
      autoread_(settings.automatik) {
  // A stored topic the file no longer has starts the lab at its first topic.
  int count = static_cast<int>(topics_.size());
  currentTopic_ = settings.topic >= 0 && settings.topic < count ? settings.topic : 0;
  NextSentence();
}

TThemenListe::~TThemenListe() = default;

TLabSettings TThemenListe::Settings() const {
  // The topic is the one in use, so a stored number that had to fall back to the first topic is
  // saved as 0.
  return TLabSettings{currentTopic_, diktat_, deutsch_, autoread_};
}

void TThemenListe::Close(const std::string& settingsPath) const {
  WriteLabSettings(settingsPath, Settings());
}

bool TThemenListe::IsLabCommand(std::string_view command) {
  static constexpr std::string_view kOptions[] = {"+diktat", "-diktat", "+deutsch",
                                                  "-deutsch", "+autoread", "-autoread"};
  if (std::find(std::begin(kOptions), std::end(kOptions), command) != std::end(kOptions))
    return true;
  if (command == "labnext" || command == "lablist" || command == "lab-") return true;
  if (command.size() > 3 && command.starts_with("lab") && command.ends_with('+')) return true;
  // Accepts any text after "thema"; Command finds out whether a number follows.
  return command.starts_with("thema");
}

bool TThemenListe::Command(std::string_view command) {
  if (command.empty()) return true;
  if (command[0] == '+' || command[0] == '-') {
    // An unknown option such as "+foo" is passed over and still gives true. A known one only
    // changes the flag; the page conditions follow at the next Publish.
    if (IsLabCommand(command)) SetOption(command.substr(1), command[0] == '+');
  } else if (command == "labnext") {
    NextSentence();
    Publish();
    host_->ShowPage("labor.htx");
  } else if (command == "lablist") {
    ShowTopicList();
  } else if (command == "lab-") {
    RecordDictation(TOutcome::DictationWrong);
    ShowResult(false);
  } else if (command.size() > 3 && command.starts_with("lab") && command.ends_with('+')) {
    // "lab#N+": right at the N-th attempt; after almost-right attempts it was almost right.
    RecordDictation(command.starts_with("lab#1+") || command.find('#') == std::string_view::npos
                        ? TOutcome::DictationRight
                        : TOutcome::DictationAlmost);
    ShowResult(true);
  } else if (command.starts_with("thema")) {
    std::optional<int> topic = TopicNumber(command);
    if (!topic) return false;
    // A number beyond the last topic leaves topic and sentence as they are, and the lab page is
    // simply shown again.
    ChooseTopic(*topic);
    Publish();
    host_->ShowPage("labor.htx");
  }
  return true;
}

void TThemenListe::SetOption(std::string_view name, bool on) {
  if (name == "deutsch") deutsch_ = on;
  else if (name == "diktat") diktat_ = on;
  else if (name == "autoread") autoread_ = on;
}

bool TThemenListe::Option(std::string_view name) const {
  if (name == "deutsch") return deutsch_;
  if (name == "diktat") return diktat_;
  if (name == "autoread") return autoread_;
  return false;
}

// Picks a random sentence of the current topic that is not in recent_. With no sentence to pick,
// currentSentence_ stays -1, which Publish and RecordDictation test for.
void TThemenListe::NextSentence() {
  currentSentence_ = -1;
  if (currentTopic_ < 0 || currentTopic_ >= static_cast<int>(topics_.size())) return;
  int count = static_cast<int>(topics_[currentTopic_].saetze.size());
  if (count == 0) return;
  auto isRecent = [&](int index) {
    return std::find(recent_.begin(), recent_.end(), index) != recent_.end();
  };
  // The empty topic has to be ruled out before this, since a range from 0 to -1 is not valid.
  std::uniform_int_distribution<int> draw(0, count - 1);
  int picked = -1;
  for (int attempt = 0; attempt < kRandomDraws && picked < 0; ++attempt) {
    int candidate = draw(random_);
    if (!isRecent(candidate)) picked = candidate;
  }
  // Fewer recent sentences than the topic holds, so one is always free.
  for (int index = 0; picked < 0 && index < count; ++index) {
    if (!isRecent(index)) picked = index;
  }
  recent_.push_back(picked);
  // After trimming, the list holds at most 19 entries and always fewer than the topic has
  // sentences. With 5 sentences it keeps 4, so all come up in turn; with 1 it ends up empty and
  // the same sentence may repeat.
  if (static_cast<int>(recent_.size()) >= std::min(20, count)) recent_.pop_front();
  currentSentence_ = picked;
}

void TThemenListe::ChooseTopic(int index) {
  // Choosing the current topic again keeps its sentence and its recent list.
  if (index == currentTopic_ || index < 0 || index >= static_cast<int>(topics_.size())) return;
  currentTopic_ = index;
  // The entries are indexes into the old topic. Left in place, they would block unrelated
  // sentences of the new one and could leave none free.
  recent_.clear();
  NextSentence();
}

std::string TThemenListe::TopicName(const TThema& topic) const {
  return topic.name.starts_with('#') ? host_->InterfaceText(topic.name) : topic.name;
}

// Copies the current state to the host but shows no page. Sentence, translation and sound are set
// even when there is none, so nothing of the previous sentence remains in them.
void TThemenListe::Publish() {
  const TThema* topic = currentTopic_ < static_cast<int>(topics_.size()) ? &topics_[currentTopic_]
                                                                        : nullptr;
  const TSatz* satz = topic && currentSentence_ >= 0 ? &topic->saetze[currentSentence_] : nullptr;
  // A topic without sentences leaves no answer to check, so it never opens a dictation.
  host_->SetCondition("diktat", diktat_ && satz);
  host_->SetCondition("deutsch", deutsch_);
  host_->SetCondition("autoread", autoread_);
  host_->SetVariable("Thema", topic ? TopicName(*topic) : std::string());
  std::string soundFile;
  if (satz && !satz->soundName.empty()) soundFile = soundFolder_ + satz->soundName + ".mp3";
  host_->SetVariable("normal", soundFile);
  // Only an existing recording gets a play button.
  host_->SetCondition("normal", !soundFile.empty() && FileExists(soundFile));
  // A topic without sentences says so where the sentence would stand.
  host_->SetVariable("LabSatz", satz ? satz->sentence : host_->InterfaceText("#lab_empty"));
  host_->SetVariable("LabDeutsch", satz ? satz->translation : std::string());
  // Without a dictation these three variables keep their former values; the "diktat" condition set
  // above is then off.
  if (diktat_ && satz) {
    host_->SetVariable("lsg", DictationSolution(satz->sentence));
    host_->SetVariable("help", satz->helpMask);
    host_->SetVariable("init", DictationInit(satz->sentence));
  }
}

void TThemenListe::ShowTopicList() {
  std::string markup;
  for (int i = 0; i < static_cast<int>(topics_.size()); ++i) {
    const TThema& topic = topics_[i];
    std::string label =
        TopicName(topic) + " [" + std::to_string(topic.saetze.size()) + "]";
    if (i < kLinkableTopics) {
      char number[8];
      // Padding to two characters matches what TopicNumber cuts out: topic 7 becomes "thema 7",
      // topic 12 "thema12".
      std::snprintf(number, sizeof number, "%2d", i);
      markup += "<a href=\"\xA7" "thema" + std::string(number) + ";lab\" >" + label + "</a><br>";
    } else {
      markup += label + "<br>";
    }
  }
  host_->SetVariable("LabListe", markup);
  host_->ShowPage("laborliste.htx");
  // The list is needed only while the page is shown and is emptied right after, so ShowPage must
  // have taken it up by the time it returns.
  host_->SetVariable("LabListe", std::string());
}

void TThemenListe::RecordDictation(TOutcome outcome) {
  if (currentTopic_ < 0 || currentTopic_ >= static_cast<int>(topics_.size()) || currentSentence_ < 0 ||
      currentSentence_ >= static_cast<int>(topics_[currentTopic_].saetze.size()))
    return;
  const TThema& topic = topics_[currentTopic_];
  const TSatz& s = topic.saetze[static_cast<std::size_t>(currentSentence_)];
  // A line such as "=text" has an empty key; the sentence itself then identifies the item.
  answers_.Answer({TItemKind::Sentence, s.key.empty() ? s.sentence : s.key, s.sentence, topic.name}, outcome);
}

void TThemenListe::ShowResult(bool right) {
  // Set before the page is shown, so that the page finds the text of this result.
  host_->SetVariable("LabErgebnis", host_->InterfaceText(right ? "#welldone" : "#noway"));
  host_->ShowPage("laborergebnis.htx");
}

}  // namespace kiv
