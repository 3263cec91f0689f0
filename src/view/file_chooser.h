// A file chooser drawn into the window itself, so it works in full screen and headless: the
// folders and the files of the wanted kinds of one folder in a scrolling list. Keys: Up, Down,
// PageUp, PageDown, Home, End move; Return opens a folder or takes a file; Backspace goes to
// the parent folder; Esc cancels; letters jump to the next name beginning with them. The
// pointer: a click selects, a double click opens, the wheel and the scroll bar scroll, and
// the two buttons take or cancel.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/control.h"
#include "platform/files.h"

namespace kiv {

class TXScrollBar;

struct TFileChooserTexts {
  std::string title = "kiv626";
  std::string open = "OK";
  std::string cancel = "Cancel";
  std::string empty = "(empty)";
  std::string filter;  // names the kind of files listed, beside the buttons; none when empty
};

// The entries the chooser lists for folder: ".." unless it is the root, then the folders and
// then the files whose extension is one of extensions ("mp3;wav", any case), each group sorted
// without regard to case. Hidden names (leading ".") are left out.
std::vector<DirEntry> ChooserEntries(const std::string& folder, const std::string& extensions);

class TFileChooser : public Control {
 public:
  // Covers the owner (which gets no pointer input meanwhile) and starts in folder, or in the
  // nearest folder above it that exists.
  TFileChooser(Control& owner, const std::string& folder, std::string extensions,
               TFileChooserTexts texts = {});
  ~TFileChooser() override;

  // Takes the keyboard and handles events until a file is taken, the chooser is cancelled or
  // the event loop ends; the full path of the file, or empty.
  std::string RunModal();
  // Ends RunModal as if cancelled (the window is closing).
  void Cancel();
  // Walks to the file's folder and takes the file, as a learner would (scripts answer the
  // chooser this way); false, with the chooser open in that folder, when it does not list
  // the file there.
  bool Choose(const std::string& path);

  bool Done() const { return done_; }
  const std::string& Result() const { return result_; }
  const std::string& Folder() const { return folder_; }
  const TFileChooserTexts& Texts() const { return texts_; }
  const std::vector<DirEntry>& Entries() const { return entries_; }
  int Selected() const { return selected_; }
  int TopRow() const { return top_; }
  int VisibleRows() const;
  // Client rectangles of the parts (for painting, hits and tests).
  Rect ListRect() const;
  Rect RowRect(int index) const;  // empty when the row is scrolled out of view
  Rect OpenButtonRect() const;
  Rect CancelButtonRect() const;

  void Paint(Canvas& canvas) override;
  void MouseDown(MouseButton button, int shift, int x, int y) override;
  void MouseWheel(int delta, int shift, int x, int y) override;
  void KeyDown(int& key, int shift) override;
  void TextInput(const std::string& cp1252Text) override;
  bool WantsFocus() const override { return true; }

 private:
  Rect PanelRect() const;
  void OpenFolder(const std::string& folder, const std::string& selectName);
  void Activate(int index);  // Return or double click on a row
  void GoUp();
  void Select(int index);
  void ScrollTo(int top);
  void Finish(std::string result);
  void JumpToLetter(char c);

  Control& owner_;
  std::string extensions_;
  TFileChooserTexts texts_;
  std::string folder_;
  std::vector<DirEntry> entries_;
  int selected_ = -1;
  int top_ = 0;
  int rowHeight_ = 18;
  std::unique_ptr<TXScrollBar> scrollBar_;
  bool done_ = false;
  std::string result_;
  int lastClickRow_ = -1;
  std::uint32_t lastClickTime_ = 0;
};

}  // namespace kiv
