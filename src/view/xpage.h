// The page control: owns a page document (page/page_document.h), paints it and handles
// pointer, keys and links. Besides runs, boxes and pictures a page holds parts (page_part.h):
// tag handlers make them with PartOf<T>, and the control asks them at the fixed steps of its
// render pass and of its pointer, key and drag handling. What the page needs from its
// surroundings it asks its host (page_host.h); the events below tell the owner what happened.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "page/page_document.h"
#include "platform/bitmap.h"
#include "platform/control.h"
#include "platform/event_loop.h"
#include "view/page_band.h"
#include "view/page_host.h"
#include "view/page_part.h"
#include "view/scroll_bar.h"

namespace kiv {

class TXPlayer;                 // sound player
class TXBitmap;                 // blending bitmap (compose bitmap)
class TDeviceBuffer;            // the buffer at the screen's scale
class TXPicture;                // a picture (background picture)
class tPicture_list;            // pictures of the page
class TBoxList;                 // boxes and ellipses
class TKeyList;                 // key shortcuts of links
class TXLabel;                  // the label a label link pops up
struct TInteraction;            // pointer, key and link state (view/interaction.h)

// User message an answer field posts to the page so its reaction runs afterwards.
constexpr int kMsgFieldReaction = 0x042A;

class TXPage : public Control, public TPageDocument {
 public:
  explicit TXPage(Control* parent = nullptr);
  ~TXPage() override;

  // ---- published properties ----
  TXPlayer* XPlayer() const { return xPlayer_; }
  void SetXPlayer(TXPlayer* player) { xPlayer_ = player; }
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool on) { tabStop_ = on; }
  int TabOrder() const { return tabOrder_; }
  void SetTabOrder(int order) { tabOrder_ = order; }
  void SetColorBGR(TColor value);
  // The page's surroundings; nullptr: services fail quietly (a document does not open, a
  // file is not chosen).
  TPageHost* Host() const { return host_; }
  void SetHost(TPageHost* host) { host_ = host; }

  // ---- published events ----
  std::function<void()> OnClick;
  std::function<void(int& key, int shift)> OnKeyDown;
  std::function<void()> OnFileChange;
  std::function<void(const std::string& title)> OnTitleChange;
  std::function<void(const std::string& badLink)> OnBadLink;
  std::function<void(const std::string& anker)> OnAnkerChange;
  std::function<void(const std::string& text)> OnHintChange;
  std::function<void(std::string& code)> OnMoveCommand;
  std::function<void(const std::string& command)> OnCommand;
  std::function<void(bool& doReact)> OnSolved;
  std::function<void(const std::string& text)> OnDrag;
  // A block let go over a hole that is not its own: the text of the block and of the hole.
  std::function<void(const std::string& text, const std::string& hole)> OnDragMiss;
  std::function<void(const Rect& rechteck, const std::string& text)> OnRightClick;

  // ---- operations ----
  void AfterPageLoad() override;
  // Paints the page (view/render.cpp).
  void RenderPage() override;
  // Links (view/links.cpp): executes a link name with its rectangle (document
  // coordinates; the client rectangle when no link rectangle is involved), and the first
  // link of the page whose target is missing.
  void ExecuteLink(const std::string& name, const Rect& rect);
  std::string FindBadLink();

  TXScrollBar& ScrollBar() { return *scrollBar_; }

  // ---- parts (sorted by kind; see PartOf) ----
  std::vector<std::unique_ptr<TPagePart>> parts;
  // Adds a part in the place of its kind.
  TPagePart& AddPart(std::unique_ptr<TPagePart> part);
  // Unsolved tasks of all parts.
  int OpenTasks() const;
  // Takes a part off the page; nullptr when it is not one of the page's.
  std::unique_ptr<TPagePart> TakePart(const TPagePart& part);
  // Builds the page in view once more (ShowPageAgain) without painting it: the screen keeps
  // showing the page as it was until ShowBuiltPage. `kept` outlives the clear and meets its
  // tags again. False when there is no page to build again; `kept` is then back on the page.
  bool BuildPageAgainKeeping(std::unique_ptr<TPagePart> kept);
  // The after-load steps (AfterPageLoad) for a page built again, shown at the scroll
  // position the learner was at.
  void ShowBuiltPage(int scroll);

  // ---- what the control holds besides the document ----
  OwnedPtr<tPicture_list> pictures;
  OwnedPtr<TBoxList> boxes;
  OwnedPtr<TKeyList> keys;
  OwnedPtr<TXPicture> backgroundPicture;
  OwnedPtr<TXBitmap> composeBitmap;             // made by the rendering when needed
  OwnedPtr<TDeviceBuffer> deviceBuffer;         // the buffer at the screen's scale, when it differs
  OwnedPtr<TXPlayer> ownPlayer;                 // made when a page plays without XPlayer
  OwnedPtr<TInteraction> interaction;           // made by the pointer handling on first use
  // The voice recorder: made by the first RECORDER tag and kept for the pages after it, so
  // that a recording outlives a page change. Each page's buttons borrow it.
  std::unique_ptr<TXRecorder> recorder;
  // Pictures that changed after the render, shown over the band by the next paint.
  std::vector<TXPicture*> changedPictures;
  // The rows of the page the buffer holds (its first row is bandRows.top).
  TBandRows bandRows;
  OwnedPtr<TXLabel> popupLabel;
  std::unique_ptr<Control> hintWindow;
  std::unique_ptr<Timer> hintTimer;
  std::unique_ptr<Timer> jumpTimer;             // BODY WAIT

  // ---- Control ----
  bool AcceptsPointer() const override { return InputEnabled(); }
  bool WantsFocus() const override { return tabStop_; }
  void HandleMessage(int number, std::intptr_t parameter) override;
  void Resized() override;
  // Rendering (view/render.cpp): the visible band of the buffer, scrolling.
  void Paint(Canvas& canvas) override;
  // A dragged item passes over the page's fields, buttons and labels.
  void PaintOverChildren(Canvas& canvas) override;
  void MouseWheel(int delta, int shift, int x, int y) override;
  // Pointer and keys (view/pointer*.cpp).
  void MouseDown(MouseButton button, int shift, int x, int y) override;
  void MouseUp(MouseButton button, int shift, int x, int y) override;
  void MouseMove(int shift, int x, int y) override;
  void MouseLeave() override;
  void KeyDown(int& key, int shift) override;
  void FocusChanged(bool focused) override;
  void TextInput(const std::string& cp1252Text) override;
  void SetScrollPosition(int position);
  void ScrollBarChanged();

  // ---- TPageDocument ----
  int ClientWidth() const override { return Width(); }
  int ClientHeight() const override { return Height(); }
  const TPageDocument* ParentDocument() const override;
  int FindOrAddPicture(const std::string& path) override;
  const Bitmap* PictureOf(int index) const override;
  void WordInBox(int box, int layoutY) override;
  void BoxHeightFromRuns(int box, int baseline) override;
  std::string NumberedLink(const std::string& link) override;

 protected:
  void ClearView() override;
  void LaidOut() override;

 private:
  TXPlayer* xPlayer_ = nullptr;
  TPageHost* host_ = nullptr;
  bool tabStop_ = true;
  int tabOrder_ = -1;
  std::unique_ptr<TXScrollBar> scrollBar_;
  std::unique_ptr<TPagePart> keptPart_;  // only while BuildPageAgainKeeping clears the page
};

// The page control a tag handler works on (handlers registered from view/ and tasks/).
inline TXPage& PageOf(TTagContext& ctx) { return dynamic_cast<TXPage&>(ctx.page); }

// The page's part of kind T, nullptr when the page has none.
template <class T>
T* FindPart(TXPage& page) {
  for (auto& part : page.parts)
    if (auto* p = dynamic_cast<T*>(part.get())) return p;
  return nullptr;
}

// The page's part of kind T, made on first use (with the page when T takes one).
template <class T>
T& PartOf(TXPage& page) {
  if (T* found = FindPart<T>(page)) return *found;
  std::unique_ptr<T> made;
  if constexpr (std::is_constructible_v<T, TXPage&>)
    made = std::make_unique<T>(page);
  else
    made = std::make_unique<T>();
  T& part = *made;
  page.AddPart(std::move(made));
  return part;
}

// Calls f(part) for every part in the order of their kinds.
template <class F>
void ForEachPart(TXPage& page, F&& f) {
  for (auto& part : page.parts) f(*part);
}

// The first part for which f(part) is true; nullptr when none.
// f may rebuild the page (a choice shows it again): nothing of the list is used after it.
template <class F>
TPagePart* FirstPart(TXPage& page, F&& f) {
  for (std::size_t i = 0; i < page.parts.size(); ++i) {
    TPagePart* part = page.parts[i].get();
    if (f(*part)) return part;
  }
  return nullptr;
}

}  // namespace kiv
