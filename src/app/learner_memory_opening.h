// Opening the memory of the learner working now, and telling the learner once, in the
// interface language, when it could not simply be opened.
#pragma once

#include <string>

#include "learn/learner_memory.h"

namespace kiv {

struct App;
struct Settings;
class TLearnerSession;

// $XDG_DATA_HOME/kiv626/learners/: beside the learner's modules, never in the program folder.
std::string LearnersFolder(const Settings& s);

// The interface key that tells what opening found; nullptr when there is nothing to tell.
const char* OpenResultKey(TMemoryOpenResult result);

// Opens the memory of the current learner for `language` unless it is open already, makes
// room for the vocabulary and shows the one message. Nothing without a learner or language.
void OpenLearnerMemory(App& app, TLearnerSession& session, const std::string& language, int vocabularySize);

}  // namespace kiv
