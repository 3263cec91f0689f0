/*
 * Creates a page's interaction state and fallback player on first request and stores them in the
 * page; an existing XPlayer takes precedence.
 */
#include "view/interaction.h"

#include "sound/xplayer.h"
#include "view/xpage.h"

namespace kiv {

TInteraction& InteractionOf(TXPage& page) {
  if (!page.interaction) page.interaction = MakeOwned<TInteraction>();
  return *page.interaction;
}

TXPlayer& PagePlayer(TXPage& page) {
  if (page.XPlayer()) return *page.XPlayer();
  if (!page.ownPlayer) page.ownPlayer = MakeOwned<TXPlayer>();
  return *page.ownPlayer;
}

}  // namespace kiv
