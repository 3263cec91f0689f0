// When all tasks of a page are solved: the count of open tasks over the page's parts and
// the solved check that tells the page's owner and shows the positive feedback.
#pragma once

#include <memory>
#include <vector>

#include "view/page_part.h"

namespace kiv {

using TPartList = std::vector<std::unique_ptr<TPagePart>>;

// Open tasks of all parts (check boxes and choices count none).
int OpenTasks(const TPartList& parts);

// Run after a right answer without reaction and after a correct drop: when nothing is
// open, the wrong drag blocks vanish, OnSolved is raised and, unless its handler says no,
// the positive feedback plays for 2 seconds.
void SolvedCheck(TXPage& page, const TPartList& parts);

constexpr int kSolvedFeedbackMs = 2000;

}  // namespace kiv
