#include "tasks/multiple_choice.h"

#include <algorithm>
#include <cstdio>

#include "page/named_rects.h"
#include "page/parser.h"
#include "platform/encoding.h"
#include "tasks/feedback.h"
#include "tasks/text_pieces.h"
#include "view/key_focus.h"

namespace kiv {

namespace {

constexpr char kCommandMark = '\xA7';  // "§": the link is a command
constexpr int kMaxCellSide = 2000;
constexpr int kMaxCorner = 100000;

std::string Format(const char* pattern, int a, int b, int c, int d = 0) {
  char text[160];
  std::snprintf(text, sizeof text, pattern, a, b, c, d);
  return text;
}

int NumberOr(std::string_view text, int fallback) {
  int n = 0;
  return TryStrToInt(Trim(text), n) ? n : fallback;
}

}  // namespace

void TMultipleChoice::SetAnswers(std::vector<std::string> written, int cells, TXPage& page) {
  // Answers without a cell could never be chosen; the right one is written first and stays.
  if (static_cast<int>(written.size()) > cells) written.resize(static_cast<std::size_t>(std::max(0, cells)));
  answers_ = std::move(written);
  right_ = answers_.empty() ? std::string() : answers_.front();
  const int n = static_cast<int>(answers_.size());
  if (n == 0) return;
  const int exchanges = 4 + page.Random(12);
  for (int i = 0; i < exchanges; ++i)
    std::swap(answers_[static_cast<std::size_t>(page.Random(n))],
              answers_[static_cast<std::size_t>(page.Random(n))]);
}

std::string TMultipleChoice::Markup(const TChoiceGrid& g, int number) const {
  const std::string command = std::string(1, kCommandMark) + "mchx" + (number > 1 ? std::to_string(number) : "");
  std::string text;
  const int cells = g.rows * g.columns;
  for (int i = 0; i < cells; ++i) {
    const int column = i / g.rows;
    const int row = i % g.rows;
    const int cx = g.x + column * g.w;
    const int cy = g.y + row * g.h;
    const std::string k = std::to_string(i + 1);
    text += Format("<box coords=%d,%d,%d,%d align=m>", cx, cy, g.w, g.h);
    if (i >= static_cast<int>(answers_.size())) continue;
    const std::string& answer = answers_[static_cast<std::size_t>(i)];
    const bool right = answer == right_;
    if (!answered_) {
      const std::string choice = right ? "+" : "-[" + answer + "]";
      text += "<a href=\"" + command + choice + "@" + k + "\" key=" + k + ">" + answer + "</a>";
    } else if (!right) {
      text += "<st>" + answer + "</st>";
    } else {
      text += "<u>" + answer + "</u>";
      text += Format("<box coords=%d,%d,1,%d color=#ff00ff> ", cx, g.y, row * g.h + g.h / 2);
      text += Format("<box coords=%d,%d,%d,1 color=#ff00ff> ", cx, g.y + row * g.h + g.h / 2, 200);
    }
  }
  return text;
}

namespace {

struct TMultipleReading {
  explicit TMultipleReading(TXPage& p) : page(p) {}
  TXPage& page;
  TChoiceGrid grid;
  std::string written;
  bool txtGiven = false;
  std::string reaction;
};

constexpr TAttribute<TMultipleReading> kMultipleAttributes[] = {
    {"COORDS",
     [](TParser& p, TMultipleReading& r) {
       const TXPage::Coords c = r.page.CoordinateList(p.ReadValue());
       auto given = [](int v, int bound) { return v == kNotGiven ? 0 : std::clamp(v, -bound, bound); };
       r.grid.x = given(c.x, kMaxCorner);
       r.grid.y = given(c.y, kMaxCorner);
       r.grid.w = std::max(0, given(c.w, kMaxCellSide));
       r.grid.h = std::max(0, given(c.h, kMaxCellSide));
     }},
    {"DIM",
     [](TParser& p, TMultipleReading& r) {
       const std::vector<std::string> parts = SplitPieces(p.ReadValue(), ',');
       const int side = TMultipleChoice::kMaxSide;
       r.grid.rows = std::clamp(parts.size() > 0 ? NumberOr(parts[0], 1) : 1, 1, side);
       r.grid.columns = std::clamp(parts.size() > 1 ? NumberOr(parts[1], 1) : 1, 1, side);
     }},
    {"COLOR", [](TParser& p, TMultipleReading&) { p.ReadValue(); }},
    {"TXT",
     [](TParser& p, TMultipleReading& r) {
       r.written = p.ReadQuoted();
       r.txtGiven = true;
     }},
    {"REACTION", [](TParser& p, TMultipleReading& r) { r.reaction = p.ReadValue(); }},
};

}  // namespace

std::string TMultipleChoice::ReadTag(TTagContext& ctx, int number, bool keepAnswers) {
  TXPage& page = PageOf(ctx);
  if (!keepAnswers) answers_.clear();
  TMultipleReading r{page};
  ReadAttributes(ctx.parser, kMultipleAttributes, r);
  reaction_ = r.reaction;
  if (r.txtGiven && !keepAnswers) SetAnswers(SplitPieces(r.written, '|'), r.grid.rows * r.grid.columns, page);
  return Markup(r.grid, number);
}

std::string TChoiceQuestions::ReadTag(TTagContext& ctx) {
  if (read_ >= static_cast<std::size_t>(kMaxQuestions)) return {};
  // Met again when the page is built anew: its answers stay where they were.
  const bool again = read_ < questions_.size();
  if (!again) questions_.emplace_back();
  TMultipleChoice& question = questions_[read_++];
  const bool keep = question.Answered() || (again && !question.Answers().empty());
  std::string markup = question.ReadTag(ctx, static_cast<int>(read_), keep);
  if (read_ > 1) markup += CurrentQuestionKeys();
  return markup;
}

std::string TChoiceQuestions::CurrentQuestionKeys() const {
  // Each question binds the digits to its own answers, and the last binding would win:
  // with several questions the digits go to the current one instead.
  std::size_t most = 0;
  for (std::size_t i = 0; i < read_; ++i) most = std::max(most, questions_[i].Answers().size());
  std::string text;
  for (std::size_t k = 1; k <= most; ++k) {
    const std::string digit = std::to_string(k);
    text += "<a href=\"" + std::string(1, kCommandMark) + "mchx" + kCurrentMark + digit + "\" key=" + digit + "></a>";
  }
  return text;
}

int TChoiceQuestions::QuestionOfLink(const std::string& name) {
  if (name.size() < 5 || name[0] != kCommandMark || name.compare(1, 4, "mchx") != 0) return 0;
  std::size_t digits = 0;
  while (5 + digits < name.size() && digits < 3 && name[5 + digits] >= '0' && name[5 + digits] <= '9') ++digits;
  int number = 1;
  if (digits > 0) TryStrToInt(std::string_view(name).substr(5, digits), number);
  return number;
}

int TChoiceQuestions::CurrentQuestion(TXPage& page) const {
  const auto open = [&](int number) {
    if (number < 1 || number > Count()) return false;
    const TMultipleChoice& q = questions_[static_cast<std::size_t>(number - 1)];
    return !q.Answers().empty() && !q.Answered();
  };
  // The question whose answer has the keyboard ring.
  const int stop = FocusedStop(page);
  if (stop >= 0 && page.linkRects) {
    const TFocusStop focus = FocusStops(page)[static_cast<std::size_t>(stop)];
    if (focus.linkRect >= 0) {
      const tNamed_rectangle_list& rects = *page.linkRects;
      const int number = QuestionOfLink(rects.Name(rects[focus.linkRect].nameIndex));
      if (open(number)) return number;
    }
  }
  for (int number = 1; number <= Count(); ++number)
    if (open(number)) return number;
  return 0;
}

TChoiceFeedback TChoiceQuestions::Choose(TXPage& page, std::string_view rest) {
  if (!rest.empty() && rest.front() == kCurrentMark) {
    // A digit key: that answer of the current question.
    int k = 0;
    const int number = CurrentQuestion(page);
    if (number == 0 || !TryStrToInt(rest.substr(1), k)) return TChoiceFeedback::None;
    const TMultipleChoice& question = questions_[static_cast<std::size_t>(number - 1)];
    if (k < 1 || k > static_cast<int>(question.Answers().size())) return TChoiceFeedback::None;
    const std::string& answer = question.Answers()[static_cast<std::size_t>(k - 1)];
    const std::string choice = answer == question.RightAnswer() ? "+" : "-[" + answer + "]";
    return Choose(page, (number > 1 ? std::to_string(number) : std::string()) + choice);
  }
  std::size_t digits = 0;
  while (digits < rest.size() && digits < 3 && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
  int number = 1;
  if (digits > 0) TryStrToInt(rest.substr(0, digits), number);
  rest.remove_prefix(digits);
  if (number < 1 || number > Count()) return TChoiceFeedback::None;
  TMultipleChoice& question = questions_[static_cast<std::size_t>(number - 1)];
  if (!question.Reaction().empty()) {
    // Every choice raises its command: the links stay on the page, and their answers stay
    // in the list for the digit keys of a page with several questions.
    const std::string command = question.Reaction() + std::string(rest);
    // Last: the command may show another page, which ends this part.
    if (page.OnCommand) page.OnCommand(command);
    return TChoiceFeedback::None;
  }
  // Answered already (or nothing to choose): the answered view has no links left, and a
  // digit key does nothing.
  if (question.Answers().empty() || question.Answered()) return TChoiceFeedback::None;
  const bool right = !rest.empty() && rest.front() == '+';
  question.SetAnswered();
  const int scroll = page.scrollOffset;
  // Closed to the pointer until the answered view is shown.
  page.DisableInput();
  // The page is built again around this part, each tag meeting its question once more; the
  // feedback plays over the page still shown, and the answered view comes after it.
  read_ = 0;
  const bool built = page.BuildPageAgainKeeping(page.TakePart(*this));
  PlayFeedback(page, right, kFeedbackMs);
  if (built)
    page.ShowBuiltPage(scroll);
  else
    page.EnableInput();
  return right ? TChoiceFeedback::Positive : TChoiceFeedback::Negative;
}

bool TChoiceQuestions::Link(TXPage& page, const std::string& name) {
  if (name.rfind("mchx", 0) != 0) return false;
  Choose(page, std::string_view(name).substr(4));
  return true;
}

void ReadMultipleTag(TTagContext& ctx, TChoiceQuestions& questions) {
  PageOf(ctx).insertText = questions.ReadTag(ctx);
}

}  // namespace kiv
