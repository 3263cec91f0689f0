/*
 * Turns an input tag into a one-line field tied to a page variable. InputTag makes the hidden
 * field, applies the attributes and finally loads the variable's value; after that OnChange writes
 * the text back. Return stores it once more and posts a message that HandleMessage turns into the
 * page's command. The bound name links these steps: while it is empty, nothing is stored and no
 * command is raised.
 */
#include "tasks/entry_field.h"

#include "page/format.h"
#include "view/xpage.h"
#include "platform/form.h"
#include "platform/keys.h"
#include "tasks/answer_rules.h"
#include "tasks/attribute_rows.h"

namespace kiv {

TEntryField::TEntryField(Control* parent) : TEditControl(parent) { name = "entry field"; }

void TEntryField::KeyDown(int& key, int shift) {
  if (key == VK_RETURN) {
    if (OnKeyDown) OnKeyDown(key, shift);
    // The handler gets the key by reference, so changing it there keeps OnReturn from running.
    if (key == VK_RETURN && OnReturn) OnReturn();
    return;
  }
  TEditControl::KeyDown(key, shift);
  if (key == VK_F1 && !readOnly) CycleAccent();
}

void TEntryField::CycleAccent() {
  // The end of the selection, or the caret without one. With the caret at 4 in "cafe", index 3 is
  // replaced and the caret returns to 4, so the next F1 works on the new character.
  const int end = SelStart() + SelLength();
  if (end <= 0) return;
  char next = 0;
  if (!NextAccent(Text()[static_cast<std::size_t>(end - 1)], TAccentGroups::EntryField, next)) return;
  SetSelection(end - 1, 1);
  ReplaceSelection(std::string(1, next));
}

TEntryField& TEntryFieldPart::Make(TXPage& page) {
  field_.reset();
  name_.clear();
  field_ = std::make_unique<TEntryField>(&page);
  field_->SetVisible(false);
  TEntryField* f = field_.get();
  f->OnChange = [this, &page, f] {
    if (!name_.empty()) page.SetVariable(name_, f->Text());
  };
  f->OnReturn = [this, &page, f] {
    if (!name_.empty()) page.SetVariable(name_, f->Text());
    // The address only identifies the sender; HandleMessage compares it and does not dereference
    // it, so a message from a replaced field is ignored.
    page.PostMessage(kMsgFieldReaction, reinterpret_cast<std::intptr_t>(f));
  };
  return *f;
}

void TEntryFieldPart::Bind(TXPage& page, const std::string& name) { name_ = name; }

void TEntryFieldPart::ShowOverBand(TXPage& page) {
  if (!field_) return;
  field_->SetVisible(true);
  Form* form = page.GetForm();
  if (page.IsShowing() && form && form->Shown() && field_->CanFocus()) field_->SetFocus();
}

bool TEntryFieldPart::HandleMessage(TXPage& page, int number, std::intptr_t parameter) {
  if (number != kMsgFieldReaction || !field_ ||
      parameter != reinterpret_cast<std::intptr_t>(field_.get()))
    return false;
  // A field bound to no variable has no command to raise.
  const std::string command = name_;
  // The local copy stays valid even if the handler rebinds or destroys this part.
  if (!command.empty() && page.OnCommand) page.OnCommand(command);
  return true;
}

void InputTag(TTagContext& ctx, TEntryFieldPart& entry) {
  TXPage& page = PageOf(ctx);
  TParser& p = ctx.parser;
  TEntryField& f = entry.Make(page);
  ApplyFontFormat(f.font, ctx.format);
  if (f.font.color == kColorPageText) f.font.color = page.ColorTXT();
  if (f.font.color == kColorPageLink) f.font.color = page.linkColor;
  f.SetMargin(0);
  auto fitHeight = [&f] {
    Bitmap scratch(1, 1);
    Canvas canvas(scratch);
    canvas.font = f.font;
    // The text's height, and the border around it so the text is not cut.
    const int border = f.Border() ? 2 * TEditControl::kBorderWidth : 0;
    // The sample has a capital and descenders. Text 20 pixels high gives 24 with a border, 20
    // without.
    f.SetBounds(f.Left(), f.Top(), f.Width(), canvas.TextExtent("AgjPq").cy + border);
  };
  ReadAttributeRows(p, {
      {"COORDS", [&] {
         // The height follows the font (below).
         const Rect b = ReadPartBounds(p, page, f.Bounds());
         f.SetBounds(b.left, b.top, b.Width(), f.Height());
       }},
      {"NAME", [&] {
         std::string v;
         v = p.ReadQuoted();
         entry.Bind(page, v);
       }},
      {"VALUE", [&] {
         std::string v;
         v = p.ReadQuoted();
         // Needs the name bound by then, otherwise the value is dropped; an empty value leaves the
         // variable as it was.
         if (!v.empty() && !entry.VariableName().empty()) page.SetVariable(entry.VariableName(), v);
       }},
      {"COLOR", [&] { f.SetColor(page.ColorValue(ReadPlainValue(p))); }},
      {"NOBORDER", [&] { f.SetBorder(false); }},
      {"PASSWORD", [&] { f.passwordChar = '*'; }},
      {"MAXL", [&] { f.maxLength = ReadClampedInt(p, 0, TEntryField::kMaxLengthLimit, 0); }},
      {"UPPER", [&] { f.charCase = TCharCase::Upper; }},
      {"LOWER", [&] { f.charCase = TCharCase::Lower; }},
  });
  // Runs after the attributes because NOBORDER changes the height.
  fitHeight();
  // The field shows the variable's value: the one VALUE gave, or the one it had.
  if (!entry.VariableName().empty()) f.SetText(page.GetVariable(entry.VariableName()));
}

}  // namespace kiv
