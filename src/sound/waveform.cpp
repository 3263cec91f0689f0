/*
 * Draws two sounds as vertical bars around a centre line, one band above the other. DrawWaveforms
 * clips the region, drops the silence before each sound and gives both bands the same length, so
 * equal columns mean equal times. DrawBand then maps each column to a run of samples and draws
 * from their lowest to their highest value.
 */
#include "sound/waveform.h"

#include <algorithm>
#include <cstdlib>

namespace kiv {

namespace {

void DrawColumnSpan(Bitmap& target, int x, int top, int bottom, TColor color) {
  // The rectangle's right and bottom edges are exclusive, so a silent column still paints one
  // pixel.
  target.FillRect(Rect{x, top, x + 1, bottom + 1}, color);
}

// One band: the samples spread over `columns` columns of `length` samples in all.
void DrawBand(Bitmap& target, Rect band, std::span<const std::int16_t> samples,
              std::size_t length, TColor color, TColor axis) {
  int width = band.Width();
  int height = band.Height();
  if (width <= 0 || height <= 0) return;
  int middle = band.top + height / 2;
  target.FillRect(Rect{band.left, middle, band.right, middle + 1}, axis);
  if (samples.empty() || length == 0) return;
  int half = std::max(1, (height - 1) / 2);
  for (int column = 0; column < width; ++column) {
    // With 1000 samples on 300 columns the first three take 0..2, 3..5 and 6..9, leaving no gap or
    // overlap.
    std::size_t from = length * static_cast<std::size_t>(column) / width;
    std::size_t to = length * static_cast<std::size_t>(column + 1) / width;
    // The shorter sound ends here and leaves the bare axis to its right. The check also keeps the
    // clamp's bounds in order.
    if (from >= samples.size()) break;
    to = std::clamp(to, from + 1, samples.size());
    auto [low, high] = std::minmax_element(samples.begin() + from, samples.begin() + to);
    // Rows grow downwards, so high values are subtracted. With half at 50, a sample of 32767
    // reaches 49 rows up and -32768 reaches 50 rows down.
    int top = middle - *high * half / 32768;
    int bottom = middle - *low * half / 32768;
    DrawColumnSpan(target, band.left + column, top, bottom, color);
  }
}

}  // namespace

std::span<const std::int16_t> TrimLeadingSilence(std::span<const std::int16_t> samples,
                                                 int threshold) {
  auto first = std::find_if(samples.begin(), samples.end(),
                            [threshold](std::int16_t s) { return std::abs(int{s}) > threshold; });
  return samples.subspan(static_cast<std::size_t>(first - samples.begin()));
}

void DrawWaveforms(Bitmap& target, Rect region, std::span<const std::int16_t> model,
                   std::span<const std::int16_t> own, const TWaveColors& colors) {
  // Clipping comes before the split and the scaling, so a region partly outside the bitmap shows
  // the whole sounds squeezed into its visible part.
  region.left = std::max(region.left, 0);
  region.top = std::max(region.top, 0);
  region.right = std::min(region.right, target.Width());
  region.bottom = std::min(region.bottom, target.Height());
  if (region.Width() <= 0 || region.Height() <= 0) return;
  target.FillRect(region, colors.background);
  model = TrimLeadingSilence(model);
  own = TrimLeadingSilence(own);
  std::size_t length = std::max(model.size(), own.size());
  int split = region.top + region.Height() / 2;
  DrawBand(target, Rect{region.left, region.top, region.right, split}, model, length,
           colors.model, colors.axis);
  DrawBand(target, Rect{region.left, split, region.right, region.bottom}, own, length,
           colors.own, colors.axis);
}

}  // namespace kiv
