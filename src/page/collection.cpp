// Exercise collections: one file holding a header, several exercises and a footer.
#include <algorithm>
#include <string>

#include "page/parser.h"
#include "page/page_document.h"
#include "platform/encoding.h"
#include "platform/event_loop.h"
#include "platform/message_box.h"

namespace kiv {

namespace {

constexpr std::size_t kMaxRecentExercises = 20;

// A random exercise that was not shown lately.
int PickExercise(TPageDocument& page) {
  const std::vector<int>& recentExercises = page.recentExercises;
  const int count = static_cast<int>(page.exercises.size());
  auto recent = [&](int i) {
    return std::find(recentExercises.begin(), recentExercises.end(), i) != recentExercises.end();
  };
  bool anyFresh = false;
  for (int i = 0; i < count && !anyFresh; ++i) anyFresh = !recent(i);
  if (!anyFresh) {
    // Every exercise was shown lately: the one shown longest ago.
    int best = 0;
    std::ptrdiff_t bestAge = -1;
    for (int i = 0; i < count; ++i) {
      auto last = std::find(recentExercises.rbegin(), recentExercises.rend(), i);
      const std::ptrdiff_t age = last - recentExercises.rbegin();
      if (age > bestAge) {
        bestAge = age;
        best = i;
      }
    }
    return best;
  }
  for (;;) {
    const int index = page.Random(count);
    if (!recent(index)) return index;
  }
}

}  // namespace

bool TPageDocument::OpenCollection(const std::string& data) {
  std::string_view text(data);
  if (std::size_t nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
  if (text.substr(0, 4) != "KIV!") {
    ShowMessageBox("Falsches Format (ID)", "*kiv", MB_OK | MB_ICONWARNING);
    return false;
  }
  std::string countText(text.substr(4, 2));
  text = text.size() > 6 ? text.substr(6) : std::string_view();

  exercises.clear();
  recentExercises.clear();
  currentExercise = -1;
  std::size_t first = text.find("<EX>");
  if (first == std::string_view::npos) {
    exerciseHeader = Trim(text);
    exerciseFooter.clear();
  } else {
    exerciseHeader = Trim(text.substr(0, first));
    std::size_t pos = first + 4;
    for (;;) {
      std::size_t next = text.find("<EX>", pos);
      if (next == std::string_view::npos) break;
      exercises.push_back(Trim(text.substr(pos, next - pos)));
      pos = next + 4;
    }
    std::size_t end = text.find("</EX>", pos);
    if (end == std::string_view::npos) {
      exercises.push_back(Trim(text.substr(pos)));
      exerciseFooter.clear();
    } else {
      exercises.push_back(Trim(text.substr(pos, end - pos)));
      exerciseFooter.assign(text.substr(end + 5));
    }
  }
  if (exercisesLeft == -1) {
    int n;
    // A count that is not a number presents every exercise once.
    exercisesLeft = TryStrToInt(countText, n) && n >= 0 ? n : static_cast<int>(exercises.size());
  }
  exercisesTotal = exercisesLeft;
  ShowExercise(-1);
  return true;
}

void TPageDocument::ShowExercise(int index) {
  // Each pick starts from a fresh seed, so a series differs from run to run (unless the
  // seed was fixed for a scripted run).
  if (!seedFixed_) Randomize(EventLoop::Instance().Now());
  if (exercises.empty()) {
    ShowMessageBox("Keine Aufgaben vorhanden!", "*kiv", MB_OK | MB_ICONINFORMATION);
    return;
  }
  --exercisesLeft;
  if (index < 0 || index >= static_cast<int>(exercises.size())) index = PickExercise(*this);
  recentExercises.push_back(index);
  if (recentExercises.size() > kMaxRecentExercises) recentExercises.erase(recentExercises.begin());
  currentExercise = index;
  ShowCurrentExercise();
}

bool TPageDocument::ShowCurrentExercise() {
  if (currentExercise < 0 || currentExercise >= static_cast<int>(exercises.size())) return false;
  exerciseMode = true;
  ClearPage();
  showsExercise_ = true;
  SetAlias("#next", exercisesLeft > 0 ? "ex" : "");
  // Where the learner stands in the series: the task shown of all the series' tasks.
  SetVariable("extask", std::to_string(std::max(exercisesTotal - exercisesLeft, 1)));
  SetVariable("extasks", std::to_string(std::max(exercisesTotal, 1)));
  std::string page = exerciseHeader + exercises[static_cast<std::size_t>(currentExercise)] + exerciseFooter;
  EnsurePageEnding(page);
  includeStack.clear();
  includeDepth = 0;
  ShowPageText(page);
  exerciseMode = false;
  return true;
}

bool TPageDocument::ShowPageAgain() {
  if (showsExercise_) return ShowCurrentExercise();
  if (shownText_.empty()) return false;
  // Copies: showing the page replaces them.
  std::string text = shownText_;
  const std::string file = shownFile_;
  ClearPage();
  includeStack.clear();
  if (!file.empty()) includeStack.push_back(file);
  includeDepth = 0;
  ShowPageText(text);
  return true;
}

}  // namespace kiv
