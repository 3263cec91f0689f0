/*
 * Passes the games' clock calls on to the shared event loop and the system sleep, keeping no
 * state.
 */
#include "games/game_clock.h"

#include "platform/event_loop.h"
#include "platform/system.h"

namespace kiv {

std::uint32_t TEventLoopClock::Now() { return EventLoop::Instance().Now(); }
void TEventLoopClock::ProcessMessages() { EventLoop::Instance().ProcessMessages(); }
void TEventLoopClock::Sleep(int ms) { SleepMs(ms); }

}  // namespace kiv
