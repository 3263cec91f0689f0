// The pictures of a page: each name is loaded once and held as a 24-bit bitmap. Pictures
// named with a leading "*" stay when the page is cleared, so pages sharing them load them
// once. The host can supply pictures drawn at run time ("%" requests).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bitmap.h"

namespace kiv {

class TXPicture {
 public:
  Bitmap bitmap;
  // Where the render last drew the picture: document x, client y at render time.
  int drawnX = 0;
  int drawnY = 0;
  std::string name;   // without the leading "*"
  bool keep = false;  // survives Purge

  // Raised by Changed; the render points it at the page so the picture is drawn again.
  std::function<void(TXPicture&)> OnChange;
  // Call after drawing into `bitmap` once the picture is on the page.
  void Changed();
};

class tPicture_list {
 public:
  tPicture_list() = default;
  tPicture_list(const tPicture_list&) = delete;
  tPicture_list& operator=(const tPicture_list&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  TXPicture& operator[](int index) { return *items_[index]; }
  const TXPicture& operator[](int index) const { return *items_[index]; }
  TXPicture* Item(int index);  // nullptr outside the list

  // The first picture whose name equals `name`, letters a-z compared without case; -1.
  int Find(std::string_view name) const;
  // Appends a picture holding a white 24-bit bitmap of that size.
  int AddEmpty(int width, int height);
  // Finds or loads a picture (see the .cpp for the name forms); -1 after the failure
  // message was shown.
  int Load(const std::string& name);
  // Frees every picture without the keep flag (the page is being cleared).
  void Purge();
  void Clear() { items_.clear(); }

  // The caption of the failure message.
  static constexpr const char* kMessageCaption = "*kiv";

 private:
  std::vector<std::unique_ptr<TXPicture>> items_;
};

// "Das Bild " + name + " konnte nicht geladen werden!"
std::string PictureFailureText(const std::string& name);

}  // namespace kiv
