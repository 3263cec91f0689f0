#include "view/interaction.h"

#include "page/xpage.h"
#include "platform/system.h"
#include "sound/xplayer.h"
#include "view/body_tags.h"
#include "view/pointer.h"
#include "view/render_seams.h"

namespace kiv {

TInteraction& InteractionOf(TXPage& page) {
  if (!page.interaction) {
    page.interaction = MakeOwned<TInteraction>();
    page.interaction->shellOpen = [](const std::string& target) { return ShellOpen(target); };
  }
  return *page.interaction;
}

TXPlayer& PagePlayer(TXPage& page) {
  if (page.XPlayer()) return *page.XPlayer();
  if (!page.ownPlayer) page.ownPlayer = MakeOwned<TXPlayer>();
  return *page.ownPlayer;
}

void AttachInteraction(TXPage& page) {
  TXPage* p = &page;
  InteractionOf(page);
  page.FindBadLinkHook = [p] { return p->FindBadLink(); };
  if (!page.NumberedLinkHook)
    page.NumberedLinkHook = [p](const std::string& link) { return NextOrPreviousPage(*p, link); };
  RenderSeams(page).executeLink = [p](const std::string& name, const Rect& rect) {
    p->ExecuteLink(name, rect);
  };
  RenderSeams(page).paintOverlay = [p](Canvas& canvas) { PaintInteractionOverlay(*p, canvas); };
  page.hintTimer->OnTimer = [p] { HintTimerTick(*p); };
  page.ClearPageHooks.push_back([p] { ClearPointerState(*p); });
}

}  // namespace kiv
