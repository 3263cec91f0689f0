// The page's buttons (BUTTON tag): shown after the render, moved with the scrolled band; a
// click executes the button's link.
#pragma once

#include <memory>
#include <vector>

#include "tasks/color_button.h"
#include "view/page_part.h"

namespace kiv {

struct TTagContext;

class tButtonListe : public TPagePart {
 public:
  ~tButtonListe() override;
  TPartKind Kind() const override { return TPartKind::Buttons; }

  // A new button, hidden, owned here and parented by the page, executing its Befehl as a
  // link when clicked; its index.
  int Add(TXPage& page);
  int Count() const { return static_cast<int>(buttons_.size()); }
  tXColorButton& Button(int i) { return *buttons_[static_cast<std::size_t>(i)]; }

  void ShowOverBand(TXPage& page) override;
  void Scrolled(TXPage& page, int dy) override;

 private:
  std::vector<std::unique_ptr<tXColorButton>> buttons_;
};

// The BUTTON tag.
void ButtonTag(TTagContext& ctx, tButtonListe& buttons);

}  // namespace kiv
