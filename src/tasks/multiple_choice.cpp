#include "tasks/multiple_choice.h"

#include <algorithm>
#include <cstdio>

#include "platform/encoding.h"
#include "page/parser.h"
#include "tasks/text_pieces.h"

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

std::string TMultipleChoice::Markup(const TChoiceGrid& g) const {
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
      text += "<a href=\"" + std::string(1, kCommandMark) + "mchx" + choice + "@" + k + "\" key=" + k + ">" +
              answer + "</a>";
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

std::string TMultipleChoice::ReadTag(TTagContext& ctx) {
  TXPage& page = PageOf(ctx);
  if (!answered_) answers_.clear();
  TMultipleReading r{page};
  ReadAttributes(ctx.parser, kMultipleAttributes, r);
  reaction_ = r.reaction;
  const TChoiceGrid& grid = r.grid;
  const std::string& written = r.written;
  const bool txtGiven = r.txtGiven;
  if (txtGiven && !answered_) SetAnswers(SplitPieces(written, '|'), grid.rows * grid.columns, page);
  return Markup(grid);
}

TChoiceFeedback TMultipleChoice::Choose(TXPage& page, std::string_view rest) {
  // Chosen already (or nothing to choose): a second click or key does nothing.
  if (answers_.empty() || answered_) return TChoiceFeedback::None;
  if (!reaction_.empty()) {
    const std::string command = reaction_ + std::string(rest);
    answers_.clear();
    // Last: the command may show another page.
    if (page.OnCommand) page.OnCommand(command);
    return TChoiceFeedback::None;
  }
  const bool right = !rest.empty() && rest.front() == '+';
  SetAnswered();
  ShowSeriesTaskAgain(page);
  answers_.clear();
  return right ? TChoiceFeedback::Positive : TChoiceFeedback::Negative;
}

void ReadMultipleTag(TTagContext& ctx, TMultipleChoice& choice) {
  PageOf(ctx).insertText = choice.ReadTag(ctx);
}

bool ShowSeriesTaskAgain(TXPage& page) {
  const int task = page.currentExercise;
  if (task < 0 || task >= static_cast<int>(page.exercises.size())) return false;
  page.exerciseMode = true;
  page.ClearPage();
  page.SetAlias("#next", page.exercisesLeft > 0 ? "ex" : "");
  std::string text = page.exerciseHeader + page.exercises[static_cast<std::size_t>(task)] + page.exerciseFooter;
  TXPage::EnsurePageEnding(text);
  page.includeStack.clear();
  page.includeDepth = 0;
  page.ShowPageText(text);
  page.exerciseMode = false;
  page.SetScrollPosition(0);
  page.RenderPage();
  return true;
}

}  // namespace kiv
