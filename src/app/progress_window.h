// The small window that shows how far a module installation has come: a caption bar, a
// centred word-wrapping label and a progress bar, drawn over the main window.
#pragma once

#include <string>
#include <vector>

#include "app/module_install.h"
#include "platform/control.h"

namespace kiv {

class TIMonitor : public Control, public ModuleProgress {
 public:
  static constexpr int kClientWidth = 320;
  static constexpr int kClientHeight = 120;
  static constexpr int kCaptionHeight = 20;

  // Centred on the owner, which it paints over until it is destroyed.
  explicit TIMonitor(Control& owner);
  ~TIMonitor() override;

  void SetText(const std::string& text);  // label L1
  int Position() const { return position_; }
  const std::string& Text() const { return text_; }

  // Progress bar PB (0..100); the window is painted at once and pending messages run.
  void Progress(int percent) override;
  void Paint(Canvas& canvas) override;

 private:
  void ShowNow();
  Control& owner_;
  std::string text_;
  std::vector<std::string> lines_;
  int position_ = 0;
};

}  // namespace kiv
