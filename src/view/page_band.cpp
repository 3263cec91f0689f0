#include "view/page_band.h"

#include <algorithm>

#include "page/named_rects.h"
#include "platform/form.h"
#include "view/boxes.h"
#include "view/device_buffer.h"
#include "view/xbitmap.h"
#include "view/xpage.h"

namespace kiv {

bool HoldsWholePage(TXPage& page) {
  if (!page.parts.empty() || !page.destRect.IsEmpty()) return true;
  if (page.boxes) {
    for (int i = 0; i < page.boxes->Count(); ++i)
      if ((*page.boxes)[i].shape == TBoxShape::Random) return true;
  }
  return false;
}

int PageRows(TXPage& page) {
  return HoldsWholePage(page) ? std::min(page.docHeight, kMaxBufferHeight - 16) : page.docHeight;
}

int PageExtent(TXPage& page) {
  const int client = page.Height();
  const int doc = PageRows(page);
  return client < doc ? doc + 16 : client;
}

TBandRows ChooseBandRows(TXPage& page, int viewTop) {
  const int extent = PageExtent(page);
  const int view = std::max(0, page.Height());
  TBandRows rows;
  if (HoldsWholePage(page) || extent <= view + 2 * kBandMargin) {
    rows.bottom = rows.safeBottom = extent;
    return rows;
  }
  rows.repaints = true;
  const int viewBottom = viewTop + view;
  rows.top = std::max(0, viewTop - kBandMargin);
  rows.bottom = std::min(extent, viewBottom + kBandMargin);
  // Link images are captured whole: a link the view meets lies wholly in the band.
  if (page.linkRects) {
    const tNamed_rectangle_list& rects = *page.linkRects;
    for (int i = 0; i < rects.Count(); ++i) {
      const Rect& r = rects[i].rect;
      if (r.IsEmpty() || r.bottom <= viewTop || r.top >= viewBottom) continue;
      rows.top = std::min(rows.top, std::max(0, r.top));
      rows.bottom = std::max(rows.bottom, std::min(extent, r.bottom));
    }
  }
  // An absurd link stays cut; the band never grows past the buffer's limit.
  if (rows.bottom - rows.top > kMaxBufferHeight) {
    rows.top = std::max(0, viewTop - kBandMargin);
    rows.bottom = std::min(rows.top + kMaxBufferHeight, extent);
  }
  // The view may move as long as it meets no link that lies partly outside the band.
  rows.safeTop = rows.top;
  rows.safeBottom = rows.bottom;
  if (page.linkRects) {
    const tNamed_rectangle_list& rects = *page.linkRects;
    for (int i = 0; i < rects.Count(); ++i) {
      const Rect& r = rects[i].rect;
      if (r.IsEmpty()) continue;
      if (r.top < rows.top && r.bottom > rows.top && rows.top > 0) rows.safeTop = std::max(rows.safeTop, r.bottom);
      if (r.top < rows.bottom && r.bottom > rows.bottom && rows.bottom < extent)
        rows.safeBottom = std::min(rows.safeBottom, r.top);
    }
  }
  return rows;
}

TPageBand::TPageBand(TXPage& page, int top, int bottom)
    : page_(page), target_(page.Buffer()), top_(top), bottom_(std::max(top, bottom)), extent_(PageExtent(page)) {
  const int width = page.Width();
  const int height = bottom_ - top_;
  // The render paints the background over every pixel first, so the buffer is not filled
  // here. A fresh bitmap, so that a smaller band gives the memory of a larger one back.
  if (target_.Width() != width || target_.Height() != height) {
    target_ = Bitmap();
    target_.Allocate(width, height);
  }
  if (page.composeMode) {
    if (!page.composeBitmap) page.composeBitmap = MakeOwned<TXBitmap>();
    compose_ = page.composeBitmap.get();
    // The layers are blended on the buffer's own pixels: the compose bitmap holds them until
    // ReturnCompose, so a blending page costs no second buffer.
    std::swap(static_cast<Bitmap&>(*compose_), target_);
  }
}

TPageBand::~TPageBand() { ReturnCompose(); }

void TPageBand::ReturnCompose() {
  if (compose_ == nullptr) return;
  std::swap(static_cast<Bitmap&>(*compose_), target_);
  compose_ = nullptr;
}

std::unique_ptr<Canvas> TPageBand::MakeCanvas() {
  auto canvas = std::make_unique<kiv::Canvas>(target_);
  canvas->SetOrigin(0, -top_);
  return canvas;
}

void TPageBand::BeginDevice() {
  const Form* form = page_.GetForm();
  const DeviceScale scale = form ? form->Scale() : DeviceScale();
  if (scale.Identity()) {
    page_.deviceBuffer.reset();
    return;
  }
  if (!page_.deviceBuffer) page_.deviceBuffer = MakeOwned<TDeviceBuffer>();
  page_.deviceBuffer->Begin(target_, scale);
}

TDeviceBuffer* TPageBand::Device() {
  TDeviceBuffer* device = page_.deviceBuffer.get();
  return device && device->Serves(target_, device->Scale()) ? device : nullptr;
}

std::unique_ptr<Canvas> TPageBand::MakeDeviceCanvas() {
  TDeviceBuffer* device = Device();
  if (!device) return nullptr;
  auto canvas = std::make_unique<Canvas>(device->Pixels());
  canvas->SetScale(device->Scale());
  canvas->SetOrigin(0, -top_);
  return canvas;
}

void TPageBand::SyncDevice() {
  if (page_.deviceBuffer) page_.deviceBuffer->EndRender(target_);
}

}  // namespace kiv
