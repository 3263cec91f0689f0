// The hint window's two timer phases: 500 ms after the pointer rests on a link it shows,
// 2000 ms later it hides.
#include "view/xpage.h"
#include "platform/form.h"
#include "view/hint_window.h"
#include "view/interaction.h"
#include "view/pointer.h"

namespace kiv {

namespace {

constexpr int kShowDelayMs = 500;
constexpr int kShowTimeMs = 2000;

Control& HintParent(TXPage& page) {
  if (Form* form = page.GetForm()) return *form;
  Control* root = &page;
  while (root->Parent()) root = root->Parent();
  return *root;
}

// Sets what the next tick will do: phase 0 shows the hint, phase 1 hides it. Switching the timer
// off and on makes the wait begin anew, so a hint asked for 300 ms into an earlier wait still gets
// its full 500 ms.
void RestartTimer(TXPage& page, int ms, int phase) {
  InteractionOf(page).hintPhase = phase;
  page.hintTimer->SetEnabled(false);
  page.hintTimer->SetInterval(ms);
  page.hintTimer->SetEnabled(true);
}

}  // namespace

void StartHintTimer(TXPage& page) { RestartTimer(page, kShowDelayMs, 0); }

void HideHint(TXPage& page) {
  page.hintTimer->SetEnabled(false);
  page.hintTimer->SetInterval(0);
  page.hintWindow.reset();
}

void PointAtControlHint(TXPage& page, const Control& control, const std::string& text, Point client) {
  TInteraction& in = InteractionOf(page);
  in.hintPosition = control.ClientToForm({client.x + 12, client.y + 16});
  // The position is stored before this test, so moves over the same control shift the place
  // without restarting the wait.
  if (in.hintControl == &control) return;
  in.hintControl = &control;
  in.hintText = text;
  // Hiding must come first: it stops the timer and sets its interval to 0, which would undo a
  // start made before it.
  HideHint(page);
  StartHintTimer(page);
}

void EndControlHint(TXPage& page, const Control& control) {
  TInteraction& in = InteractionOf(page);
  // A link or another control may have taken over the hint by now; a late leave must not hide
  // theirs.
  if (in.hintControl != &control) return;
  in.hintControl = nullptr;
  HideHint(page);
}

void HintTimerTick(TXPage& page) {
  TInteraction& in = InteractionOf(page);
  page.hintTimer->SetEnabled(false);
  if (in.hintPhase == 1) {
    HideHint(page);
    return;
  }
  auto* window = dynamic_cast<THintWindow*>(page.hintWindow.get());
  if (!window) {
    page.hintWindow = std::make_unique<THintWindow>(&HintParent(page));
    window = static_cast<THintWindow*>(page.hintWindow.get());
  }
  window->SetHintText(in.hintText, THintWindow::kMaxTextWidth);
  window->PlaceAt(in.hintPosition.x, in.hintPosition.y);
  window->SetVisible(true);
  window->Update();
  RestartTimer(page, kShowTimeMs, 1);
}

}  // namespace kiv
