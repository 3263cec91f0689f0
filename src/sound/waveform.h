// Record and compare: the model sound and the learner's take drawn one above the other on
// one time axis, each starting where its sound starts.
#pragma once

#include <cstdint>
#include <span>

#include "platform/bitmap.h"
#include "platform/types.h"

namespace kiv {

// Below this magnitude a sample counts as silence (about -30 dB of full scale).
inline constexpr int kSilenceThreshold = 1000;

// The samples from the first one louder than the threshold; empty when all are silent.
std::span<const std::int16_t> TrimLeadingSilence(std::span<const std::int16_t> samples,
                                                 int threshold = kSilenceThreshold);

struct TWaveColors {
  TColor background = kWhite;
  TColor model = 0x00804000;  // blue
  TColor own = 0x00008000;    // green
  TColor axis = 0x00C0C0C0;
};

// Fills `region` of `target` and draws the model (upper half) and the take (lower half),
// both trimmed, scaled to the longer of the two; each column shows the range of its samples.
void DrawWaveforms(Bitmap& target, Rect region, std::span<const std::int16_t> model,
                   std::span<const std::int16_t> own, const TWaveColors& colors = {});

}  // namespace kiv
