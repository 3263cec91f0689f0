#include "lab/themen_liste.h"

#include <utility>

namespace kiv {

// Topics and sentences are not read yet: the list keeps its options and topic number only.
TThemenListe::TThemenListe(App& app, std::string learningLanguage, std::string interfaceLanguage)
    : app_(app),
      learningLanguage_(std::move(learningLanguage)),
      interfaceLanguage_(std::move(interfaceLanguage)) {}
TThemenListe::~TThemenListe() = default;

void TThemenListe::SetOption(const std::string& name, bool on) {
  if (name == "deutsch") deutsch_ = on;
  else if (name == "diktat") diktat_ = on;
  else if (name == "autoread") autoread_ = on;
}

bool TThemenListe::Option(const std::string& name) const {
  if (name == "deutsch") return deutsch_;
  if (name == "diktat") return diktat_;
  if (name == "autoread") return autoread_;
  return false;
}

void TThemenListe::Publish() {}
void TThemenListe::NextSentence() {}
void TThemenListe::ShowTopicList() {}
void TThemenListe::ChooseTopic(int index) { currentTopic_ = index; }

}  // namespace kiv
