#include "view/picture_list.h"

#include <charconv>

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

// A decimal size from a request; -1 when it cannot be read or no bitmap of it can be made.
int RequestSide(std::string_view text) {
  int value = -1;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return -1;
  if (value < 0 || value > kMaxImageSide) return -1;
  return value;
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

int tPicture_list::Request(const std::string& name, const TPictureRequestEvent& handler) {
  std::string_view rest = name;
  if (!rest.empty() && rest.front() == '%') rest.remove_prefix(1);
  const auto x = rest.find('x');
  const auto equals = rest.find('=');

  int width = -1;
  int height = -1;
  if (x != std::string_view::npos && equals != std::string_view::npos && x < equals) {
    width = RequestSide(rest.substr(0, x));
    height = RequestSide(rest.substr(x + 1, equals - x - 1));
  }
  if (width < 0 || height < 0 ||
      static_cast<std::int64_t>(width) * height > kMaxImagePixels) {
    width = 100;
    height = 60;
  }
  std::string code;
  if (equals != std::string_view::npos) code = std::string(rest.substr(equals + 1, 255));

  const int index = AddEmpty(width, height);
  if (handler) handler(code, items_[index]->bitmap);
  return index;
}

void tPicture_list::Purge() {
  std::erase_if(items_, [](const std::unique_ptr<TXPicture>& p) { return !p->keep; });
}

}  // namespace kiv
