#include "games/vegas.h"

#include <utility>

namespace kiv {

// The game itself is not written yet: Run returns at once.
TVegas::TVegas(std::string userName) : userName_(std::move(userName)) {}
TVegas::~TVegas() = default;

void TVegas::Run() {}
void TVegas::Click() {}
void TVegas::ChangeSpeed(int) {}

}  // namespace kiv
