// Multiple choice: a grid of boxes with one link per answer, generated as markup. Choosing
// raises the question's reaction, or plays the feedback and then shows the page again with
// the right answer marked.
//
// The questions of a page live in one page part. When the page is built again to show an
// answer, that part is kept across the clear, so each MULTIPLE tag meets its own question
// again and shows the same answers in the same order.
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

// One question.
class TMultipleChoice {
 public:
  static constexpr int kMaxSide = 20;  // cells per column and columns, each

  const std::vector<std::string>& Answers() const { return answers_; }
  const std::string& RightAnswer() const { return right_; }
  const std::string& Reaction() const { return reaction_; }
  bool Answered() const { return answered_; }
  void SetAnswered() { answered_ = true; }

  // The answers as written (the first is right), kept up to the cells there are, then
  // mixed by 4 to 15 exchanges.
  void SetAnswers(std::vector<std::string> written, int cells, TXPage& page);
  // The cells of the grid with the answers, as links or, answered, as plain text with the
  // right one marked. Questions after the first name their number in their links.
  std::string Markup(const TChoiceGrid& grid, int number) const;
  // Reads a MULTIPLE tag; the result is the markup the page reads in its place. keepAnswers:
  // the question is built again (answered, or its page shown anew) with the answers it has.
  std::string ReadTag(TTagContext& ctx, int number, bool keepAnswers);

 private:
  std::vector<std::string> answers_;
  std::string right_;
  std::string reaction_;
  bool answered_ = false;
};

// The questions of a page, in the order of their tags; answers their "mchx" links.
class TChoiceQuestions : public TPagePart {
 public:
  static constexpr int kFeedbackMs = 1500;
  // More questions than this on one page are not shown.
  static constexpr int kMaxQuestions = 64;

  TPartKind Kind() const override { return TPartKind::CheckBoxes; }
  int Count() const { return static_cast<int>(questions_.size()); }
  const TMultipleChoice& Question(int i) const { return questions_[static_cast<std::size_t>(i)]; }

  // MULTIPLE: the markup of the next question of the page.
  std::string ReadTag(TTagContext& ctx);
  // What follows "mchx" in a link: the question's number when it is not the first, then
  // "+" or "-[answer]"; or "=" and an answer's number, that answer of the current question.
  // With a reaction, raises it, at every choice; otherwise builds the page again with the
  // question answered, plays the feedback and then shows the answered view. Returns which
  // feedback was played.
  TChoiceFeedback Choose(TXPage& page, std::string_view rest);

  bool Link(TXPage& page, const std::string& name) override;

  // The question the digit keys answer: the one whose answer has the keyboard ring, else
  // the first still open; 0 for none.
  int CurrentQuestion(TXPage& page) const;

 private:
  static constexpr char kCurrentMark = '=';
  // The keys of the current question, bound once a page has a second question.
  std::string CurrentQuestionKeys() const;
  // The question a choice link belongs to (1 = the first); 0 for another link.
  static int QuestionOfLink(const std::string& name);

  std::vector<TMultipleChoice> questions_;
  std::size_t read_ = 0;  // questions met by the scan of the page in view
};

// MULTIPLE: the generated markup is handed to the scan through the page's insert text.
void ReadMultipleTag(TTagContext& ctx, TChoiceQuestions& questions);

}  // namespace kiv
