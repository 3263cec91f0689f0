#include "platform/form.h"

#include <thread>

#include "platform/encoding.h"
#include "platform/event_loop.h"
#include "platform/sdl_internal.h"
#include "platform/stretch.h"
#include "platform/system.h"
#include "platform/window_pixels.h"

namespace kiv {

namespace {

int ButtonBit(MouseButton b) {
  switch (b) {
    case MouseButton::Left: return ssLeft;
    case MouseButton::Right: return ssRight;
    default: return ssMiddle;
  }
}

// Topmost visible, enabled descendant of `c` under `p` (in c's client coordinates).
Control* HitTest(Control* c, Point p) {
  const auto& children = c->Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    Control* child = *it;
    if (!child->Visible() || !child->Enabled() || !child->Bounds().Contains(p)) continue;
    return HitTest(child, {p.x - child->Left(), p.y - child->Top()});
  }
  return c;
}

}  // namespace

struct Form::Impl {
  SDL_Window* window = nullptr;
  bool framed = true;
  bool fullScreen = false;
  // The window before full screen, in pixels.
  int savedWidth = 0;
  int savedHeight = 0;
  // The window's size in pixels.
  int windowWidth = 0;
  int windowHeight = 0;
  // The window size changed: bars and all must be presented again.
  bool presentAll = true;
  int buttonsDown = 0;
  // A key the preview consumed must not type its character as well.
  bool suppressText = false;
  bool closing = false;
  // The window's pixels are fresh memory when it is first shown: each 4 KiB of it costs a
  // page fault at the first write, several milliseconds for a window. A helper thread takes
  // those faults while the first frame is being built, touching the memory without
  // changing it; it is done before anything else uses the surface or SDL may free it.
  std::thread touchSurface;
  bool surfaceTouched = false;

  void TouchSurface() {
    if (surfaceTouched || !window) return;
    surfaceTouched = true;
    SDL_Surface* ws = SDL_GetWindowSurface(window);
    if (!ws || !ws->pixels || SDL_MUSTLOCK(ws) || ws->pitch <= 0 || ws->h <= 0) return;
    auto* pixels = static_cast<volatile std::uint8_t*>(ws->pixels);
    const std::size_t bytes = static_cast<std::size_t>(ws->pitch) * static_cast<std::size_t>(ws->h);
    touchSurface = std::thread([pixels, bytes] {
      for (std::size_t i = 0; i < bytes; i += 4096) pixels[i] = pixels[i];
    });
  }
  void FinishTouchingSurface() {
    if (touchSurface.joinable()) touchSurface.join();
  }
};

namespace platform_internal {
SDL_Window* SdlWindowOf(Form& form) {
  std::uint32_t id = form.WindowId();
  return id ? SDL_GetWindowFromID(id) : nullptr;
}

std::optional<FourBytePixel> FourBytePixelOf(const SDL_PixelFormat& format) {
  if (format.BytesPerPixel != 4) return std::nullopt;
  // The byte in memory that holds a whole 8-bit channel, or -1.
  auto position = [](Uint32 mask, Uint8 shift) {
    if (shift % 8 != 0 || shift > 24 || mask != 0xFFu << shift) return -1;
    return SDL_BYTEORDER == SDL_LIL_ENDIAN ? shift / 8 : 3 - shift / 8;
  };
  FourBytePixel pixel;
  pixel.blue = position(format.Bmask, format.Bshift);
  pixel.green = position(format.Gmask, format.Gshift);
  pixel.red = position(format.Rmask, format.Rshift);
  if (pixel.blue < 0 || pixel.green < 0 || pixel.red < 0 || pixel.blue == pixel.green ||
      pixel.blue == pixel.red || pixel.green == pixel.red)
    return std::nullopt;
  if (format.Amask != 0 && position(format.Amask, format.Ashift) != pixel.FourthPosition())
    return std::nullopt;
  pixel.fourth = format.Amask != 0 ? 0xFF : 0;
  return pixel;
}
}  // namespace platform_internal

Form::Form(int clientWidth, int clientHeight, bool headless)
    : impl_(std::make_unique<Impl>()) {
  clientWidth = std::max(clientWidth, 0);
  clientHeight = std::max(clientHeight, 0);
  bounds_ = MakeRect(0, 0, clientWidth, clientHeight);
  // The surface is made by the first paint, at the size the window has by then (a window
  // that goes full screen never needs one of the client size).
  impl_->windowWidth = clientWidth;
  impl_->windowHeight = clientHeight;
  if (!headless && VideoAvailable()) {
    impl_->window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     std::max(clientWidth, 1), std::max(clientHeight, 1),
                                     SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  }
  EventLoop::Instance().RegisterForm(this);
}

Form::~Form() {
  impl_->FinishTouchingSurface();
  EventLoop::Instance().UnregisterForm(this);
  focused_ = capture_ = hover_ = nullptr;
  for (Control* child : children_) child->parent_ = nullptr;
  children_.clear();
  if (impl_->window) SDL_DestroyWindow(impl_->window);
}

bool Form::Headless() const { return impl_->window == nullptr; }

std::uint32_t Form::WindowId() const {
  return impl_->window ? SDL_GetWindowID(impl_->window) : 0;
}

void Form::SetCaption(const std::string& cp1252Caption) {
  caption_ = cp1252Caption;
  if (impl_->window) SDL_SetWindowTitle(impl_->window, Cp1252ToUtf8(caption_).c_str());
}

// ---- window states ----

void Form::Show() {
  if (shown_) {
    // Already shown: brought back and to the front. Its pixels are there; a window the
    // desktop had taken away gets them again when it reports the window exposed.
    if (impl_->window) {
      SDL_ShowWindow(impl_->window);
      SDL_RaiseWindow(impl_->window);
    }
    return;
  }
  shown_ = true;
  if (impl_->window) {
    SDL_ShowWindow(impl_->window);
    SDL_RaiseWindow(impl_->window);
    impl_->TouchSurface();
  }
  InvalidateFormRect(ClientRect());
  // Controls hand the keyboard on only in a shown window (a page to its first answer field):
  // the one that had it while the window was hidden gets the chance now.
  if (focused_) focused_->FocusChanged(true);
}

void Form::Hide() {
  impl_->FinishTouchingSurface();
  shown_ = false;
  if (impl_->window) SDL_HideWindow(impl_->window);
}

void Form::SetBorder(bool framed) {
  impl_->FinishTouchingSurface();
  impl_->framed = framed;
  if (impl_->window) SDL_SetWindowBordered(impl_->window, framed ? SDL_TRUE : SDL_FALSE);
}

void Form::WindowResized(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == impl_->windowWidth && height == impl_->windowHeight) return;
  impl_->windowWidth = width;
  impl_->windowHeight = height;
  impl_->presentAll = true;
  InvalidateFormRect(ClientRect());
}

void Form::WindowExposed() {
  impl_->presentAll = true;
  InvalidateFormRect(ClientRect());
  Repaint();
}

Viewport Form::View() const {
  return Viewport(Width(), Height(), impl_->windowWidth, impl_->windowHeight);
}

const Bitmap& Form::Frame() const {
  if (presentedView_.Identity()) return surface_;
  if (frameStale_) {
    frame_.Allocate(presentedView_.WindowWidth(), presentedView_.WindowHeight());
    PresentFrame(presentedView_, surface_, frame_, frame_.Bounds(), presentedBars_);
    frameStale_ = false;
  }
  return frame_;
}

void Form::SetClientSize(int width, int height) {
  impl_->FinishTouchingSurface();
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width != Width() || height != Height() || surface_.Width() != width ||
      surface_.Height() != height) {
    bounds_ = MakeRect(0, 0, width, height);
    Resized();
    InvalidateFormRect(ClientRect());
  }
  if (impl_->window && !impl_->fullScreen) {
    SDL_SetWindowSize(impl_->window, std::max(width, 1), std::max(height, 1));
    WindowResized(WindowPixelSize().x, WindowPixelSize().y);
  } else if (!impl_->window && !impl_->fullScreen) {
    WindowResized(width, height);
  }
  const Rect device = Scale().Map(ClientRect());
  if (surface_.Width() != device.Width() || surface_.Height() != device.Height()) {
    surface_.Allocate(device.Width(), device.Height());
    InvalidateFormRect(ClientRect());
  }
}

Point Form::WindowPixelSize() const {
  if (!impl_->window) return {impl_->windowWidth, impl_->windowHeight};
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(impl_->window, &w, &h);
  return {w, h};
}

Point Form::WindowPointToClient(int x, int y) const {
  // Pointer events come in the window's units, which a HiDPI screen counts coarser than
  // its pixels.
  if (impl_->window) {
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    if (w > 0 && h > 0) {
      x = static_cast<int>(static_cast<std::int64_t>(x) * impl_->windowWidth / w);
      y = static_cast<int>(static_cast<std::int64_t>(y) * impl_->windowHeight / h);
    }
  }
  return WindowToClient({x, y});
}

void Form::CenterOnScreen() {
  if (impl_->window) {
    SDL_SetWindowPosition(impl_->window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
}

void Form::SetFullScreen(bool on) {
  impl_->FinishTouchingSurface();
  if (on == impl_->fullScreen) return;
  impl_->fullScreen = on;
  if (on) {
    impl_->savedWidth = impl_->windowWidth;
    impl_->savedHeight = impl_->windowHeight;
    if (impl_->window &&
        SDL_SetWindowFullscreen(impl_->window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
      Point size = WindowPixelSize();
      // A hidden window gets the screen's size only once it is shown; the pages painted
      // before then are painted for the size it will have.
      SDL_DisplayMode mode;
      const int display = SDL_GetWindowDisplayIndex(impl_->window);
      if (!shown_ && display >= 0 && SDL_GetDesktopDisplayMode(display, &mode) == 0 && mode.w > 0 && mode.h > 0)
        size = {mode.w, mode.h};
      WindowResized(size.x, size.y);
    } else {
      ScreenInfo screen = GetScreenInfo();
      WindowResized(screen.width, screen.height);
    }
  } else {
    if (impl_->window) {
      SDL_SetWindowFullscreen(impl_->window, 0);
      SDL_SetWindowSize(impl_->window, std::max(impl_->savedWidth, 1),
                        std::max(impl_->savedHeight, 1));
      const Point size = WindowPixelSize();
      WindowResized(size.x, size.y);
    } else {
      WindowResized(impl_->savedWidth, impl_->savedHeight);
    }
  }
}

void Form::Minimize() {
  if (impl_->window) SDL_MinimizeWindow(impl_->window);
}

void Form::Close() {
  if (impl_->closing) return;
  impl_->closing = true;
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(canClose);
  if (canClose) {
    if (OnClose) OnClose();
    Hide();
    EventLoop::Instance().Terminate();
  }
  impl_->closing = false;
}

// ---- painting ----

void Form::InvalidateFormRect(Rect r) {
  r = r.Intersect(ClientRect());
  if (!r.IsEmpty()) invalid_ = invalid_.Union(r);
}

DeviceScale Form::Scale() const {
  const Viewport view = View();
  return view.Dest().IsEmpty() ? DeviceScale() : view.Scale();
}

void Form::Repaint() {
  const DeviceScale scale = Scale();
  const Rect device = scale.Map(ClientRect());
  if (surface_.Width() != device.Width() || surface_.Height() != device.Height()) {
    surface_.Allocate(device.Width(), device.Height());
    invalid_ = ClientRect();
  }
  Rect r = invalid_.Intersect(ClientRect());
  invalid_ = {};
  if (r.IsEmpty()) return;
  // A page's pixels reach the screen stretched with filtering: a changed pixel shows in the
  // device pixels straddling its seams as well, which belong to the logical pixels beside.
  if (!scale.Identity()) r = scale.ToLogical(StretchReach(scale, r)).Intersect(ClientRect());
  {
    Canvas canvas(surface_);
    canvas.SetScale(scale);
    PaintTree(this, canvas, {0, 0}, r);
  }
  Present(r);
}

void Form::PaintTree(Control* c, Canvas& canvas, Point origin, Rect clip) {
  // Both paints of a control start at its origin and clip with fresh tools.
  const auto prepare = [&] {
    canvas.SetOrigin(origin.x, origin.y);
    canvas.SetClip(clip);
    canvas.font = Font();
    canvas.brush = Brush();
    canvas.pen = Pen();
    canvas.charExtra = 0;
  };
  prepare();
  c->Paint(canvas);
  // By index: a paint handler that changes the tree must not leave us on a dead iterator.
  for (std::size_t i = 0; i < c->children_.size(); ++i) {
    Control* child = c->children_[i];
    if (!child->visible_) continue;
    Rect childRect = child->bounds_.Offset(origin.x, origin.y);
    Rect childClip = clip.Intersect(childRect);
    if (childClip.IsEmpty()) continue;
    PaintTree(child, canvas, {childRect.left, childRect.top}, childClip);
  }
  prepare();
  c->PaintOverChildren(canvas);
}

void Form::Paint(Canvas& canvas) {
  canvas.brush.clear = false;
  canvas.brush.color = color;
  canvas.FillRect(ClientRect());
}

void Form::Present(Rect r) {
  ++presentCount_;
  const Viewport view = View();
  // The invalid client rectangle in window pixels.
  Rect w = Scale().Map(r).Offset(view.Dest().left, view.Dest().top);
  if (impl_->presentAll) w = {0, 0, view.WindowWidth(), view.WindowHeight()};
  impl_->presentAll = false;
  presentedView_ = view;
  presentedBars_ = barColor;
  frameStale_ = true;
  if (!shown_) return;
  if (!impl_->window) {
    platform_internal::FramePresented();
    return;
  }
  impl_->FinishTouchingSurface();
  SDL_Surface* ws = SDL_GetWindowSurface(impl_->window);
  if (!ws) return;
  w = w.Intersect({0, 0, std::min(ws->w, view.WindowWidth()), std::min(ws->h, view.WindowHeight())});
  if (w.IsEmpty()) return;
  // Straight into the window's pixels: the bars filled, the surface converted beside them.
  const SDL_PixelFormat* format = ws->format;
  const Uint32 bars = SDL_MapRGB(format, static_cast<Uint8>(RedOf(barColor)),
                                 static_cast<Uint8>(GreenOf(barColor)), static_cast<Uint8>(BlueOf(barColor)));
  for (const Rect& bar : BarRects(view, w)) {
    if (bar.IsEmpty()) continue;
    SDL_Rect b{bar.left, bar.top, bar.Width(), bar.Height()};
    SDL_FillRect(ws, &b, bars);
  }
  const Rect inside = w.Intersect(view.Dest()).Intersect(
      Rect{view.Dest().left, view.Dest().top, view.Dest().left + surface_.Width(), view.Dest().top + surface_.Height()});
  if (!inside.IsEmpty()) {
    if (SDL_MUSTLOCK(ws) && SDL_LockSurface(ws) != 0) return;
    const int bpp = format->BytesPerPixel;
    auto* dst = static_cast<std::uint8_t*>(ws->pixels) + inside.top * ws->pitch + inside.left * bpp;
    const std::uint8_t* src =
        surface_.Row(inside.top - view.Dest().top) + (inside.left - view.Dest().left) * 3;
    if (const std::optional<FourBytePixel> pixel = platform_internal::FourBytePixelOf(*format)) {
      CopyToFourBytePixels(src, surface_.Stride(), dst, ws->pitch, inside.Width(), inside.Height(), *pixel);
    } else {
      SDL_ConvertPixels(inside.Width(), inside.Height(), SDL_PIXELFORMAT_BGR24, src, surface_.Stride(),
                        format->format, dst, ws->pitch);
    }
    if (SDL_MUSTLOCK(ws)) SDL_UnlockSurface(ws);
  }
  SDL_Rect rect{w.left, w.top, w.Width(), w.Height()};
  SDL_UpdateWindowSurfaceRects(impl_->window, &rect, 1);
  platform_internal::FramePresented();
}

// ---- focus, capture, hover ----

void Form::SetFocusedControl(Control* c) {
  if (c == focused_) return;
  if (c && c->GetForm() != this) return;
  Control* old = focused_;
  focused_ = c;
  if (old) old->FocusChanged(false);
  if (c && focused_ == c) c->FocusChanged(true);
}

void Form::SetModal(Control* c) {
  modal_ = c;
  // A press that began before the box must not carry on into it.
  capture_ = nullptr;
  impl_->buttonsDown = 0;
}

Control* Form::ControlAt(Point formPoint) {
  if (!ClientRect().Contains(formPoint)) return modal_ ? modal_ : this;
  Control* hit = HitTest(this, formPoint);
  if (modal_ && !modal_->IsSelfOrAncestorOf(hit)) return modal_;
  return hit;
}

void Form::SetCursor(CursorKind kind) {
  // Not skipped when unchanged here: others may have set the application's cursor meanwhile.
  cursorKind_ = kind;
  if (impl_->window) SetAppCursor(kind);
}

void Form::ForgetChild(Control* c) { ReleaseSubtree(c, false); }

void Form::ReleaseSubtree(Control* c, bool notify) {
  if (modal_ && c->IsSelfOrAncestorOf(modal_)) modal_ = nullptr;
  if (capture_ && c->IsSelfOrAncestorOf(capture_)) {
    capture_ = nullptr;
    impl_->buttonsDown = 0;
  }
  if (hover_ && c->IsSelfOrAncestorOf(hover_)) {
    Control* old = hover_;
    hover_ = nullptr;
    if (notify) old->MouseLeave();
  }
  if (focused_ && c->IsSelfOrAncestorOf(focused_)) {
    if (notify) {
      SetFocusedControl(nullptr);
    } else {
      focused_ = nullptr;
    }
  }
}

void Form::UpdateHover(Control* target) {
  if (target == hover_) return;
  Control* old = hover_;
  hover_ = target;
  if (old) old->MouseLeave();
}

// ---- input ----

void Form::InjectMouseDown(MouseButton button, int x, int y, int shift) {
  Point p{x, y};
  Control* target = capture_ ? capture_ : ControlAt(p);
  impl_->buttonsDown |= ButtonBit(button);
  if (!capture_) UpdateHover(target);
  if (!target->AcceptsPointer()) return;
  capture_ = target;
  if (target != focused_ && target->CanFocus()) target->SetFocus();
  if (capture_ != target) return;  // focus handling removed it
  Point local = target->FormToClient(p);
  target->MouseDown(button, shift | ButtonBit(button), local.x, local.y);
}

void Form::InjectMouseUp(MouseButton button, int x, int y, int shift) {
  Point p{x, y};
  Control* target = capture_ ? capture_ : ControlAt(p);
  impl_->buttonsDown &= ~ButtonBit(button);
  // Released before the handler runs: it may start a long loop of its own.
  if (impl_->buttonsDown == 0) capture_ = nullptr;
  if (target->AcceptsPointer()) {
    Point local = target->FormToClient(p);
    target->MouseUp(button, shift & ~ButtonBit(button), local.x, local.y);
  }
  if (!capture_) UpdateHover(ControlAt(p));
}

void Form::InjectMouseMove(int x, int y, int shift) {
  Point p{x, y};
  Control* target = capture_ ? capture_ : ControlAt(p);
  if (!capture_) UpdateHover(target);
  if (target->AcceptsPointer()) {
    Point local = target->FormToClient(p);
    target->MouseMove(shift, local.x, local.y);
  }
  // The handler may have changed the control's cursor (a link under the pointer).
  Control* shape = capture_ ? capture_ : ControlAt(p);
  SetCursor(shape->cursor);
}

void Form::InjectMouseWheel(int delta, int x, int y, int shift) {
  Point p{x, y};
  Control* target = capture_ ? capture_ : ControlAt(p);
  if (!target->AcceptsPointer()) return;
  Point local = target->FormToClient(p);
  target->MouseWheel(delta, shift, local.x, local.y);
}

void Form::InjectMouseLeave() {
  if (capture_) return;
  UpdateHover(nullptr);
}

void Form::InjectKeyDown(int key, int shift) {
  impl_->suppressText = false;
  if (modal_) {
    modal_->KeyDown(key, shift);
    impl_->suppressText = key == 0;
    return;
  }
  if (OnKeyDown) {
    OnKeyDown(key, shift);
    if (key == 0) {
      impl_->suppressText = true;
      return;
    }
  }
  Control* target = focused_ ? focused_ : this;
  target->KeyDown(key, shift);
}

void Form::InjectKeyUp(int key, int shift) {
  impl_->suppressText = false;
  Control* target = modal_ ? modal_ : focused_ ? focused_ : this;
  target->KeyUp(key, shift);
}

void Form::InjectText(const std::string& cp1252Text) {
  if (impl_->suppressText) {
    impl_->suppressText = false;
    return;
  }
  if (cp1252Text.empty()) return;
  Control* target = modal_ ? modal_ : focused_ ? focused_ : this;
  target->TextInput(cp1252Text);
}

void Form::HandleMessage(int number, std::intptr_t parameter) {
  if (OnMessage) OnMessage(number, parameter);
}

}  // namespace kiv
