/*
 * Opens the learner's memory through the session and turns the outcome into at most one message.
 * Settings give the folder, the session gives the result, and OpenResultKey decides whether there
 * is anything to say.
 */
#include "app/learner_memory_opening.h"

#include "app/app.h"
#include "app/helpers.h"
#include "app/settings.h"
#include "learn/learner_session.h"

namespace kiv {

std::string LearnersFolder(const Settings& s) {
  return s.userDataFolder.empty() ? std::string() : s.userDataFolder + "learners/";
}

const char* OpenResultKey(TMemoryOpenResult result) {
  switch (result) {
    case TMemoryOpenResult::Opened:
    case TMemoryOpenResult::Created:
      return nullptr;
    case TMemoryOpenResult::Damaged: return "#mem_damaged";
    case TMemoryOpenResult::Foreign: return "#mem_foreign";
    case TMemoryOpenResult::Newer: return "#mem_newer";
    case TMemoryOpenResult::ReadOnly: return "#mem_readonly";
    case TMemoryOpenResult::Locked: return "#mem_locked";
    case TMemoryOpenResult::Unavailable: return "#mem_unavailable";
  }
  return nullptr;
}

void OpenLearnerMemory(App& app, TLearnerSession& session, const std::string& language, int vocabularySize) {
  const Settings& s = app.settings;
  std::string folder = LearnersFolder(s);
  if (folder.empty() || s.userName.empty() || language.empty()) return;
  std::optional<TMemoryOpenResult> result = session.Open({folder, s.userName, language});
  // Without a result nothing is reserved and no message appears.
  if (!result) return;
  // The size must be positive before the cast, as a negative one would become a huge unsigned
  // number.
  if (TLearnerMemory* memory = session.Memory(); memory && vocabularySize > 0)
    memory->Reserve(static_cast<std::size_t>(vocabularySize));
  if (const char* key = OpenResultKey(*result)) {
    // The message names the bad file if the session has one, otherwise the folder.
    const std::string& shown = session.BadFile().empty() ? folder : session.BadFile();
    ShowKeyMessage(app, key, {shown});
  }
}

}  // namespace kiv
