// A dragged block or sentence tile passes over the page's answer fields, buttons and labels,
// whether the pointer or the keys carry it; once it has passed, they show as before.
#include <gtest/gtest.h>

#include <string>

#include "platform/keys.h"
#include "tasks/drag_tags.h"
#include "tasks/drag_tasks.h"
#include "tasks/sentence_tasks.h"
#include "tasks/task_page_fixture.h"
#include "tasks/typing_tags.h"
#include "view/interaction.h"
#include "view/key_drag.h"
#include "view/xlabel.h"

namespace kivtest {
namespace {

using kiv::Rect;

enum class Item { Block, Tile };
enum class Cover { Field, Button, Label };
enum class By { Pointer, Keys };

const char* const kBlockPage = "Der <a drag>Hund</a> bellt.<KLOTZ Y=300>";
const char* const kTilePage = "Satz:<SATZ TEILE=\"ich/gehe/nach Hause\" COORDS=100,100,500,30>";
// Over the first slot of the sentence, clear of the tiles behind it (the second tile
// starts at 130 at the least).
const Rect kOverFirstSlot{90, 95, 125, 140};

struct DragOverControls : TaskPageFixture {
  DragOverControls() {
    kiv::RegisterDragTags();
    kiv::RegisterTypingTags();
    page.OnSolved = [](bool& doReact) { doReact = false; };
    form.Show();
    page.SetFocus();
  }

  static std::string CoverTag(Cover cover, const Rect& r) {
    const std::string coords = std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                               std::to_string(r.Width()) + "," + std::to_string(r.Height());
    if (cover == Cover::Field) return "<EDIT COORDS=" + coords + " LSG=\"Hund\">";
    if (cover == Cover::Button) return "<BUTTON COORDS=" + coords + " CAPTION=\"Los\">";
    return "";
  }
  // Shows the page with the control over `place`; the control.
  kiv::Control* Build(const std::string& markup, Cover cover, const Rect& place) {
    Clear();
    Show(markup + CoverTag(cover, place));
    if (cover == Cover::Label) {
      page.ExecuteLink("@Ein Hinweis", place);
      if (!page.popupLabel) return nullptr;
      page.popupLabel->SetBounds(place);
      return page.popupLabel.get();
    }
    for (kiv::Control* child : page.Children())
      if (child->Visible() && child->Bounds() == place) return child;
    return nullptr;
  }
  // Where the item is picked and the first place it can be laid (document coordinates).
  Rect PickedItem(Item item) {
    if (item == Item::Block) return kiv::FindPart<kiv::tDragAufgabenListe>(page)->Block(0).home;
    kiv::tSatzteilListe& sentence = kiv::FindPart<kiv::tSatzbauListe>(page)->Sentence(0);
    return sentence.Tile(sentence.Count() - 1).rect;
  }
  // The pixels of the window over the rectangle that differ from the bitmap.
  int Differences(const Rect& r, const kiv::Bitmap& expected) {
    form.Repaint();
    int n = 0;
    for (int y = 0; y < r.Height(); ++y)
      for (int x = 0; x < r.Width(); ++x)
        n += form.Surface().Pixel(r.left + x, r.top + y) != expected.Pixel(x, y);
    return n;
  }
  kiv::Bitmap WindowPart(const Rect& r) {
    form.Repaint();
    kiv::Bitmap part(r.Width(), r.Height());
    part.CopyFrom(form.Surface(), r, 0, 0);
    return part;
  }
};

TEST_F(DragOverControls, TheDraggedItemShowsOverFieldsButtonsAndLabels) {
  struct Case {
    const char* what;
    Item item;
    Cover cover;
    By by;
  };
  const Case cases[] = {
      {"block over an answer field, pointer", Item::Block, Cover::Field, By::Pointer},
      {"block over an answer field, keys", Item::Block, Cover::Field, By::Keys},
      {"block over a button, pointer", Item::Block, Cover::Button, By::Pointer},
      {"block over a button, keys", Item::Block, Cover::Button, By::Keys},
      // A press on the page hides its label: only keys can carry an item over one.
      {"block over a label, keys", Item::Block, Cover::Label, By::Keys},
      {"tile over an answer field, pointer", Item::Tile, Cover::Field, By::Pointer},
      {"tile over a button, keys", Item::Tile, Cover::Button, By::Keys},
      {"tile over a label, keys", Item::Tile, Cover::Label, By::Keys},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string markup = c.item == Item::Block ? kBlockPage : kTilePage;
    Rect place = kOverFirstSlot;
    if (c.item == Item::Block) {
      // Over the right part of the hole, so that the block lands half on it.
      Clear();
      Show(markup);
      const Rect hole = kiv::FindPart<kiv::tDragAufgabenListe>(page)->Hole(0).rect;
      place = kiv::MakeRect(hole.left + hole.Width() / 2, hole.top - 4, 80, hole.Height() + 8);
    }
    kiv::Control* cover = Build(markup, c.cover, place);
    ASSERT_NE(cover, nullptr);
    const kiv::Bitmap coverBefore = WindowPart(place);
    const Rect picked = PickedItem(c.item);
    ASSERT_TRUE(picked.Intersect(place).IsEmpty()) << "the item is picked clear of the control";

    // Carried onto its first place, which the control covers in part.
    const kiv::Point centre{(picked.left + picked.right) / 2, (picked.top + picked.bottom) / 2};
    if (c.by == By::Keys) {
      ASSERT_TRUE(kiv::KeyLift(page, picked));
      ASSERT_TRUE(kiv::KeyDragKey(page, kiv::VK_HOME, 0));
    } else {
      form.InjectMouseMove(centre.x, centre.y);
      form.InjectMouseDown(kiv::MouseButton::Left, centre.x, centre.y);
      kiv::TInteraction& in = kiv::InteractionOf(page);
      ASSERT_NE(in.dragPart, nullptr);
      const kiv::Point target = in.dragPart->KeyTargets(page, in.grab).pointers.at(0);
      form.InjectMouseMove(target.x, target.y, kiv::ssLeft);
    }
    const kiv::TInteraction& in = kiv::InteractionOf(page);
    ASSERT_TRUE(in.frameShown);
    const Rect shown = in.frameRect;
    ASSERT_GE(shown.Intersect(place).Width() * shown.Intersect(place).Height(), 100) << "the item is over the control";
    EXPECT_EQ(Differences(shown, in.draggedImage), 0) << "the whole item shows, the control behind it";

    // Laid down (it stays on its place, behind the control): the control shows as before.
    if (c.by == By::Keys)
      kiv::KeyDragKey(page, kiv::VK_RETURN, 0);
    else
      form.InjectMouseUp(kiv::MouseButton::Left, 0, 0);
    EXPECT_FALSE(kiv::InteractionOf(page).frameShown);
    EXPECT_EQ(Differences(place, coverBefore), 0) << "the control after the drop";
  }
}

}  // namespace
}  // namespace kivtest
