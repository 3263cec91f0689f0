// Commands of the learner's memory.
#include "app/app.h"
#include "app/command_dispatcher.h"
#include "app/main_window.h"
#include "app/settings.h"
#include "learn/learner_session.h"
#include "view/xpage.h"

namespace kiv {

bool TCommandDispatcher::AdaptiveOn(const std::string&) {
  SetAdaptive(true);
  return true;
}

bool TCommandDispatcher::AdaptiveOff(const std::string&) {
  SetAdaptive(false);
  return true;
}

void TCommandDispatcher::SetAdaptive(bool on) {
  app().settings.adaptivePicks = on;
  fx_.Learner().SetAdaptive(on);
  page().SetCondition("adaptive", on);
}

}  // namespace kiv
