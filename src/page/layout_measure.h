// How the layout measures text: a narrow interface, so the line breaking can be driven by
// fixed metrics in tests and by the real fonts in the program.
#pragma once

#include <string_view>

#include "page/format.h"
#include "platform/canvas.h"

namespace kiv {

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // Ascent and descent of the font the format selects.
  virtual FontMetrics Metrics(const tHTML_format& format) = 0;
  // Width and height of text in that font, with the format's tracking after every character.
  virtual TextSize Extent(const tHTML_format& format, std::string_view text) = 0;
  // Both at once, as every word of a page needs them.
  struct Measures {
    TextSize size;
    FontMetrics metrics;
  };
  virtual Measures ExtentAndMetrics(const tHTML_format& format, std::string_view text) {
    return {Extent(format, text), Metrics(format)};
  }
};

// Measures on a canvas: the font from the format's style part, tracking as character extra.
class CanvasTextMeasurer : public TextMeasurer {
 public:
  explicit CanvasTextMeasurer(Canvas& canvas) : canvas_(canvas) {}
  FontMetrics Metrics(const tHTML_format& format) override;
  TextSize Extent(const tHTML_format& format, std::string_view text) override;
  // Selects the font once for both.
  Measures ExtentAndMetrics(const tHTML_format& format, std::string_view text) override;

 private:
  void Select(const tHTML_format& format);
  Canvas& canvas_;
};

}  // namespace kiv
