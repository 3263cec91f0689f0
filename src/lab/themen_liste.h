// The language lab: topics of sentences with translations, dictation and automatic reading.
// It publishes the current sentence into page variables and conditions through its host.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "lab/lab_file.h"
#include "lab/lab_host.h"
#include "learn/answer_recorder.h"

namespace kiv {

inline constexpr const char* kLabSettingsKey = "Software\\kiv\\kiv626\\Sprachlabor";

// Where the lab finds its files.
struct TLabFiles {
  // Program folder + "interface/", then the learner's data folder + "interface/", where
  // modules go when the program folder cannot be written.
  std::vector<std::string> interfaceFolders;
  std::string learningLanguage;
  std::string interfaceLanguage;
  std::string defaultLearningLanguage;
  std::string soundFolder;   // the learning language's folder + "lab/", where it is installed
  std::string settingsPath;  // the settings store holding the "Sprachlabor" values
};

// language + ".lab" in the first of the folders that holds it, else in the first folder;
// nullopt for a language name that would leave the folder (empty, "." or "..", or with a
// slash or a control character).
std::optional<std::string> LabFilePath(const std::vector<std::string>& interfaceFolders,
                                       const std::string& language);
// The translation table: the interface language's lab file ("english uk" for "english"),
// else the default learning language's.
std::optional<std::string> TranslationTablePath(const TLabFiles& files);

// The lab's stored values; any value missing gives all four defaults.
struct TLabSettings {
  int topic = 0;
  bool diktat = true;
  bool deutsch = true;
  bool automatik = true;
};

class TThemenListe {
 public:
  // Reads both lab files and the stored values and picks a first sentence. A topic file that
  // cannot be read or begins with a sentence line is reported and gives nullptr.
  static std::unique_ptr<TThemenListe> Open(const TLabFiles& files,
                                            std::unique_ptr<TLabHost> host,
                                            std::uint32_t seed, TAnswerRecorder& answers);
  // For tests and tools: topics already read.
  TThemenListe(std::vector<TThema> topics, TLabSettings settings, std::string soundFolder,
               std::unique_ptr<TLabHost> host, std::uint32_t seed, TAnswerRecorder& answers);
  ~TThemenListe();

  // Writes the stored values (errors ignored).
  void Close(const std::string& settingsPath) const;

  // The lab's commands but "lab" and "exitlab" (which open and close it). False when the
  // rest of the command text must not run (a "thema" without a number); commands that are
  // not the lab's are left alone and also give true, see IsLabCommand.
  bool Command(std::string_view command);
  static bool IsLabCommand(std::string_view command);

  // Options "deutsch", "diktat" and "autoread".
  void SetOption(std::string_view name, bool on);
  bool Option(std::string_view name) const;

  void Publish();  // the current sentence into page variables and conditions
  void NextSentence();
  void ShowTopicList();
  void ChooseTopic(int index);
  void ShowResult(bool right);  // "lab...+" and "lab-"

  int CurrentTopic() const { return currentTopic_; }
  int CurrentSentence() const { return currentSentence_; }  // -1 in a topic without sentences
  const std::vector<TThema>& Topics() const { return topics_; }
  const std::deque<int>& RecentSentences() const { return recent_; }
  TLabSettings Settings() const;

 private:
  std::string TopicName(const TThema& topic) const;
  // What the dictation of the current sentence tells the learner's memory.
  void RecordDictation(TOutcome outcome);

  std::vector<TThema> topics_;
  std::string soundFolder_;
  std::unique_ptr<TLabHost> host_;
  TAnswerRecorder& answers_;  // the dictation's results, for the learner's memory
  std::mt19937 random_;
  int currentTopic_ = 0;
  int currentSentence_ = -1;
  std::deque<int> recent_;
  bool diktat_ = true;
  bool deutsch_ = true;
  bool autoread_ = true;
};

// The stored values under the "Sprachlabor" key.
TLabSettings ReadLabSettings(const std::string& settingsPath);
void WriteLabSettings(const std::string& settingsPath, const TLabSettings& settings);

}  // namespace kiv
