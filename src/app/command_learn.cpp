// Commands of the learner's memory.
#include "app/app.h"
#include "app/helpers.h"
#include "app/command_dispatcher.h"
#include "app/main_window.h"
#include "app/review_round.h"
#include "app/settings.h"
#include "games/objectbase.h"
#include "learn/learner_file_name.h"
#include "learn/learner_session.h"
#include "platform/desktop_paths.h"
#include "platform/files.h"
#include "platform/message_box.h"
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

// Keeps the choice in three places in step: the settings, the learner session that makes the
// picks, and the page condition "adaptive" that pages can test. Setting just one of them would let
// the page and the picks disagree.
void TCommandDispatcher::SetAdaptive(bool on) {
  app().settings.adaptivePicks = on;
  fx_.Learner().SetAdaptive(on);
  page().SetCondition("adaptive", on);
}

bool TCommandDispatcher::ReviewStart(const std::string&) {
  fx_.OpenLearnerMemory();
  TLearnerMemory* memory = fx_.Learner().Memory();
  TXObjectbase* base = app().objectbase;
  // Dropped before the check below, so a start that finds no memory leaves no earlier round for
  // ReviewAnswer to go on with.
  review_.reset();
  if (!memory || !base) {
    // Without a memory (another copy holds it) there is nothing to review.
    ShowReviewPage(NothingToReviewMarkup());
    return true;
  }
  review_ = std::make_unique<TReviewRound>(*memory, *base, app().random);
  // Next picks the first word; ShowReviewQuestion reads Current and must come after it.
  review_->Next();
  ShowReviewQuestion();
  return true;
}

bool TCommandDispatcher::ReviewAnswer(const std::string& command) {
  // A negative Current means the round has run out of words; an answer arriving after that, or
  // without a round, is ignored.
  if (!review_ || review_->Current() < 0) return true;
  // Kept because Next moves Current on, while the comparison and the spoken word need the one just
  // answered.
  const int asked = review_->Current();
  // Stays in force for any "rev#" text other than "rev#1+": "rev#3+", right at the third attempt,
  // counts as almost.
  TOutcome outcome = TOutcome::ReviewTypedAlmost;
  if (command.starts_with("revpick="))
    outcome = command.substr(8) == app().objectbase->Object(asked).ID ? TOutcome::ReviewPickedRight
                                                                       : TOutcome::ReviewPickedWrong;
  else if (command == "rev-")
    outcome = TOutcome::ReviewTypedWrong;
  else if (command == "rev#1+")
    outcome = TOutcome::ReviewTypedRight;
  review_->Answer(outcome);
  // The word is spoken after every answer, right or not.
  if (TXObjectbase* base = app().objectbase) base->PlayWord(asked);
  review_->Next();
  ShowReviewQuestion();
  return true;
}

bool TCommandDispatcher::ExportMemory(const std::string&) {
  fx_.OpenLearnerMemory();
  TLearnerMemory* memory = fx_.Learner().Memory();
  if (!memory) {
    ShowKeyMessage(app(), "#exp_none");
    return true;
  }
  const std::string folder = DocumentsFolder();
  // Named like the memory's file: whatever the learner's name, it stays in the folder.
  std::string name = LearnerFileName(fx_.Learner().Place().learner);
  // The last three characters give way to the new ending: "abc.db" would become "kiv626-abc.csv".
  name = "kiv626-" + name.substr(0, name.size() - 3) + ".csv";
  // Tested from left to right, so an empty folder ends it before anything is created or written.
  // Folder and name are joined without a separator; the folder has to bring its own.
  if (folder.empty() || !CreateDirectories(folder) || !WriteFileAtomic(folder + name, memory->ExportCsv())) {
    ShowKeyMessage(app(), "#exp_failed", {folder + name}, MB_ICONERROR);
    return true;
  }
  ShowKeyMessage(app(), "#exp_done", {folder + name}, MB_ICONINFORMATION);
  return true;
}

void TCommandDispatcher::ShowReviewQuestion() {
  // The finished round stays in review_ after its summary; the next "review" replaces it.
  if (review_->Current() < 0) {
    ShowReviewPage(review_->SummaryMarkup());
    return;
  }
  ShowReviewPage(review_->QuestionMarkup());
  // Heard, then picked: the word sounds as the page comes.
  if (review_->Mode() == TReviewMode::HearPickPicture) app().objectbase->PlayWord(review_->Current());
}

// Shows markup built in memory, where Show takes a file name. The old page is cleared first, and
// AfterPageLoad follows once the new content is in.
void TCommandDispatcher::ShowReviewPage(std::string markup) {
  TXPage& p = page();
  p.ClearPage();
  p.ShowPageStream(markup);
  p.AfterPageLoad();
  if (p.CanFocus()) p.SetFocus();
}

}  // namespace kiv
