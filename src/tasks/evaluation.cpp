#include "tasks/evaluation.h"

#include "view/xpage.h"
#include "platform/event_loop.h"
#include "tasks/drag_tasks.h"
#include "tasks/feedback.h"

namespace kiv {

int OpenTasks(const TPartList& parts) {
  int open = 0;
  for (const std::unique_ptr<TPagePart>& part : parts) open += part->OpenTasks();
  return open;
}

void SolvedCheck(TXPage& page, const TPartList& parts) {
  // Hidden fields and pictures are brought up to date first.
  EventLoop::Instance().ProcessMessages();
  if (OpenTasks(parts) > 0) return;
  // The blocks still waiting (the wrong ones) have no use left.
  if (tDragAufgabenListe* drag = FindPart<tDragAufgabenListe>(page)) drag->EraseLeftoverBlocks(page);
  EventLoop::Instance().ProcessMessages();
  bool doReact = true;
  if (page.OnSolved) page.OnSolved(doReact);
  if (doReact) PlayFeedback(page, true, kSolvedFeedbackMs);
}

}  // namespace kiv
