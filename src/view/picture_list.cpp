#include "view/picture_list.h"

#include "view/xpage.h"
#include "platform/files.h"
#include "platform/image_io.h"
#include "platform/message_box.h"

namespace kiv {

namespace {

constexpr std::size_t kMaxPictureFileBytes = 128u << 20;

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only a-z ignore case, as picture names always did; accented letters must match exactly.
bool SameAsciiText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

}  // namespace

void TXPicture::Changed() {
  if (OnChange) OnChange(*this);
}

std::string PictureFailureText(const std::string& name) {
  return "Das Bild " + name + " konnte nicht geladen werden!";
}

TXPicture* tPicture_list::Item(int index) {
  if (index < 0 || index >= Count()) return nullptr;
  return items_[index].get();
}

int tPicture_list::Find(std::string_view name) const {
  for (int i = 0; i < Count(); ++i) {
    if (SameAsciiText(items_[i]->name, name)) return i;
  }
  return -1;
}

int tPicture_list::AddEmpty(int width, int height) {
  auto picture = std::make_unique<TXPicture>();
  picture->bitmap.SetSize(width, height);
  items_.push_back(std::move(picture));
  return Count() - 1;
}

int tPicture_list::Load(const std::string& requested) {
  std::string_view name = requested;
  const bool keep = !name.empty() && name.front() == '*';
  if (keep) name.remove_prefix(1);

  const int found = Find(name);
  if (found >= 0) return found;

  auto picture = std::make_unique<TXPicture>();
  bool loaded = false;
  if (!name.empty() && name.front() == '$') {
    // The program carries no picture resources: such a name never loads.
    loaded = false;
  } else if (!name.empty() && name.front() == '%') {
    loaded = true;  // no data: an empty picture
  } else {
    // Only regular files, found ignoring case when needed. The decoder hands back 24-bit
    // pixels whatever the file held (palette, grey, alpha) and refuses pictures too large
    // to hold.
    const auto data = ReadWholeFile(name, kMaxPictureFileBytes);
    loaded = data && DecodeImage(reinterpret_cast<const std::uint8_t*>(data->data()),
                                 data->size(), picture->bitmap);
  }

  if (!loaded) {
    ShowMessageBox(PictureFailureText(std::string(name)), kMessageCaption, MB_OK | MB_ICONERROR);
    return -1;
  }
  picture->name = std::string(name);
  picture->keep = keep;
  items_.push_back(std::move(picture));
  return Count() - 1;
}

void tPicture_list::Purge() {
  std::erase_if(items_, [](const std::unique_ptr<TXPicture>& p) { return !p->keep; });
}

}  // namespace kiv
