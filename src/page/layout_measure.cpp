/*
 * Measures text on a canvas, loading the format's font and tracking before each query; the canvas
 * keeps the last format selected.
 */
#include "page/layout_measure.h"

namespace kiv {

void CanvasTextMeasurer::Select(const tHTML_format& format) {
  ApplyFontFormat(canvas_.font, format);
  // Set even when 0, or the tracking of the format before would widen this text.
  canvas_.charExtra = format.tracking;
}

FontMetrics CanvasTextMeasurer::Metrics(const tHTML_format& format) {
  Select(format);
  return canvas_.Metrics();
}

TextSize CanvasTextMeasurer::Extent(const tHTML_format& format, std::string_view text) {
  Select(format);
  return canvas_.TextExtent(text);
}

TextMeasurer::Measures CanvasTextMeasurer::ExtentAndMetrics(const tHTML_format& format,
                                                            std::string_view text) {
  Select(format);
  const TextSize size = canvas_.TextExtent(text);
  return {size, canvas_.Metrics()};
}

}  // namespace kiv
