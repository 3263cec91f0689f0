#include "games/hangman.h"

#include <utility>

namespace kiv {

// The game itself is not written yet: the loop returns at once and guesses change nothing.
THangman::THangman(std::string userName) : userName_(std::move(userName)) {}
THangman::~THangman() = default;

void THangman::Run() {}
void THangman::Guess(int) {}
void THangman::Continue() {}
void THangman::GiveUp() {}

}  // namespace kiv
