/*
 * Keeps the typing fields of a page, both free EDIT fields and gaps in the running text. The tag
 * readers create hidden fields, AfterLayout puts the gap fields over their words, PaintRun stores
 * each word as a picture, and ShowOverBand makes the fields visible. A field's verdict sets the
 * pending reaction and posts a message, and HandleMessage carries the reaction out later. The
 * index of a field is also the task index in the text format, which ties a run of text to its
 * field.
 */
#include "tasks/typing_tasks.h"

#include <algorithm>

#include "page/format.h"
#include "page/parser.h"
#include "view/xpage.h"
#include "platform/files.h"
#include "platform/form.h"
#include "tasks/attribute_rows.h"
#include "tasks/evaluation.h"
#include "view/interaction.h"
#include "view/key_focus.h"

namespace kiv {

namespace {

// Index 254 is the last a gap can have. EDIT fields use up indexes from the same count.
constexpr int kMaxGapIndex = 254;  // higher task indexes mark drag holes
constexpr const char* kGapHint = "Hilfe mit F12!";
constexpr const char* kGapHintKey = "#gap_hint";

bool IsTypingGap(const TXText& run) {
  return run.format->taskIndex >= 0 && run.format->taskIndex <= kMaxGapIndex && !run.text.empty() &&
         run.text != " ";
}

// The style's own colour is replaced by black, and the height is adapted for an answer field.
void SetFieldFont(TXRichEdit& field, const tStylePart& style) {
  ApplyFontFormat(field.font, style);
  field.font.color = kBlack;
  field.font.height = AnswerFieldFontHeight(field.font.height);
}

// The address serves only as a mark to compare with, and is not turned back into a pointer.
std::intptr_t Tag(const TXRichEdit& field) { return reinterpret_cast<std::intptr_t>(&field); }

// The hint of a gap without TIP, in the learner's interface language when it has the words.
std::string GapHint(TXPage& page) {
  // The handler may replace the key with words. If the text comes back empty or still begins with
  // "#", the built-in hint is used.
  std::string text = kGapHintKey;
  if (page.OnSpecialCode) page.OnSpecialCode(text);
  return text.empty() || text.front() == '#' ? kGapHint : text;
}

}  // namespace

// The command "score" after two attempts becomes "score#2+".
std::string RightReaction(const std::string& command, int attempts) {
  return command + "#" + std::to_string(attempts) + "+";
}

// A file extension marks the reaction as a page to load; anything else is a command.
bool IsPageReaction(const std::string& reaction) { return !ExtractFileExt(reaction).empty(); }

// "score" becomes "score-", while a page name stays as it is. An empty command becomes "-".
std::string WrongReaction(const std::string& command) {
  return IsPageReaction(command) ? command : command + "-";
}

tTippAufgabenListe::tTippAufgabenListe() = default;

tTippAufgabenListe::~tTippAufgabenListe() = default;

// The four lists grow together and share one index. The handlers hold the field's address, which
// stays the same when the lists grow because the field lies on the heap.
int tTippAufgabenListe::Add(TXPage& page, bool gap) {
  auto field = std::make_unique<TXRichEdit>(&page);
  // Stays hidden until ShowOverBand, and OpenTasks counts visible fields only.
  field->SetVisible(false);
  const int index = Count();
  TXRichEdit* f = field.get();
  f->OnRichtig = [this, &page, f] { Richtig(page, f); };
  f->OnFalsch = [this, &page, f] { Falsch(page, f); };
  if (gap) f->OnReturn = [this, &page, f] { GapReturn(page, f); };
  fields_.push_back(std::move(field));
  pictures_.push_back(std::make_unique<Bitmap>());
  gap_.push_back(gap);
  wordRects_.emplace_back();
  return index;
}

int tTippAufgabenListe::IndexOf(const TXRichEdit* field) const {
  for (std::size_t i = 0; i < fields_.size(); ++i)
    if (fields_[i].get() == field) return static_cast<int>(i);
  return -1;
}

void tTippAufgabenListe::Richtig(TXPage& page, TXRichEdit* field) {
  PassFocusOn(page, *field);
  // Everything that may load another page (and so free this field) runs after the key.
  checkPending_ = field->Command.empty();
  pendingReaction_ = field->Command.empty() || IsPageReaction(field->Command)
                         ? field->Command
                         : RightReaction(field->Command, field->Attempts());
  page.PostMessage(kMsgFieldReaction, Tag(*field));
}

void tTippAufgabenListe::Falsch(TXPage& page, TXRichEdit* field) {
  PassFocusOn(page, *field);
  checkPending_ = false;
  pendingReaction_ = WrongReaction(field->Command);
  page.PostMessage(kMsgFieldReaction, Tag(*field));
}

void tTippAufgabenListe::GapReturn(TXPage& page, TXRichEdit* field) {
  const int i = IndexOf(field);
  // Draws only for a gap without a command whose field is already hidden; a judgement that merely
  // resets the input leaves the field visible.
  if (i < 0 || !field->Command.empty() || field->Visible()) return;
  // The solved word appears where the gap was.
  const Bitmap& picture = GapPicture(i);
  const Rect r = wordRects_[static_cast<std::size_t>(i)];
  page.Buffer().CopyFrom(picture, picture.Bounds(), r.left, r.top);
  page.Invalidate(MakeRect(r.left, r.top - page.scrollOffset, picture.Width(), picture.Height()));
}

bool tTippAufgabenListe::HandleMessage(TXPage& page, int number, std::intptr_t parameter) {
  if (number != kMsgFieldReaction) return false;
  bool ours = false;
  // The message must carry the address of one of this list's fields; otherwise it is left to
  // others.
  for (const auto& f : fields_) ours = ours || Tag(*f) == parameter;
  if (!ours) return false;
  // Both values are copied and cleared first, because the members may no longer exist once the
  // reaction runs.
  const std::string reaction = pendingReaction_;
  const bool check = checkPending_;
  pendingReaction_.clear();
  checkPending_ = false;
  // From here on this list may be gone: a reaction loads another page.
  if (check) {
    SolvedCheck(page, page.parts);
    return true;
  }
  if (reaction.empty()) return true;
  if (IsPageReaction(reaction)) {
    page.SetXFile(reaction);
  } else if (page.OnCommand) {
    page.OnCommand(reaction);
  }
  // Unless a field of the page now shown took the keyboard.
  if (!page.focusGiven && page.CanFocus()) page.SetFocus();
  return true;
}

void tTippAufgabenListe::AfterLayout(TXPage& page) {
  if (!page.layoutRuns) return;
  const tFormatted_text_list& runs = *page.layoutRuns;
  // One gap may be spread over several runs; their texts are gathered here under the field's
  // index.
  std::vector<std::string> words(fields_.size());
  for (const TXText& run : runs) {
    if (!IsTypingGap(run) || run.format->taskIndex >= Count()) continue;
    const std::size_t i = static_cast<std::size_t>(run.format->taskIndex);
    TXRichEdit& f = *fields_[i];
    // Several words: the field lies over the last one.
    Rect r = MakeRect(run.x, run.baseline - run.ascent, run.width, run.ascent + run.descent);
    wordRects_[i] = r;
    // Two extra pixels above and below make room for the border.
    if (f.Border()) r = {r.left, r.top - 2, r.right, r.bottom + 2};
    f.SetBounds(r.Offset(0, -page.scrollOffset));
    f.SetColor(kWhite);
    SetFieldFont(f, *run.format);
    f.SetMargin(0);
    // The runs "guten" and "Tag" give the answer "guten Tag".
    if (!words[i].empty()) words[i] += ' ';
    words[i] += run.text.view();
  }
  // A gap written without LSG takes its own words as the answer.
  for (std::size_t i = 0; i < fields_.size(); ++i)
    if (gap_[i] && fields_[i]->Lsg().empty() && !words[i].empty()) fields_[i]->SetLsg({words[i]});
}

bool tTippAufgabenListe::PaintRun(TXPage& page, Canvas& buffer, int runIndex, const TXText& run) {
  if (!IsTypingGap(run)) return false;
  // A run whose index has no field is still claimed, with nothing drawn, because there is no
  // picture to store it in.
  if (run.format->taskIndex >= Count()) return true;
  // The word is drawn, taken into the field's picture, and the gap restored.
  const Rect r{run.x, run.baseline - run.ascent, run.x + run.width, run.baseline - run.ascent + run.height + 1};
  // Holds what was in the buffer before the word, so that the solution does not stay visible in
  // the gap.
  Bitmap saved;
  saved.SetSize(std::max(r.Width(), 1), std::max(r.Height(), 1));
  saved.CopyFrom(buffer.Target(), r, 0, 0);
  ApplyFontFormat(buffer.font, *run.format);
  // The two placeholder colours stand for the page's own text and link colours.
  if (buffer.font.color == kColorPageText) buffer.font.color = page.ColorTXT();
  if (buffer.font.color == kColorPageLink) buffer.font.color = page.linkColor;
  ApplyBackground(buffer, *run.format);
  buffer.charExtra = run.format->tracking;
  buffer.TextOutBaseline(run.x, run.baseline - page.scrollOffset, run.text);
  Bitmap& picture = GapPicture(run.format->taskIndex);
  picture.SetSize(saved.Width(), saved.Height());
  picture.CopyFrom(buffer.Target(), r, 0, 0);
  buffer.Target().CopyFrom(saved, saved.Bounds(), r.left, r.top);
  return true;
}

void tTippAufgabenListe::ShowOverBand(TXPage& page) {
  Form* form = page.GetForm();
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    TXRichEdit& f = *fields_[i];
    f.SetVisible(true);
    f.Invalidate();
    // Only the first field asks for the keyboard. focusGiven tells HandleMessage not to take it
    // back for the page.
    if (i == 0 && form && form->Shown() && f.CanFocus()) {
      f.SetFocus();
      page.focusGiven = true;
    }
  }
}

bool tTippAufgabenListe::TakeFocus(TXPage& page) {
  // The keyboard is not taken while a page part is being dragged.
  if (fields_.empty() || InteractionOf(page).dragPart != nullptr) return false;
  TXRichEdit& first = *fields_.front();
  if (!page.IsShowing() || !first.CanFocus()) return false;
  first.SetFocus();
  return true;
}

int tTippAufgabenListe::OpenTasks() const {
  return static_cast<int>(std::count_if(fields_.begin(), fields_.end(),
                                        [](const auto& f) { return f->Visible(); }));
}

void EditTag(TTagContext& ctx, tTippAufgabenListe& tasks) {
  TXPage& page = PageOf(ctx);
  TParser& p = ctx.parser;
  // The reference stays good because the field itself does not move. Its font is set before the
  // attributes are read, as COORDS measures text with it.
  TXRichEdit& f = tasks.Field(tasks.Add(page, false));
  f.Command.clear();
  SetFieldFont(f, ctx.format);
  f.SetCentered(true);
  f.SetHilfe("", nullptr);
  auto random = [&page](int n) { return page.Random(n); };
  ReadAttributeRows(p, {
      {"COORDS", [&] {
         f.SetBounds(ReadPartBounds(p, page, f.Bounds()));
         const int h = f.Height();
         Bitmap scratch(1, 1);
         Canvas canvas(scratch);
         canvas.font = f.font;
         // With a text height of 20, a field 30 high gets a margin of 5; at 20 or 41 it gets 2.
         const int textHeight = canvas.TextExtent("ABOPqgj").cy;
         // A field up to twice the text height centres the text by its margin.
         f.SetMargin(textHeight < h && h <= 2 * textHeight ? (h - textHeight) / 2 : 2);
       }},
      {"LSG", [&] { f.SetLsg(SplitEditSolutions(ReadQuotedValue(p, page))); }},
      {"HELP", [&] { f.SetHilfe(ReadQuotedValue(p, page), random); }},
      {"TIP", [&] { f.hint = ReadQuotedValue(p, page); }},
      {"REACTION", [&] {
         std::string v;
         v = p.ReadQuoted();
         f.Command = v;
       }},
      {"COLOR", [&] { f.SetColor(page.ColorValue(ReadPlainValue(p))); }},
      {"NOBORDER", [&] { f.SetBorder(false); }},
      {"INIT", [&] { f.SetPreset(ReadQuotedValue(p, page)); }},
  });
}

int GapTag(TTagContext& ctx, tTippAufgabenListe& tasks) {
  TXPage& page = PageOf(ctx);
  TParser& p = ctx.parser;
  // Refused before Add, so no field is created without a usable index.
  if (tasks.Count() > kMaxGapIndex) return -1;
  const int index = tasks.Add(page, true);
  TXRichEdit& f = tasks.Field(index);
  f.Command.clear();
  f.hint = GapHint(page);
  p.Quiet();
  p.TakeError();
  // The order is fixed: HELP is looked for only after an LSG.
  p.Expect("LSG");
  if (!p.TakeError()) {
    std::string v;
    v = p.ReadQuoted();
    // An empty or unreadable LSG leaves the gap its own words as the answer (AfterLayout).
    if (!v.empty()) f.SetLsg(SplitGapSolutions(v));
    p.Expect("HELP");
    if (!p.TakeError()) {
      v = p.ReadQuoted();
      f.SetHilfe(v, [&page](int n) { return page.Random(n); });
    }
  }
  // Clears the error of an attribute that was not found, so that it is not taken for a failure of
  // the next search.
  p.TakeError();
  p.ReadUntil("TIP");
  if (!p.TakeError()) {
    std::string v;
    v = p.ReadQuoted();
    // If the value cannot be read, the general hint set above stays.
    if (!p.TakeError()) f.hint = v;
  }
  p.TakeError();
  p.ReadUntil("REACTION");
  if (!p.TakeError()) {
    std::string v;
    v = p.ReadQuoted();
    if (!p.TakeError()) f.Command = v;
  }
  p.TakeError();
  // The text that follows carries this index in its format; AfterLayout and PaintRun find the
  // field by it.
  ctx.format.taskIndex = index;
  return index;
}

void GapWithoutBorder(TTagContext& ctx, tTippAufgabenListe& tasks) {
  // Relies on the index GapTag left in the format; any value outside the list is ignored.
  const int i = ctx.format.taskIndex;
  if (i >= 0 && i < tasks.Count()) tasks.Field(i).SetBorder(false);
}

}  // namespace kiv
