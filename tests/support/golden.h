// Comparing rendered bitmaps with reference pictures in tests/data/view/. With
// KIV_UPDATE_GOLDEN=1 in the environment the references are written instead. On a
// mismatch the rendered picture and a difference picture go next to the build.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/bitmap.h"
#include "platform/files.h"
#include "platform/image_io.h"

namespace kiv::test {

// A pixel's difference is that of its worst colour channel, so the tolerance counts per channel:
// with 24, being 20 off in all three channels passes, while 30 off in green alone makes the pixel
// bad.
inline ::testing::AssertionResult MatchesGolden(const Bitmap& actual, const std::string& name,
                                                int tolerance = 24, int maxBadPixels = 0) {
  const std::string reference = std::string(KIV_TEST_DATA) + "/view/" + name + ".png";
  // Only the exact value "1" switches to writing. The function then returns before any comparison,
  // so such a run passes whatever was drawn.
  if (const char* update = std::getenv("KIV_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    if (!SavePng(actual, reference)) return ::testing::AssertionFailure() << "cannot write " << reference;
    return ::testing::AssertionSuccess();
  }
  Bitmap expected;
  std::string error;
  if (!LoadImageFile(reference, expected, &error))
    return ::testing::AssertionFailure() << "cannot read " << reference << ": " << error;
  const std::string outDir = std::string(KIV_BINARY_DIR) + "/golden_diff/";
  // The sizes must agree before the loop below, which walks the rows of both pictures with the
  // width and height of the actual one. Without a common grid there is no difference picture
  // either.
  if (expected.Width() != actual.Width() || expected.Height() != actual.Height()) {
    CreateDirectories(outDir);
    SavePng(actual, outDir + name + "_actual.png");
    return ::testing::AssertionFailure() << name << ": size " << actual.Width() << "x" << actual.Height()
                                         << ", expected " << expected.Width() << "x" << expected.Height();
  }
  Bitmap diff(actual.Width(), actual.Height(), kWhite);
  int bad = 0;
  int worst = 0;
  for (int y = 0; y < actual.Height(); ++y) {
    const std::uint8_t* a = actual.Row(y);
    const std::uint8_t* e = expected.Row(y);
    // x counts bytes, three to a pixel, so x / 3 is the column: byte 6 starts pixel 2.
    for (int x = 0; x < actual.Width() * 3; x += 3) {
      int d = 0;
      for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(a[x + c] - e[x + c]));
      // Taken before the tolerance test, so it is the largest difference of the whole picture.
      worst = std::max(worst, d);
      if (d > tolerance) {
        ++bad;
        diff.SetPixel(x / 3, y, RGBColor(255, 0, 0));
      }
    }
  }
  if (bad > maxBadPixels) {
    CreateDirectories(outDir);
    SavePng(actual, outDir + name + "_actual.png");
    SavePng(diff, outDir + name + "_diff.png");
    return ::testing::AssertionFailure() << name << ": " << bad << " pixels differ by more than "
                                         << tolerance << " (worst " << worst << "); see " << outDir;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace kiv::test
