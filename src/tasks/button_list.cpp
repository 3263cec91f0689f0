/*
 * Builds hidden buttons from tags, shows them on ShowOverBand and moves them along when the page
 * scrolls. A click reads the link text from the button at that moment, so an HREF read after Add
 * still counts.
 */
#include "tasks/button_list.h"

#include "view/xpage.h"
#include "tasks/attribute_rows.h"

namespace kiv {

tButtonListe::~tButtonListe() {
  for (auto& b : buttons_) b->SetVisible(false);
}

int tButtonListe::Add(TXPage& page) {
  auto button = std::make_unique<tXColorButton>(&page, page.ColorBGR());
  button->SetVisible(false);
  tXColorButton* b = button.get();
  // The raw pointer stays valid when buttons_ grows, since only the unique_ptr moves; page must
  // outlive the button.
  b->OnClick = [&page, b] {
    // The link rectangle is the button's, in document coordinates.
    const std::string link = b->Befehl;
    // Scrolled shifts the bounds with the page, so the offset is added back: y 40 at offset 300
    // becomes 340.
    page.ExecuteLink(link, b->Bounds().Offset(0, page.scrollOffset));
  };
  buttons_.push_back(std::move(button));
  return Count() - 1;
}

void tButtonListe::ShowOverBand(TXPage& page) {
  for (auto& b : buttons_) b->SetVisible(true);
}

void tButtonListe::Scrolled(TXPage& page, int dy) {
  for (auto& b : buttons_) {
    const Rect r = b->Bounds();
    b->SetBounds(r.Offset(0, dy));
  }
}

void ButtonTag(TTagContext& ctx, tButtonListe& buttons) {
  TXPage& page = PageOf(ctx);
  TParser& p = ctx.parser;
  tXColorButton& b = buttons.Button(buttons.Add(page));
  ReadAttributeRows(p, {
      {"COORDS", [&] {
         b.SetBounds(ReadPartBounds(p, page, b.Bounds()));
       }},
      {"CAPTION", [&] {
         std::string v;
         v = p.ReadQuoted();
         b.SetCaption(v);
       }},
      {"HREF", [&] {
         std::string v;
         v = p.ReadQuoted();
         b.Befehl = v;
       }},
      {"COLOR", [&] { b.SetColor(page.ColorValue(ReadPlainValue(p))); }},
      {"FLASH", [&] { b.SetFlashColor(page.ColorValue(ReadPlainValue(p))); }},
      {"3D", [&] { b.MouseOver = b.MouseOver3D = true; }},
  });
}

}  // namespace kiv
