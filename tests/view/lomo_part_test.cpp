// The photo wall on a page: a BOX with LOMO loads its pictures, divides its zones into
// cells, fills them in the render and refreshes one cell per tick unless SPEED is 0.
#include "view/lomo_part.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/image_io.h"
#include "view/interaction_test_support.h"

namespace {

struct LomoPage : kivtest::InteractionFixture {
  void Picture(const std::string& name, int w, int h, kiv::TColor c) {
    kiv::Bitmap bmp(w, h);
    bmp.FillRect(kiv::MakeRect(0, 0, w, h), c);
    ASSERT_TRUE(kiv::SaveBmp(bmp, dir.Folder() + name));
  }
  kiv::TLomoPart* Wall() { return kiv::FindPart<kiv::TLomoPart>(page); }
};

TEST_F(LomoPage, ZonesOfCellsFilledWithThePictures) {
  struct Case {
    const char* box;
    int cells;
    int interval;
  };
  const Case cases[] = {
      {"<box coords=0,0,450,200 lomo=\"a.bmp|b.bmp\" speed=700>", 6, 700},
      {"<box coords=0,0,450,200 lomo=\"a.bmp\" speed=0>", 6, 0},
      {"<box coords=0,0,460,200 lomo=\"a.bmp\">", 0, 500},  // not a multiple of 150
      {"<box coords=0,0,300,150 lomo=\"a.bmp\" zone2=0,300,150,100>", 5, 500},  // halved
  };
  Picture("a.bmp", 150, 100, 0x0000FF);
  Picture("b.bmp", 150, 100, 0x00FF00);
  for (const Case& c : cases) {
    Show("w.html", c.box);
    ASSERT_NE(Wall(), nullptr) << c.box;
    EXPECT_EQ(Wall()->CellSize(), (kiv::TLomoSize{150, 100})) << c.box;
    EXPECT_EQ(static_cast<int>(Wall()->Cells().size()), c.cells) << c.box;
    EXPECT_EQ(Wall()->RefreshTimer().Enabled(), c.interval > 0 && c.cells > 0) << c.box;
    if (c.cells > 0) {
      const kiv::TColor first = page.Buffer().Pixel(10, 10);
      EXPECT_TRUE(first == 0x0000FF || first == 0x00FF00) << c.box;
    }
  }
}

TEST_F(LomoPage, AWallWithoutPicturesIsNotKept) {
  Show("w.html", "<box coords=0,0,450,200 lomo=\"missing.bmp\">");
  EXPECT_EQ(Wall(), nullptr);
}

TEST_F(LomoPage, ClearingThePageFreesTheWall) {
  Picture("a.bmp", 150, 100, 0x0000FF);
  Show("w.html", "<box coords=0,0,450,200 lomo=\"a.bmp\">");
  ASSERT_NE(Wall(), nullptr);
  Show("n.html", "Weiter");
  EXPECT_EQ(Wall(), nullptr);
}

}  // namespace
