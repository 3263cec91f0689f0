// Multiple choice: a grid of boxes with one link per answer, generated as markup. Choosing
// raises the question's reaction, or, in an exercise series, shows the task again with the
// right answer marked.
//
// The state outlives the page: the answered view rebuilds the same task from the same
// answers after the page was cleared, so the page keeps one TMultipleChoice for its whole
// life rather than as a part.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "view/xpage.h"

namespace kiv {

// Where a question's cells go: the grid's corner, the size of a cell, cells per column
// (top to bottom) and columns.
struct TChoiceGrid {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  int rows = 1;
  int columns = 1;
};

enum class TChoiceFeedback { None, Positive, Negative };

class TMultipleChoice {
 public:
  static constexpr int kMaxSide = 20;  // cells per column and columns, each
  static constexpr int kFeedbackMs = 1500;

  const std::vector<std::string>& Answers() const { return answers_; }
  const std::string& RightAnswer() const { return right_; }
  const std::string& Reaction() const { return reaction_; }
  bool Answered() const { return answered_; }
  // A choice without reaction: the task is built again showing the answer.
  void SetAnswered() { answered_ = true; }
  // The next series task is picked: its question is open again.
  void ResetAnswered() { answered_ = false; }

  // The answers as written (the first is right), kept up to the cells there are, then
  // mixed by 4 to 15 exchanges.
  void SetAnswers(std::vector<std::string> written, int cells, TXPage& page);
  // The cells of the grid with the answers, as links or, answered, as plain text with the
  // right one marked.
  std::string Markup(const TChoiceGrid& grid) const;
  // Reads a MULTIPLE tag; the result is the markup the page reads in its place.
  std::string ReadTag(TTagContext& ctx);
  // The link command "mchx" with what follows it ("+" or "-[answer]"). The result asks the
  // caller for the feedback animation (kFeedbackMs) when there is no reaction.
  TChoiceFeedback Choose(TXPage& page, std::string_view rest);

 private:
  std::vector<std::string> answers_;
  std::string right_;
  std::string reaction_;
  bool answered_ = false;
};

// MULTIPLE: the generated markup is handed to the scan through the page's insert text.
void ReadMultipleTag(TTagContext& ctx, TMultipleChoice& choice);

// Clears the page and shows the current task of the exercise series again; false when no
// series task is shown.
bool ShowSeriesTaskAgain(TXPage& page);

}  // namespace kiv
