/*
 * Connects a page to the view code by filling in its hooks: loading and adding pictures, clearing
 * them, finishing the layout and growing boxes. The lambdas keep the page's address, so the page
 * must stay where it is for as long as its hooks can be called.
 */
#include <algorithm>

#include "page/layout.h"
#include "view/body_tags.h"
#include "view/boxes.h"
#include "view/picture_list.h"
#include "view/render.h"

namespace kiv {

namespace {

tPicture_list& PicturesOf(TXPage& page) {
  if (!page.pictures) page.pictures = MakeOwned<tPicture_list>();
  return *page.pictures;
}

}  // namespace

void AttachPageView(TXPage& page) {
  TXPage* p = &page;
  PicturesOf(page);
  // Hooks that are already set here are kept, so a page may bring its own.
  if (!page.FindOrAddPictureHook)
    page.FindOrAddPictureHook = [p](const std::string& path) { return PicturesOf(*p).Load(path); };
  if (!page.AddEmptyPictureHook) {
    page.AddEmptyPictureHook = [p](int width, int height, Bitmap*& bmp) {
      tPicture_list& list = PicturesOf(*p);
      int index = list.AddEmpty(width, height);
      TXPicture* picture = list.Item(index);
      bmp = picture ? &picture->bitmap : nullptr;
      return index;
    };
  }
  page.ClearPageHooks.push_back([p] {
    // Tests the pointer instead of calling PicturesOf, so that clearing does not create a list
    // just to empty it.
    if (p->pictures) p->pictures->Purge();
  });

  if (!page.FinishLayoutHook) page.FinishLayoutHook = [p] { FinishPageLayout(*p); };

  TLayoutHooks& hooks = LayoutHooksOf(page);
  if (!hooks.picture) {
    hooks.picture = [p](int index) -> const Bitmap* {
      TXPicture* picture = p->pictures ? p->pictures->Item(index) : nullptr;
      return picture ? &picture->bitmap : nullptr;
    };
  }
  // A box without a height grows with its text: it ends 4 pixels below the text.
  hooks.wordInBox = [p](int box, int layoutY) {
    TBox* b = p->boxes ? p->boxes->At(box) : nullptr;
    // With y = 100 and layoutY = 130 the height becomes 34.
    if (b != nullptr && b->grows) b->height = layoutY - b->y + 4;
  };
  hooks.boxHeightFromRuns = [p](int box, int baseline) {
    TBox* b = p->boxes ? p->boxes->At(box) : nullptr;
    // Only a box still without a height takes one from its runs; a given height stays.
    if (b != nullptr && b->height == kNotGiven) b->height = baseline - b->y;
  };
}

}  // namespace kiv
