/*
 * Covers the owner with a panel listing one folder and waits in its own event loop until a file is
 * taken or the choice is cancelled. OpenFolder loads the entries and resets scrolling and
 * selection; keys, clicks and Choose then go through Select and Activate, which either opens
 * another folder or calls Finish. Finish just stores the result and sets done_, which RunModal
 * polls between rounds of events. Painting and hit testing use the same rectangle methods, so what
 * is drawn and what reacts stay in step. folder_ must end in a slash, because names are appended
 * to it directly.
 */
#include "view/file_chooser.h"

#include <algorithm>

#include "platform/encoding.h"
#include "platform/event_loop.h"
#include "platform/form.h"
#include "platform/system.h"
#include "view/scroll_bar.h"

namespace kiv {

namespace {

constexpr int kPanelWidth = 560;
constexpr int kPanelHeight = 440;
constexpr int kMargin = 12;
constexpr int kCaptionHeight = 26;
constexpr int kPathHeight = 26;
constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 28;
constexpr std::uint32_t kDoubleClickMs = 500;
constexpr int kWheelRows = 3;

constexpr TColor kFace = RGBColor(240, 240, 240);
constexpr TColor kFrame = RGBColor(100, 100, 100);
constexpr TColor kCaptionColor = RGBColor(0x2f, 0x5d, 0x8a);
constexpr TColor kSelection = RGBColor(0x1f, 0x4e, 0x79);
constexpr TColor kFolderColor = RGBColor(0xe9, 0xb9, 0x4c);
constexpr TColor kGrey = RGBColor(110, 110, 110);

Font ChooserFont(int style = 0) {
  Font f;
  f.name = "Verdana,Arial";
  f.height = -13;
  f.style = style;
  return f;
}

bool HasExtension(const std::string& name, const std::vector<std::string>& wanted) {
  const std::string ext = LowerCase(ExtractFileExt(name));
  // The extension still has its dot here, so "Song.MP3" gives ".mp3" and is looked up as "mp3". A
  // missing extension or a lone dot ends here, which also keeps substr(1) within the string.
  if (ext.size() < 2) return false;
  return std::find(wanted.begin(), wanted.end(), ext.substr(1)) != wanted.end();
}

bool IsSoundFile(const std::string& name) {
  const std::string ext = LowerCase(ExtractFileExt(name));
  return ext == ".mp3" || ext == ".wav";
}

// Cuts the list at each ';' and normalizes the pieces, so "MP3;.wav" gives "mp3" and "wav". Empty
// pieces are dropped. A failed find is clamped to the length, so the last piece ends there and
// start then passes the end and stops the loop.
std::vector<std::string> SplitExtensions(const std::string& extensions) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= extensions.size()) {
    std::size_t end = std::min(extensions.find(';', start), extensions.size());
    std::string ext = LowerCase(extensions.substr(start, end - start));
    if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
    if (!ext.empty()) out.push_back(ext);
    start = end + 1;
  }
  return out;
}

// Expects a trailing slash and starts the search in front of it: "/a/b/" gives "/a/", and "/a/"
// gives "/". The root is returned unchanged, so callers that climb must stop there themselves.
std::string ParentFolder(const std::string& folder) {
  if (folder.size() <= 1) return folder;
  std::size_t slash = folder.find_last_of('/', folder.size() - 2);
  return slash == std::string::npos ? std::string("/") : folder.substr(0, slash + 1);
}

// The text cut to width with "..." at its end.
std::string FitText(Canvas& canvas, const std::string& text, int width) {
  if (canvas.TextWidth(text) <= width) return text;
  std::string cut = text;
  while (!cut.empty() && canvas.TextWidth(cut + "...") > width) cut.pop_back();
  return cut + "...";
}

// A folder path cut at its front, so the folder's own name stays readable.
std::string FitPath(Canvas& canvas, const std::string& path, int width) {
  if (canvas.TextWidth(path) <= width) return path;
  // At least one character of the path stays behind the dots, even when that is still wider than
  // width.
  std::string cut = path;
  while (cut.size() > 1 && canvas.TextWidth("..." + cut) > width) cut.erase(0, 1);
  return "..." + cut;
}

void Button(Canvas& canvas, Rect r, const std::string& text, bool isDefault) {
  canvas.pen.clear = false;
  canvas.pen.width = isDefault ? 2 : 1;
  canvas.pen.color = isDefault ? kSelection : kFrame;
  canvas.brush = {false, kWhite};
  canvas.Rectangle(r);
  // The font must be set before measuring, since the centring below uses the height and text width
  // of the current font, and bold text is wider.
  canvas.font = ChooserFont(isDefault ? fsBold : 0);
  canvas.font.color = kBlack;
  const int h = canvas.Metrics().height;
  canvas.TextOut(r.left + (r.Width() - canvas.TextWidth(text)) / 2, r.top + (r.Height() - h) / 2,
                 text);
}

}  // namespace

std::vector<DirEntry> ChooserEntries(const std::string& folder, const std::string& extensions) {
  const std::vector<std::string> wanted = SplitExtensions(extensions);
  std::vector<DirEntry> folders, files;
  for (DirEntry& e : ListDirectory(folder)) {
    // This also drops any "." and ".." the directory listing may hold, so the only ".." is the one
    // added below.
    if (e.name.empty() || e.name[0] == '.') continue;
    if (e.isDirectory)
      folders.push_back(std::move(e));
    else if (HasExtension(e.name, wanted))
      files.push_back(std::move(e));
  }
  auto byName = [](const DirEntry& a, const DirEntry& b) {
    int c = CompareText(a.name, b.name);
    // Names that differ only in case fall back to an exact comparison. Without it their order
    // could change between listings, as std::sort does not keep equal elements in place.
    return c != 0 ? c < 0 : a.name < b.name;
  };
  std::sort(folders.begin(), folders.end(), byName);
  std::sort(files.begin(), files.end(), byName);
  std::vector<DirEntry> out;
  out.reserve(folders.size() + files.size() + 1);
  if (folder != "/") out.push_back({"..", true});
  out.insert(out.end(), std::make_move_iterator(folders.begin()),
             std::make_move_iterator(folders.end()));
  out.insert(out.end(), std::make_move_iterator(files.begin()),
             std::make_move_iterator(files.end()));
  return out;
}

TFileChooser::TFileChooser(Control& owner, const std::string& folder, std::string extensions,
                           TFileChooserTexts texts)
    : Control(&owner), owner_(owner), extensions_(std::move(extensions)), texts_(std::move(texts)) {
  name = "FileChooser";
  SetBounds(owner.ClientRect());
  {
    // A one-pixel bitmap is enough to measure the font. This has to come before ListRect and
    // VisibleRows are used, as both depend on rowHeight_. The 4 extra pixels leave 2 above and 2
    // below the text.
    Bitmap scratch(1, 1);
    Canvas canvas(scratch);
    canvas.font = ChooserFont();
    rowHeight_ = canvas.Metrics().height + 4;
  }
  scrollBar_ = std::make_unique<TXScrollBar>(this);
  Rect list = ListRect();
  scrollBar_->SetBounds(list.right, list.top, TXScrollBar::kWidth, list.Height());
  // A page step is one row short of the view, so one row stays visible as a reference.
  scrollBar_->SetSteps(1, std::max(1, VisibleRows() - 1));
  scrollBar_->wheelStep = kWheelRows;
  scrollBar_->OnChange = [this] { ScrollTo(scrollBar_->Position()); };

  // Brings the folder into the form the other methods rely on, with a slash at both ends, then
  // climbs until a folder exists. With "/a/b/" and "/a/" both gone it ends at "/", where the loop
  // stops without testing further.
  std::string start = IncludeTrailingSlash(NormalizeSlashes(folder));
  if (start.empty() || start[0] != '/') start = "/" + start;
  while (start.size() > 1 && !DirectoryExists(start)) start = ParentFolder(start);
  OpenFolder(start, "");
}

TFileChooser::~TFileChooser() {
  // The scroll bar is a child of this control, so it goes first, while its parent is still
  // complete. The owner is then asked to repaint the area that was covered.
  scrollBar_.reset();
  SetParent(nullptr);
  owner_.Invalidate(Bounds());
}

// Polls instead of blocking, with a short sleep so that waiting does not keep the processor busy.
// done_ is never reset, so a chooser object answers once; if Choose has already succeeded, the
// loop is skipped and the result returned at once.
std::string TFileChooser::RunModal() {
  Form* form = GetForm();
  Control* previousFocus = form ? form->FocusedControl() : nullptr;
  SetFocus();
  Invalidate();
  EventLoop& loop = EventLoop::Instance();
  while (!done_ && !loop.Terminated()) {
    loop.ProcessMessages();
    if (!done_) SleepMs(5);
  }
  SetVisible(false);
  // Focus goes back only while the chooser still holds it, so a focus change made in the meantime
  // stands.
  if (form && previousFocus && form->FocusedControl() == this) previousFocus->SetFocus();
  return done_ ? result_ : std::string();
}

void TFileChooser::Cancel() { Finish(""); }

bool TFileChooser::Choose(const std::string& path) {
  const std::string file = NormalizeSlashes(path);
  const std::string folder = ExtractFilePath(file);
  const std::string name = ExtractFileName(file);
  // Relative paths, paths without a file name and missing folders are refused before anything is
  // opened, so the current folder and selection stay as they were.
  if (folder.empty() || folder[0] != '/' || name.empty() || !DirectoryExists(folder)) return false;
  OpenFolder(folder, name);
  // OpenFolder selects another row when it does not find the name, so the selection has to be
  // compared with the name. The match is exact, including case.
  if (selected_ < 0 || entries_[selected_].isDirectory || entries_[selected_].name != name)
    return false;
  Activate(selected_);
  return true;
}

void TFileChooser::Finish(std::string result) {
  result_ = std::move(result);
  done_ = true;
}

// Centred, and shrunk for a small owner to leave a margin on each side. With an owner 800 wide, w
// is 560 and the panel runs from 120 to 680.
Rect TFileChooser::PanelRect() const {
  const int w = std::min(kPanelWidth, Width() - 2 * kMargin);
  const int h = std::min(kPanelHeight, Height() - 2 * kMargin);
  const int left = (Width() - w) / 2, top = (Height() - h) / 2;
  return {left, top, left + w, top + h};
}

Rect TFileChooser::ListRect() const {
  Rect p = PanelRect();
  const int top = p.top + kCaptionHeight + kPathHeight;
  // Two margins are taken off: one between the list and the buttons, one below the buttons. In a
  // full panel 336 pixels remain; at a row height of 18 the rounding below makes that 18 rows, or
  // 324 pixels.
  const int bottom = p.bottom - kButtonHeight - 2 * kMargin;
  Rect r{p.left + kMargin, top, p.right - kMargin - TXScrollBar::kWidth, bottom};
  // Whole rows only.
  r.bottom = r.top + std::max(1, r.Height() / rowHeight_) * rowHeight_;
  return r;
}

int TFileChooser::VisibleRows() const { return std::max(1, ListRect().Height() / rowHeight_); }

// The empty rectangle for a row outside the view is also what ends the row loop in Paint.
Rect TFileChooser::RowRect(int index) const {
  const int row = index - top_;
  if (index < 0 || index >= static_cast<int>(entries_.size()) || row < 0 || row >= VisibleRows())
    return {};
  Rect list = ListRect();
  return {list.left, list.top + row * rowHeight_, list.right, list.top + (row + 1) * rowHeight_};
}

Rect TFileChooser::OpenButtonRect() const {
  Rect p = PanelRect();
  const int top = p.bottom - kMargin - kButtonHeight;
  const int right = p.right - kMargin - kButtonWidth - kMargin;
  return {right - kButtonWidth, top, right, top + kButtonHeight};
}

Rect TFileChooser::CancelButtonRect() const {
  Rect p = PanelRect();
  const int top = p.bottom - kMargin - kButtonHeight;
  return {p.right - kMargin - kButtonWidth, top, p.right - kMargin, top + kButtonHeight};
}

void TFileChooser::OpenFolder(const std::string& folder, const std::string& selectName) {
  folder_ = folder;
  entries_ = ChooserEntries(folder_, extensions_);
  int count = static_cast<int>(entries_.size());
  scrollBar_->pageSize = VisibleRows();
  // The highest position puts the last entry on the bottom row: 30 entries with 18 visible rows
  // give a range of 0 to 12.
  scrollBar_->SetParams(0, 0, std::max(0, count - VisibleRows()));
  scrollBar_->SetVisible(count > VisibleRows());
  // Both are reset before Select, which scrolls relative to top_; a value left from the previous
  // folder could lie beyond the new list.
  top_ = 0;
  selected_ = -1;
  int pick = -1;
  for (int i = 0; i < count && pick < 0 && !selectName.empty(); ++i) {
    if (entries_[i].name == selectName) pick = i;
  }
  // Not "..": the first thing worth opening.
  if (pick < 0) pick = count > 1 && entries_[0].name == ".." ? 1 : (count > 0 ? 0 : -1);
  // pick is -1 only for an empty list. Select then returns at once and selected_ stays -1.
  Select(pick);
  Invalidate();
}

void TFileChooser::Select(int index) {
  const int count = static_cast<int>(entries_.size());
  if (count == 0) return;
  // Clamping lets callers pass positions beyond either end, so Up on the first row or a page step
  // past the last one stops at the edge.
  selected_ = std::clamp(index, 0, count - 1);
  // Scrolls just far enough to show the row. With 18 rows and top_ at 0, selecting row 20 scrolls
  // to 3, which puts it on the bottom line.
  const int rows = VisibleRows();
  if (selected_ < top_)
    ScrollTo(selected_);
  else if (selected_ >= top_ + rows)
    ScrollTo(selected_ - rows + 1);
  Invalidate();
}

void TFileChooser::ScrollTo(int top) {
  const int maxTop = std::max(0, static_cast<int>(entries_.size()) - VisibleRows());
  top = std::clamp(top, 0, maxTop);
  // Besides saving a repaint, this ends the round trip with the scroll bar: its OnChange calls
  // ScrollTo, which sets the bar's position again below.
  if (top == top_) return;
  top_ = top;
  scrollBar_->SetParams(top_, 0, maxTop);
  Invalidate();
}

void TFileChooser::GoUp() {
  if (folder_ == "/") return;
  // The trailing slash is removed so that a name is left to extract. From "/a/b/" this opens "/a/"
  // with "b" selected, so the user sees where they came from.
  const std::string child = folder_.substr(0, folder_.size() - 1);
  OpenFolder(ParentFolder(folder_), ExtractFileName(child));
}

void TFileChooser::Activate(int index) {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return;
  // A copy, because OpenFolder replaces entries_ and a reference into it would dangle.
  const DirEntry entry = entries_[index];
  if (entry.name == "..") {
    GoUp();
  } else if (entry.isDirectory) {
    // A folder that went away in the meantime shows the list as it is now.
    const std::string target = folder_ + entry.name + "/";
    if (DirectoryExists(target))
      OpenFolder(target, "");
    else
      OpenFolder(folder_, "");
  } else {
    Finish(folder_ + entry.name);
  }
}

void TFileChooser::JumpToLetter(char c) {
  const int count = static_cast<int>(entries_.size());
  const std::string letter = LowerCase(std::string(1, c));
  for (int step = 1; step <= count; ++step) {
    // Starts after the selected row and wraps round, trying that row last, so repeating a letter
    // cycles through its names. With 5 rows and row 3 selected the order is 4, 0, 1, 2, 3.
    const int i = (std::max(selected_, 0) + step) % count;
    if (LowerCase(entries_[i].name.substr(0, 1)) == letter) {
      Select(i);
      return;
    }
  }
}

void TFileChooser::KeyDown(int& key, int shift) {
  const int count = static_cast<int>(entries_.size());
  const int page = std::max(1, VisibleRows() - 1);
  switch (key) {
    case VK_UP: Select(selected_ - 1); break;
    case VK_DOWN: Select(selected_ + 1); break;
    case VK_PRIOR: Select(selected_ - page); break;
    case VK_NEXT: Select(selected_ + page); break;
    case VK_HOME: Select(0); break;
    case VK_END: Select(count - 1); break;
    case VK_RETURN: Activate(selected_); break;
    case VK_BACK: GoUp(); break;
    case VK_ESCAPE: Finish(""); break;
    // Keys not handled here keep their value; the handled ones are set to 0 below to mark them as
    // used.
    default: return;
  }
  key = 0;
}

void TFileChooser::TextInput(const std::string& cp1252Text) {
  for (char c : cp1252Text) {
    // The cast keeps accented letters, which are negative where char is signed, from being skipped
    // along with spaces and control characters.
    if (static_cast<unsigned char>(c) > ' ') JumpToLetter(c);
  }
}

void TFileChooser::MouseDown(MouseButton button, int shift, int x, int y) {
  if (button != MouseButton::Left) return;
  if (OpenButtonRect().Contains(x, y)) {
    Activate(selected_);
    return;
  }
  if (CancelButtonRect().Contains(x, y)) {
    Finish("");
    return;
  }
  Rect list = ListRect();
  if (!list.Contains(x, y)) return;
  const int index = top_ + (y - list.top) / rowHeight_;
  // A short list leaves blank space below its last row, and clicks there change nothing.
  if (index >= static_cast<int>(entries_.size())) return;
  const std::uint32_t now = EventLoop::Instance().Now();
  // A double click is either flagged in shift or recognized here as two clicks on one row within
  // the time limit. The unsigned subtraction stays right when the clock wraps round.
  const bool twice = (shift & ssDouble) ||
                     (index == lastClickRow_ && now - lastClickTime_ <= kDoubleClickMs);
  Select(index);
  if (twice) {
    // Forgotten before Activate, so a third quick click counts as a first one, even if another
    // folder now fills the list.
    lastClickRow_ = -1;
    Activate(index);
    return;
  }
  lastClickRow_ = index;
  lastClickTime_ = now;
}

void TFileChooser::MouseWheel(int delta, int shift, int x, int y) {
  // The integer division counts whole steps of 120: a delta of -240 moves 6 rows down, while one
  // smaller than 120 moves nothing.
  ScrollTo(top_ - delta / 120 * kWheelRows);
}

void TFileChooser::Paint(Canvas& canvas) {
  const Rect panel = PanelRect();
  canvas.pen.clear = false;
  canvas.pen.width = 1;
  canvas.pen.color = kFrame;
  canvas.brush = {false, kFace};
  canvas.Rectangle(panel);
  canvas.brush.color = kCaptionColor;
  canvas.FillRect({panel.left + 1, panel.top + 1, panel.right - 1, panel.top + kCaptionHeight});

  canvas.font = ChooserFont(fsBold);
  canvas.font.color = kWhite;
  const int textHeight = canvas.Metrics().height;
  canvas.TextOut(panel.left + kMargin, panel.top + (kCaptionHeight - textHeight) / 2,
                 FitText(canvas, texts_.title, panel.Width() - 2 * kMargin));

  canvas.font = ChooserFont();
  canvas.font.color = kBlack;
  const Rect list = ListRect();
  canvas.TextOut(list.left, panel.top + kCaptionHeight + (kPathHeight - textHeight) / 2,
                 FitPath(canvas, folder_, panel.Width() - 2 * kMargin));

  canvas.pen.color = kFrame;
  canvas.brush.color = kWhite;
  // The frame lies one pixel outside the list and takes in the scroll bar, so row backgrounds do
  // not paint over it.
  canvas.Rectangle({list.left - 1, list.top - 1, list.right + TXScrollBar::kWidth + 1,
                    list.bottom + 1});
  const int textLeft = list.left + 26;
  const int textWidth = list.right - textLeft - 4;
  if (entries_.empty() || (entries_.size() == 1 && entries_[0].name == "..")) {
    canvas.font.color = kGrey;
    // Placed on the second row, which leaves the first free for "..".
    canvas.TextOut(textLeft, list.top + rowHeight_ + 2, texts_.empty);
  }
  for (int i = top_; i < static_cast<int>(entries_.size()); ++i) {
    const Rect row = RowRect(i);
    if (row.IsEmpty()) break;
    const DirEntry& entry = entries_[i];
    const bool selected = i == selected_;
    if (selected) {
      canvas.brush = {false, kSelection};
      canvas.FillRect(row);
    }
    if (entry.isDirectory) {
      // A small folder: a tab on top of a box.
      canvas.brush = {false, kFolderColor};
      const int y = row.top + (rowHeight_ - 11) / 2;
      canvas.FillRect({row.left + 6, y, row.left + 12, y + 2});
      canvas.FillRect({row.left + 6, y + 2, row.left + 20, y + 11});
    } else if (!IsSoundFile(entry.name)) {
      // A sheet with a folded corner for any other file.
      canvas.brush = {false, selected ? kWhite : kGrey};
      const int y = row.top + (rowHeight_ - 12) / 2;
      canvas.FillRect({row.left + 8, y, row.left + 15, y + 12});
      canvas.FillRect({row.left + 15, y + 3, row.left + 18, y + 12});
    } else {
      // A note for a sound file.
      canvas.brush = {false, selected ? kWhite : kGrey};
      const int y = row.top + (rowHeight_ - 11) / 2;
      canvas.FillRect({row.left + 14, y, row.left + 16, y + 9});
      canvas.FillRect({row.left + 16, y, row.left + 19, y + 2});
      canvas.pen.color = selected ? kWhite : kGrey;
      canvas.Ellipse({row.left + 9, y + 6, row.left + 16, y + 11});
    }
    canvas.font.color = selected ? kWhite : kBlack;
    const std::string label = entry.isDirectory && entry.name != ".." ? entry.name + "/" : entry.name;
    canvas.TextOut(textLeft, row.top + 2, FitText(canvas, label, textWidth));
  }

  if (!texts_.filter.empty()) {
    canvas.font = ChooserFont();
    canvas.font.color = kGrey;
    const Rect open = OpenButtonRect();
    // The text is cut to end one margin before the Open button.
    canvas.TextOut(list.left, open.top + (open.Height() - textHeight) / 2,
                   FitText(canvas, texts_.filter, open.left - kMargin - list.left));
  }
  Button(canvas, OpenButtonRect(), texts_.open, true);
  Button(canvas, CancelButtonRect(), texts_.cancel, false);
}

}  // namespace kiv
