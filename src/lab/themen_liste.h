// The language lab: topics of sentences with translations, dictation and automatic reading.
// It publishes the current sentence into page variables and conditions.
#pragma once

#include <string>

namespace kiv {

struct App;
class TXPage;

class TThemenListe {
 public:
  TThemenListe(App& app, std::string learningLanguage, std::string interfaceLanguage);
  ~TThemenListe();

  void SetPage(TXPage* page) { page_ = page; }
  TXPage* Page() const { return page_; }

  // Options "deutsch", "diktat" and "autoread".
  void SetOption(const std::string& name, bool on);
  bool Option(const std::string& name) const;

  void Publish();                 // the current sentence into page variables and conditions
  void NextSentence();
  void ShowTopicList();
  void ChooseTopic(int index);
  int CurrentTopic() const { return currentTopic_; }

 private:
  App& app_;
  std::string learningLanguage_;
  std::string interfaceLanguage_;
  TXPage* page_ = nullptr;
  int currentTopic_ = 0;
  bool deutsch_ = false;
  bool diktat_ = false;
  bool autoread_ = false;
};

}  // namespace kiv
