/*
 * Exercises forms and their controls: painting, invalid areas, focus, pointer capture, key
 * handling, scaling and lifetime. Most tests use a headless form and feed it through the Inject
 * methods; Probe controls fill themselves with one colour and log the calls that reach them, so
 * pixels and logs tell what happened. The FormWindow tests open an SDL window instead, push SDL
 * events through the shared event loop and read the window's pixels back. They are skipped when
 * SDL video cannot start. Closing a form sets the loop's terminated flag, which has to be reset
 * before another test relies on it.
 */
#include "platform/form.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/event_loop.h"
#include "platform/sdl_internal.h"
#include "platform/system.h"

namespace kiv {
namespace {

constexpr TColor kRed = RGBColor(255, 0, 0);
constexpr TColor kBlue = RGBColor(0, 0, 255);
constexpr TColor kGreen = RGBColor(0, 255, 0);

// Fills itself and writes down what reaches it.
struct Probe : Control {
  explicit Probe(Control* parent, TColor c = kRed, bool focusable = false)
      : Control(parent), fill(c), focusable(focusable) {}
  TColor fill;
  bool focusable;
  // Answers AcceptsPointer and can be switched during a test, as can the fill colour.
  bool accepts = true;
  int paints = 0;
  std::vector<std::string> log;
  std::string typed;
  void Paint(Canvas& canvas) override {
    // Counts calls, not pixels, so a test can tell an untouched control from one repainted in the
    // same colour.
    ++paints;
    canvas.brush.color = fill;
    canvas.FillRect(ClientRect());
  }
  void MouseDown(MouseButton, int shift, int x, int y) override { Log("down", x, y, shift); }
  void MouseUp(MouseButton, int shift, int x, int y) override { Log("up", x, y, shift); }
  void MouseMove(int, int x, int y) override { Log("move", x, y, 0); }
  void MouseWheel(int delta, int, int, int) override { log.push_back("wheel " + std::to_string(delta)); }
  void MouseLeave() override { log.push_back("leave"); }
  void KeyDown(int& key, int) override { log.push_back("key " + std::to_string(key)); }
  void KeyUp(int& key, int) override { log.push_back("keyup " + std::to_string(key)); }
  void TextInput(const std::string& text) override { typed += text; }
  void FocusChanged(bool focused) override { log.push_back(focused ? "focus" : "blur"); }
  bool AcceptsPointer() const override { return accepts; }
  bool WantsFocus() const override { return focusable; }
  void Log(const char* what, int x, int y, int shift) {
    std::string s = std::string(what) + " " + std::to_string(x) + "," + std::to_string(y);
    // The shift state is added only when it is not zero, so "down 5,5 s8" carries state 8 and "up
    // 5,5" carries none.
    if (shift) s += " s" + std::to_string(shift);
    log.push_back(s);
  }
  // Hands over the log and empties it, so the next check sees only what came later.
  std::vector<std::string> Take() { return std::exchange(log, {}); }
};

using Log = std::vector<std::string>;

class FormTest : public ::testing::Test {
 protected:
  // The body runs after the probes below have been built. It places `left` over x 0 to 50 and
  // `right` over 50 to 100; `inner` sits at 10,10 within `right` and so covers 60..80 x 10..30 of
  // the form.
  FormTest() : form(100, 80, true) {
    form.color = kWhite;
    left.SetBounds(0, 0, 50, 80);
    right.SetBounds(50, 0, 50, 80);
    inner.SetBounds(10, 10, 20, 20);
    // Paints once and then clears the counters, so tests start with no invalid area and count only
    // their own repaints.
    form.Repaint();
    for (Probe* p : {&left, &right, &inner}) p->paints = 0;
  }
  ~FormTest() override { EventLoop::Instance().ResetTerminated(); }
  // Declared before the probes so that it is destroyed after them; they hold it as their parent.
  Form form;
  Probe left{&form, kRed, true};
  Probe right{&form, kBlue, true};
  Probe inner{&right, kGreen};
};

TEST_F(FormTest, PaintsChildrenOverParentsAndSkipsHidden) {
  EXPECT_EQ(form.Surface().Pixel(5, 5), kRed);
  EXPECT_EQ(form.Surface().Pixel(55, 5), kBlue);
  EXPECT_EQ(form.Surface().Pixel(65, 15), kGreen);  // inner sits at 60,10 on the form
  inner.SetVisible(false);
  form.Repaint();
  EXPECT_EQ(form.Surface().Pixel(65, 15), kBlue);
  // Still zero because the constructor cleared the counter and the one repaint since then found
  // the control hidden.
  EXPECT_EQ(inner.paints, 0);
}

TEST_F(FormTest, ChildIsClippedToItsParent) {
  inner.SetBounds(40, 70, 30, 30);  // reaches past the right and bottom of `right`
  right.SetBounds(50, 0, 50, 75);
  form.Repaint();
  // `inner` now spans 90..120 x 70..100 on the form, but `right` ends at x 100 and y 75, which
  // leaves 90..100 x 70..75 visible.
  EXPECT_EQ(form.Surface().Pixel(95, 72), kGreen);
  EXPECT_EQ(form.Surface().Pixel(95, 77), kWhite);  // below `right`: the form's colour
}

TEST_F(FormTest, RepaintTouchesOnlyTheInvalidArea) {
  // Both fills change but only a part of `left` is invalidated, so the new colours show exactly
  // which pixels were painted again.
  left.fill = kBlue;
  right.fill = kRed;  // changed without asking for a repaint
  left.Invalidate({5, 5, 10, 10});
  EXPECT_EQ(form.InvalidRect(), (Rect{5, 5, 10, 10}));
  int presents = form.PresentCount();
  form.Repaint();
  EXPECT_EQ(form.PresentCount(), presents + 1);
  EXPECT_TRUE(form.InvalidRect().IsEmpty());
  EXPECT_EQ(form.Surface().Pixel(7, 7), kBlue);
  EXPECT_EQ(form.Surface().Pixel(4, 7), kRed);    // just outside: old pixels
  // Right and bottom edges are exclusive: the area 5 to 10 ends with pixel 9.
  EXPECT_EQ(form.Surface().Pixel(10, 7), kRed);
  EXPECT_EQ(form.Surface().Pixel(55, 5), kBlue);  // `right` was not repainted
  EXPECT_EQ(left.paints, 1);
  EXPECT_EQ(right.paints, 0);
  EXPECT_EQ(inner.paints, 0);

  // Areas accumulate; a child's area is offset into form coordinates.
  inner.Invalidate({0, 0, 5, 5});
  left.Invalidate({0, 0, 1, 1});
  // `inner` lies at 60,10, so its 5 x 5 area becomes 60..65 x 10..15. The rectangle enclosing that
  // and the pixel at 0,0 is 0..65 x 0..15.
  EXPECT_EQ(form.InvalidRect(), (Rect{0, 0, 65, 15}));
  form.Repaint();
  EXPECT_EQ(form.PresentCount(), presents + 2);
  form.Repaint();  // nothing invalid: no present
  EXPECT_EQ(form.PresentCount(), presents + 2);
}

// Showing a form that is already on the screen repaints nothing: its pixels are there.
TEST_F(FormTest, ShowingAShownFormRepaintsNothing) {
  form.Show();
  // Clears what the first Show may have invalidated, so that the count taken next is a clean
  // starting point.
  form.Repaint();
  const int presents = form.PresentCount();
  left.paints = 0;
  form.Show();
  EXPECT_TRUE(form.InvalidRect().IsEmpty());
  form.Repaint();
  EXPECT_EQ(form.PresentCount(), presents);
  EXPECT_EQ(left.paints, 0);
  form.Hide();
  form.Show();  // shown again: everything is painted anew
  EXPECT_EQ(form.InvalidRect(), form.ClientRect());
}

TEST_F(FormTest, ProcessMessagesPaintsInvalidAreas) {
  left.fill = kGreen;
  left.Invalidate();
  EventLoop::Instance().ProcessMessages();
  EXPECT_EQ(form.Surface().Pixel(5, 5), kGreen);
}

TEST_F(FormTest, MovingAndHidingRepaintsTheUncoveredArea) {
  inner.SetBounds(0, 40, 20, 20);  // leaves 60..80 x 10..30 of the form uncovered
  form.Repaint();
  EXPECT_EQ(form.Surface().Pixel(65, 15), kBlue);
  // The new place is 50..70 x 40..60 on the form, since bounds are relative to `right`.
  EXPECT_EQ(form.Surface().Pixel(55, 45), kGreen);
  right.SetVisible(false);
  form.Repaint();
  // `inner` was painted here and was not hidden itself; it disappears along with its parent, and
  // the form's own colour shows.
  EXPECT_EQ(form.Surface().Pixel(55, 45), kWhite);
}

TEST_F(FormTest, KeyPreviewMayConsumeOrChangeKeys) {
  left.SetFocus();
  // Drops the "focus" entry, so the log below holds key events only.
  left.Take();
  form.OnKeyDown = [](int& key, int shift) {
    if (key == VK_F5) key = 0;                        // a shortcut of the window
    if (key == 'Q' && (shift & ssCtrl)) key = VK_ESCAPE;
  };
  form.InjectKeyDown(VK_F5);
  form.InjectText("x");  // the character of a consumed key is not typed
  // The handler rewrites the key through its reference, and the control sees Escape, 27, instead
  // of Q.
  form.InjectKeyDown('Q', ssCtrl);
  form.InjectKeyDown('A');
  form.InjectText("a\xE4");
  form.InjectKeyUp('A');
  // F5 is absent because setting the key to 0 stops it before the focused control. The A passes
  // unchanged, and so does the text after it.
  EXPECT_EQ(left.Take(), (Log{"key 27", "key 65", "keyup 65"}));
  EXPECT_EQ(left.typed, "a\xE4");
  EXPECT_TRUE(right.log.empty());
}

TEST_F(FormTest, FocusMovesAndNotifies) {
  EXPECT_EQ(form.FocusedControl(), nullptr);
  left.SetFocus();
  right.SetFocus();
  inner.SetFocus();  // does not want the keyboard
  EXPECT_EQ(form.FocusedControl(), &right);
  EXPECT_TRUE(right.Focused());
  // `left` lost the keyboard when `right` took it. The refused attempt by `inner` left no "blur"
  // on `right`, so a refusal does not disturb the present owner.
  EXPECT_EQ(left.Take(), (Log{"focus", "blur"}));
  EXPECT_EQ(right.Take(), (Log{"focus"}));

  // A click focuses a control that wants the keyboard.
  form.InjectMouseDown(MouseButton::Left, 5, 5);
  form.InjectMouseUp(MouseButton::Left, 5, 5);
  EXPECT_EQ(form.FocusedControl(), &left);

  // Hidden or disabled controls give the focus up or cannot take it.
  left.SetVisible(false);
  EXPECT_EQ(form.FocusedControl(), nullptr);
  right.SetEnabled(false);
  right.SetFocus();
  EXPECT_EQ(form.FocusedControl(), nullptr);
  // Enabled again, but the focus does not come back by itself; the control destroyed next has to
  // ask for it.
  right.SetEnabled(true);

  auto extra = std::make_unique<Probe>(&form, kRed, true);
  extra->SetFocus();
  // Destroys the control that holds the focus, so the form must forget it before the next key
  // arrives.
  extra.reset();
  EXPECT_EQ(form.FocusedControl(), nullptr);
  form.InjectKeyDown('A');  // reaches nobody, crashes nothing
}

TEST_F(FormTest, PointerGoesToTheTopmostControlInItsCoordinates) {
  EXPECT_EQ(form.ControlAt({65, 15}), &inner);
  EXPECT_EQ(form.ControlAt({55, 5}), &right);
  // A point beyond the form's edge yields the form itself, not null.
  EXPECT_EQ(form.ControlAt({500, 5}), &form);
  form.InjectMouseDown(MouseButton::Left, 65, 15, ssShift);
  form.InjectMouseUp(MouseButton::Left, 65, 15);
  // Form position 65,15 less the offset 60,10 gives 5,5. The press adds the bit of its own button
  // to the shift state passed in.
  EXPECT_EQ(inner.Take(), (Log{"down 5,5 s" + std::to_string(ssShift | ssLeft), "up 5,5"}));

  inner.SetEnabled(false);  // a disabled control lets its parent take the click
  form.InjectMouseDown(MouseButton::Left, 65, 15);
  form.InjectMouseUp(MouseButton::Left, 65, 15);
  // The same point is 15,15 in `right`, which starts at x 50. It wants the keyboard, so "focus"
  // comes before the press.
  EXPECT_EQ(right.Take(), (Log{"focus", "down 15,15 s8", "up 15,15"}));

  form.InjectMouseWheel(-120, 5, 5);
  EXPECT_EQ(left.Take(), (Log{"wheel -120"}));
}

TEST_F(FormTest, CaptureKeepsThePointerUntilTheLastButtonIsUp) {
  form.InjectMouseDown(MouseButton::Left, 5, 5);
  form.InjectMouseMove(70, 20);                      // over `inner`, but captured by `left`
  form.InjectMouseDown(MouseButton::Right, 70, 20);
  form.InjectMouseUp(MouseButton::Left, 70, 20);
  // The button that began the capture is up, but the right one is still held, so `left` keeps the
  // pointer.
  EXPECT_EQ(form.CaptureControl(), &left);
  form.InjectMouseUp(MouseButton::Right, 71, 21);
  EXPECT_EQ(form.CaptureControl(), nullptr);
  form.InjectMouseMove(72, 22);
  // Coordinates stay relative to `left` even where it does not reach. The second press logs 16
  // alone, so an injected press does not add buttons already held. The "leave" comes only after
  // the capture has ended.
  EXPECT_EQ(left.Take(), (Log{"focus", "down 5,5 s8", "move 70,20", "down 70,20 s16", "up 70,20",
                              "up 71,21", "leave"}));
  // The first move after the capture reaches the control really under the pointer: 72,22 less
  // 60,10 is 12,12.
  EXPECT_EQ(inner.Take(), (Log{"move 12,12"}));
}

TEST_F(FormTest, HoverReportsLeaving) {
  form.InjectMouseMove(5, 5);
  form.InjectMouseMove(6, 6);
  form.InjectMouseMove(55, 5);
  form.InjectMouseMove(65, 15);
  form.InjectMouseLeave();
  EXPECT_EQ(left.Take(), (Log{"move 5,5", "move 6,6", "leave"}));
  // Moving on to a child counts as leaving the parent, so `right` gets "leave" although the
  // pointer is still within its bounds.
  EXPECT_EQ(right.Take(), (Log{"move 5,5", "leave"}));
  EXPECT_EQ(inner.Take(), (Log{"move 5,5", "leave"}));
}

TEST_F(FormTest, ControlRefusingThePointerGetsNothing) {
  right.accepts = false;
  form.InjectMouseDown(MouseButton::Left, 55, 5);
  // A refused press starts no capture for any control, the parent included.
  EXPECT_EQ(form.CaptureControl(), nullptr);
  form.InjectMouseMove(56, 6);
  form.InjectMouseUp(MouseButton::Left, 56, 6);
  form.InjectMouseWheel(120, 56, 6);
  EXPECT_TRUE(right.log.empty());
  EXPECT_EQ(form.FocusedControl(), nullptr);
  // The answer is asked for anew on each press, so the same spot works as soon as the control
  // accepts.
  right.accepts = true;
  form.InjectMouseDown(MouseButton::Left, 55, 5);
  EXPECT_EQ(form.CaptureControl(), &right);
}

TEST_F(FormTest, ControlDestroyedWhileCapturingOrHovered) {
  auto temp = std::make_unique<Probe>(&form);
  // Created last and so on top of `left`, which lies beneath the same point and receives the
  // pointer once this control is gone.
  temp->SetBounds(0, 0, 10, 10);
  form.InjectMouseMove(2, 2);
  form.InjectMouseDown(MouseButton::Left, 2, 2);
  temp.reset();
  EXPECT_EQ(form.CaptureControl(), nullptr);
  form.InjectMouseMove(3, 3);
  form.InjectMouseUp(MouseButton::Left, 3, 3);
  // `left` gets the release without having seen a press, so a control must cope with an "up" that
  // has no "down" before it.
  EXPECT_EQ(left.Take(), (Log{"move 3,3", "up 3,3"}));
}

TEST_F(FormTest, CursorFollowsTheControlUnderThePointer) {
  inner.cursor = CursorKind::Hand;
  form.InjectMouseMove(65, 15);
  EXPECT_EQ(form.CurrentCursor(), CursorKind::Hand);
  form.InjectMouseMove(5, 5);
  EXPECT_EQ(form.CurrentCursor(), CursorKind::Default);
}

TEST_F(FormTest, CloseAsksFirstAndEndsTheLoop) {
  bool allow = false;
  int closed = 0;
  // The handler answers through its reference argument: false keeps the form open, with no OnClose
  // and no end of the loop.
  form.OnCloseQuery = [&](bool& canClose) { canClose = allow; };
  form.OnClose = [&] { ++closed; };
  form.Show();
  form.Close();
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(form.Shown());
  EXPECT_FALSE(EventLoop::Instance().Terminated());
  allow = true;
  form.Close();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(form.Shown());
  EXPECT_TRUE(EventLoop::Instance().Terminated());
}

TEST_F(FormTest, MessagesToTheFormReachOnMessage) {
  std::vector<int> got;
  form.OnMessage = [&](int number, std::intptr_t) { got.push_back(number); };
  form.PostMessage(1068, 0);
  EventLoop::Instance().ProcessMessages();
  EXPECT_EQ(got, std::vector<int>{1068});
}

TEST_F(FormTest, SizeChangesReachSurfaceAndFullScreen) {
  form.SetClientSize(120, 90);
  EXPECT_EQ(form.Surface().Width(), 120);
  EXPECT_EQ(form.InvalidRect(), (Rect{0, 0, 120, 90}));
  // The variable reads as width x height x bits per pixel and replaces the real screen, so the
  // test does not depend on a display.
  setenv("KIV626_SCREEN", "640x480x16", 1);
  EXPECT_EQ(GetScreenInfo().bitsPerPixel, 16);
  form.SetFullScreen(true);
  // The client keeps its size; the screen shows it scaled, bars around it.
  EXPECT_EQ(form.Width(), 120);
  // The client 120 x 90 and the screen 640 x 480 share the ratio 4:3. Scaled by 16/3 the client
  // fills the screen exactly, so in this case the bars have no width.
  EXPECT_EQ(form.View().Dest(), MakeRect(0, 0, 640, 480));
  form.Repaint();
  EXPECT_EQ(form.Frame().Width(), 640);
  EXPECT_EQ(form.Frame().Height(), 480);
  form.SetFullScreen(false);
  EXPECT_EQ(form.Width(), 120);
  EXPECT_TRUE(form.View().Identity());
  unsetenv("KIV626_SCREEN");
  EXPECT_EQ(GetScreenInfo().width, 1024);
}

// A hidden or headless form scales its frame only when it is read; what it shows must
// still be what was presented, under the view it was presented with.
TEST_F(FormTest, AScaledFrameShowsWhatWasPresentedUnderItsView) {
  setenv("KIV626_SCREEN", "300x240x24", 1);
  form.SetFullScreen(true);
  form.Repaint();
  // The view scales 100 x 80 by 3, so frame pixel 30,120 shows client pixel 10,40 in `left`, and
  // 200,120 shows 66,40 in `right`, below `inner`.
  EXPECT_EQ(form.Frame().Pixel(30, 120), kRed);
  EXPECT_EQ(form.Frame().Pixel(200, 120), kBlue);

  // A new colour tells the second presentation from the first, in case the frame was read from
  // stale pixels.
  right.fill = kGreen;
  right.Invalidate();
  form.Repaint();
  // The window grows before anyone looks: the frame keeps the old view's pixels.
  form.WindowResized(600, 480);
  EXPECT_EQ(form.Frame().Width(), 300);
  EXPECT_EQ(form.Frame().Pixel(30, 120), kRed);
  EXPECT_EQ(form.Frame().Pixel(200, 120), kGreen);  // the new view would show the left half
  form.Repaint();
  EXPECT_EQ(form.Frame().Width(), 600);
  // After the repaint the scale is 6, so 400,240 shows client pixel 66,40, the same spot that was
  // at 200,120 before.
  EXPECT_EQ(form.Frame().Pixel(400, 240), kGreen);
  form.SetFullScreen(false);
  unsetenv("KIV626_SCREEN");
}

TEST_F(FormTest, ReparentingMovesTheControl) {
  left.SetParent(&right);
  EXPECT_EQ(right.Children().back(), &left);
  // The bounds are kept and now count from the new parent: 0,0 within `right` is 50,0 on the form.
  EXPECT_EQ(left.ClientToForm({0, 0}), (Point{50, 0}));
  left.SetParent(&left);  // a cycle is refused
  EXPECT_EQ(left.Parent(), &right);
  right.SetParent(nullptr);
  // `left` was not detached itself; it leaves the form because its parent did.
  EXPECT_EQ(left.GetForm(), nullptr);
  left.Invalidate();  // outside any form: nothing to do
}

// A real SDL window on the offscreen driver: the present path converts and copies.
TEST(FormWindow, PresentsThroughSdlWhenVideoRuns) {
  if (!InitVideo(true)) GTEST_SKIP() << "no SDL video";
  Form form(40, 30, false);
  ASSERT_FALSE(form.Headless());
  EXPECT_NE(form.WindowId(), 0u);
  // SDL events carry only a window id, and this lookup is how the loop can find the form they
  // belong to.
  EXPECT_EQ(EventLoop::Instance().FormByWindowId(form.WindowId()), &form);
  form.SetCaption("\xDC" "bung");
  form.SetBorder(false);
  form.color = kBlue;
  form.Show();
  form.Repaint();
  EXPECT_EQ(form.Surface().Pixel(10, 10), kBlue);
  EXPECT_GE(form.PresentCount(), 1);

  // Reads the window's own surface, which the form's Surface() is separate from, so the copy to
  // the window is checked as well.
  SDL_Surface* ws = SDL_GetWindowSurface(platform_internal::SdlWindowOf(form));
  ASSERT_NE(ws, nullptr);
  ASSERT_EQ(SDL_LockSurface(ws), 0);
  Uint32 pixel = 0;
  // Row 10 starts at 10 times the pitch, which may exceed the visible width, and the column is
  // counted in bytes per pixel. Only that many bytes are copied, so `pixel` must start at 0.
  std::memcpy(&pixel, static_cast<Uint8*>(ws->pixels) + 10 * ws->pitch + 10 * ws->format->BytesPerPixel,
              ws->format->BytesPerPixel);
  SDL_UnlockSurface(ws);
  Uint8 r = 0, g = 0, b = 0;
  SDL_GetRGB(pixel, ws->format, &r, &g, &b);
  EXPECT_EQ(RGBColor(r, g, b), kBlue);
}

// SDL events travel through the real dispatch to the form's entry points.
TEST(FormWindow, SdlEventsReachTheForm) {
  if (!InitVideo(true)) GTEST_SKIP() << "no SDL video";
  EventLoop& loop = EventLoop::Instance();
  // Handles events left over from earlier tests, which could otherwise mix with the ones pushed
  // below.
  loop.ProcessMessages();
  Form form(40, 30, false);
  ASSERT_FALSE(form.Headless());
  Probe probe(&form, kRed, true);
  probe.SetBounds(0, 0, 40, 30);
  probe.SetFocus();
  // Removes the "focus" entry. The probe already has the keyboard, so the click below does not log
  // another.
  probe.Take();
  std::vector<int> previewed;
  // Packs key and shift into one number: F5 is 116, so it gives 11600 plus the shift bit. The key
  // is left unchanged and therefore still reaches the probe.
  form.OnKeyDown = [&](int& key, int shift) { previewed.push_back(key * 100 + shift); };

  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = form.WindowId();
  e.key.keysym.sym = SDLK_F5;
  e.key.keysym.mod = KMOD_LSHIFT;
  SDL_PushEvent(&e);
  e = {};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = form.WindowId();
  // SDL delivers UTF-8, while controls receive Windows-1252: the first two characters become E4
  // and 80, and the third is dropped.
  std::strcpy(e.text.text, "\xC3\xA4\xE2\x82\xAC\xE6\x97\xA5");  // ä € and a character 1252 lacks
  SDL_PushEvent(&e);
  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = form.WindowId();
  e.button.button = SDL_BUTTON_LEFT;
  e.button.clicks = 2;
  e.button.x = 5;
  e.button.y = 6;
  SDL_PushEvent(&e);
  e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = form.WindowId();
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&e);
  loop.ProcessMessages();

  EXPECT_EQ(previewed, std::vector<int>{VK_F5 * 100 + ssShift});
  EXPECT_EQ(probe.typed, "\xE4\x80");
  Log log = probe.Take();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], "key 116");
  // Compares only the first 8 characters, leaving the shift state behind the position unchecked.
  EXPECT_EQ(log[1].substr(0, 8), "down 5,6");
  EXPECT_TRUE(loop.Terminated());
  // There is no fixture here to do it, and the flag would end the loop for a later test in the
  // same process.
  loop.ResetTerminated();
}

// A real window three times the client size: the window shows the client scaled, and the
// pointer positions SDL reports in the window reach the client pixel shown there.
TEST(FormWindow, AResizedWindowScalesAndMapsThePointer) {
  if (!InitVideo(true)) GTEST_SKIP() << "no SDL video";
  EventLoop& loop = EventLoop::Instance();
  loop.ProcessMessages();
  Form form(100, 80, false);
  Probe left(&form, kRed), right(&form, kBlue);
  left.SetBounds(0, 0, 50, 80);
  right.SetBounds(50, 0, 50, 80);
  form.Show();
  SDL_Window* window = platform_internal::SdlWindowOf(form);
  SDL_SetWindowSize(window, 400, 240);  // wider than the aspect: bars left and right
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = form.WindowId();
  e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  e.window.data1 = 400;
  e.window.data2 = 240;
  // Queued before the clicks because the loop handles events in order, and the clicks must be
  // mapped under the new size.
  SDL_PushEvent(&e);
  // The scale is 3, the smaller of 400/100 and 240/80, and the image starts at x 50. So 199 maps
  // to 149/3, client column 49, and 201 maps to 151/3, column 50: the last of `left` and the first
  // of `right`.
  for (auto [x, y] : {std::pair{199, 120}, {201, 120}}) {
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = form.WindowId();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
    // SDL_PushEvent copies the event, so the same variable can be sent again as the release, which
    // uses the same button fields.
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
  }
  loop.ProcessMessages();
  form.Repaint();

  // 100 x 80 times 3 is 300 x 240, which leaves 100 columns of the window, 50 for each bar.
  EXPECT_EQ(form.View().Dest(), MakeRect(50, 0, 300, 240));
  const std::string leftButton = " s" + std::to_string(ssLeft);
  EXPECT_EQ(left.Take(), (Log{"down 49,40" + leftButton, "up 49,40", "leave"}));
  // Client column 50 is column 0 of `right`. These probes do not want the keyboard, so no "focus"
  // entry appears.
  EXPECT_EQ(right.Take(), (Log{"down 0,40" + leftButton, "up 0,40"}));
  EXPECT_EQ(form.Frame().Pixel(10, 100), kBlack);   // bar
  EXPECT_EQ(form.Frame().Pixel(199, 100), kRed);
  EXPECT_EQ(form.Frame().Pixel(201, 100), kBlue);
  // What the window shows is the frame.
  SDL_Surface* ws = SDL_GetWindowSurface(window);
  ASSERT_NE(ws, nullptr);
  ASSERT_EQ(ws->w, 400);
  ASSERT_EQ(SDL_LockSurface(ws), 0);
  Uint8 r = 0, g = 0, b = 0;
  const auto* row = static_cast<const std::uint8_t*>(ws->pixels) + 100 * ws->pitch;
  Uint32 pixel = 0;
  std::memcpy(&pixel, row + 201 * ws->format->BytesPerPixel, ws->format->BytesPerPixel);
  SDL_GetRGB(pixel, ws->format, &r, &g, &b);
  SDL_UnlockSurface(ws);
  EXPECT_EQ(RGBColor(r, g, b), kBlue);
}

// Controls that own their children as members, inside a form subclass that does the same.
struct Panel : Control {
  explicit Panel(Control* parent) : Control(parent) {}
  // Built after the Control base, so `this` can already serve as a parent, and destroyed before
  // it, so the children go while the panel can still release them.
  Probe a{this};
  Probe b{this};
};
struct MainForm : Form {
  MainForm() : Form(60, 40, true) {}
  Panel panel{this};
  Probe last{this, kBlue, true};
};

TEST(FormLifetime, OwnedChildrenGoDownWithTheirOwners) {
  auto form = std::make_unique<MainForm>();
  form->panel.SetBounds(0, 0, 30, 40);
  form->panel.a.SetBounds(0, 0, 10, 10);
  form->last.SetFocus();
  // `panel.a` does not want the keyboard, so the focus stays on `last` and the form holds a
  // focused and a captured control at once.
  form->InjectMouseDown(MouseButton::Left, 5, 5);  // captured by panel.a
  form->panel.PostMessage(1, 0);
  form->Repaint();
  // Members go in reverse order, `last` and then the panel with its children, and the Form base
  // comes after them. Focus, capture and a queued message still refer to these controls when it
  // starts.
  form.reset();
  EventLoop::Instance().ProcessMessages();  // the panel's message is gone with it
}

}  // namespace
}  // namespace kiv
