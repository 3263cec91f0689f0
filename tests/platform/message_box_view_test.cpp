/*
 * Tests the message box drawn inside a Form by playing keys and clicks into it while it waits.
 * ShowBoxInWindow does not return before the box is answered, so a test hands its steps to the
 * Player first, and the box's own event loop then runs them one message at a time. Show ties this
 * together and returns the answer. Event loop and box style outlive a single test, so both are put
 * back afterwards. The last two tests need no running box: one has no shown window, the other
 * looks at the button texts alone.
 */
#include "platform/message_box_view.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/event_loop.h"
#include "platform/form.h"
#include "platform/keys.h"

namespace kiv {
namespace {

// Plays input into the form from inside the box's own event loop, one step per message.
struct Player : Control {
  explicit Player(Control* parent) : Control(parent) {}
  std::vector<std::function<void()>> steps;
  std::size_t next = 0;
  // Must be called before the box opens: the message waits in the queue until the box's loop picks
  // it up.
  void Start() { PostMessage(1, 0); }
  void HandleMessage(int, std::intptr_t) override {
    // The index moves on before the step runs, and the next message is posted only afterwards.
    // Steps thus keep their order, and the list may end with the step that answers the box.
    if (next < steps.size()) steps[next++]();
    if (next < steps.size()) PostMessage(1, 0);
  }
};

// Gives each test a fresh shown form, a player inside it and a record of the keys that reached the
// form's own handler.
class MessageBoxViewTest : public ::testing::Test {
 protected:
  MessageBoxViewTest() : form(800, 600, true), player(&form) {
    // Without any area the player cannot take mouse clicks meant for the box or the page.
    player.SetBounds(0, 0, 0, 0);
    form.OnKeyDown = [this](int& key, int) { previewed.push_back(key); };
    form.Show();
    // The loop is a single shared instance, so a terminated state left by an earlier test would
    // otherwise end the box's loop early.
    EventLoop::Instance().ResetTerminated();
  }
  ~MessageBoxViewTest() override { EventLoop::Instance().ResetTerminated(); }

  int Show(unsigned flags, std::vector<std::function<void()>> steps) {
    player.steps = std::move(steps);
    player.next = 0;
    player.Start();
    int answer = 0;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns int.
    EXPECT_TRUE(ShowBoxInWindow({"Eine Frage?\nZweite Zeile", "*kiv626", flags}, answer));
    return answer;
  }
  std::function<void()> Key(int key, int shift = 0) {
    // Only builds the step; the key is injected when the player runs it. By then the parameters
    // are gone, so they are captured by value.
    return [this, key, shift] { form.InjectKeyDown(key, shift); };
  }

  // The form must be declared before the player, which takes it as parent in the constructor and
  // is destroyed before it.
  Form form;
  Player player;
  std::vector<int> previewed;
};

TEST_F(MessageBoxViewTest, KeysAnswerTheBox) {
  struct Case {
    const char* title;
    unsigned flags;
    std::vector<int> keys;  // negative: with Shift
    int answer;
  };
  // Two cases traced: Shift+Tab goes back from Yes past the start to Cancel, and Return presses
  // it. With the arrows, three steps right reach No, then Cancel, then stay there; one step left
  // is No, and Space presses it.
  const Case cases[] = {
      {"Return presses the default", MB_YESNO, {VK_RETURN}, IDYES},
      {"Escape says no", MB_YESNO | MB_ICONQUESTION, {VK_ESCAPE}, IDNO},
      {"Escape cancels", MB_YESNOCANCEL, {VK_ESCAPE}, IDCANCEL},
      {"Escape on a plain box is OK", MB_OK, {VK_ESCAPE}, IDOK},
      {"Tab moves on", MB_OKCANCEL, {VK_TAB, VK_RETURN}, IDCANCEL},
      {"Shift+Tab wraps back", MB_YESNOCANCEL, {-VK_TAB, VK_RETURN}, IDCANCEL},
      {"arrows move and stop at the ends", MB_YESNOCANCEL, {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_LEFT, VK_SPACE}, IDNO},
      {"other keys do nothing", MB_YESNO, {'N', VK_F5, VK_RETURN}, IDYES},
      {"Return takes the second button when it is the default", MB_YESNO | MB_DEFBUTTON2, {VK_RETURN}, IDNO},
      {"the default second button can be left", MB_YESNO | MB_DEFBUTTON2, {VK_LEFT, VK_RETURN}, IDYES},
  };
  for (const Case& c : cases) {
    std::vector<std::function<void()>> steps;
    for (int k : c.keys) steps.push_back(k < 0 ? Key(-k, ssShift) : Key(k));
    // One form serves all the cases, so keys recorded in one must not count in the next.
    previewed.clear();
    EXPECT_EQ(Show(c.flags, steps), c.answer) << c.title;
    // The window's own keys (F5, the page's shortcuts) wait while the box is up.
    EXPECT_TRUE(previewed.empty()) << c.title;
    // An answered box must no longer be the form's modal control, or it would keep taking input.
    EXPECT_EQ(form.Modal(), nullptr);
  }
}

TEST_F(MessageBoxViewTest, ClickOnAButtonAnswersAndThePageGetsNoClick) {
  struct Recorder : Control {
    using Control::Control;
    int downs = 0;
    void MouseDown(MouseButton, int, int, int) override { ++downs; }
  } page(&form);
  // The page fills the window, so a click that the box lets through would be counted here.
  page.SetBounds(0, 0, 800, 600);
  MessageBoxView* shown = nullptr;
  auto click = [&](int button) {
    // The button number is copied, because the parameter ends when click returns; the other
    // captures live until the test ends.
    return [&, button] {
      // Looked up inside the step, since no box exists yet when click builds it.
      shown = dynamic_cast<MessageBoxView*>(form.Modal());
      ASSERT_NE(shown, nullptr);
      const Rect r = shown->ButtonRect(button);
      form.InjectMouseDown(MouseButton::Left, 5, 5);  // beside the box: nothing
      form.InjectMouseUp(MouseButton::Left, 5, 5);
      form.InjectMouseDown(MouseButton::Left, r.left + 3, r.top + 3);
      form.InjectMouseUp(MouseButton::Left, r.left + 3, r.top + 3);
    };
  };
  // Button 1 is the second of Yes, No and Cancel. The click beside the box came first and must not
  // have answered anything.
  EXPECT_EQ(Show(MB_YESNOCANCEL, {click(1)}), IDNO);
  EXPECT_EQ(page.downs, 0);
  // Pressed on a button, released beside it: no answer yet.
  EXPECT_EQ(Show(MB_OKCANCEL, {[&] {
                                 auto* box = dynamic_cast<MessageBoxView*>(form.Modal());
                                 const Rect r = box->ButtonRect(0);
                                 form.InjectMouseDown(MouseButton::Left, r.left + 3, r.top + 3);
                                 // The release is 40 pixels to the right of the pressed button. As
                                 // the box stays open, the Escape step after this one is needed to
                                 // end it.
                                 form.InjectMouseUp(MouseButton::Left, r.right + 40, r.top + 3);
                                 EXPECT_FALSE(box->Answered());
                               },
                               Key(VK_ESCAPE)}),
            IDCANCEL);
}

TEST_F(MessageBoxViewTest, DrawnInTheStyleOverTheWindow) {
  MessageBoxStyle style;
  style.accent = RGBColor(10, 120, 30);
  style.face = RGBColor(255, 250, 240);
  // Set before the box opens, so that it is drawn in these colours.
  SetMessageBoxStyle(style);
  Rect box{};
  TColor band = 0, face = 0;
  // Counts pixels of exactly the text colour, so softened edges of letters are left out.
  int inkPixels = 0;
  Show(MB_OK, {[&] {
                 auto* view = dynamic_cast<MessageBoxView*>(form.Modal());
                 box = view->BoxRect();
                 // Repaints first, so that the surface read below already shows the box.
                 form.Repaint();
                 band = form.Surface().Pixel(box.left + 4, box.top + 4);
                 face = form.Surface().Pixel(box.left + 4, box.bottom - 4);
                 for (int y = box.top; y < box.bottom; ++y)
                   for (int x = box.left; x < box.right; ++x)
                     if (form.Surface().Pixel(x, y) == style.text) ++inkPixels;
               },
               Key(VK_RETURN)});
  // The style is shared beyond this form, so the default goes back before the next test.
  SetMessageBoxStyle({});
  EXPECT_EQ(band, style.accent);
  EXPECT_EQ(face, style.face);
  EXPECT_GT(inkPixels, 50);  // the text and the button were written
  EXPECT_GT(box.left, 0);    // centred, not the whole window
  EXPECT_LT(box.Width(), 800);
}

// A word longer than the box can hold is cut into lines, not drawn past the frame or the window
// nor lost where the box ends: the text fills many lines.
TEST_F(MessageBoxViewTest, LongUnbrokenTextIsCutIntoLinesInsideTheBox) {
  MessageBoxStyle style;
  // A colour chosen to stand out, so that text can be found anywhere in the window by its exact
  // value.
  style.text = RGBColor(200, 0, 200);
  SetMessageBoxStyle(style);
  Rect box{};
  int inkInside = 0, inkOutside = 0, inkRows = 0;
  // Sets up the player by hand, because Show has a fixed short text.
  player.steps = {[&] {
                    auto* view = dynamic_cast<MessageBoxView*>(form.Modal());
                    box = view->BoxRect();
                    form.Repaint();
                    // Scans the whole window and not just the box, or text drawn past the frame
                    // would go unnoticed.
                    for (int y = 0; y < 600; ++y) {
                      bool ink = false;
                      for (int x = 0; x < 800; ++x) {
                        if (form.Surface().Pixel(x, y) != style.text) continue;
                        ++(box.Contains(x, y) ? inkInside : inkOutside);
                        ink = true;
                      }
                      // A row counts once however much text it holds, so inkRows measures the
                      // height that the lines fill.
                      if (ink) ++inkRows;
                    }
                  },
                  Key(VK_RETURN)};
  player.next = 0;
  player.Start();
  int answer = 0;
  EXPECT_TRUE(ShowBoxInWindow({"/home/learner/" + std::string(300, 'M') + ".htx " + std::string(300, 'W'), "*kiv626", MB_OK}, answer));
  SetMessageBoxStyle({});
  EXPECT_GE(box.left, 0);
  EXPECT_LE(box.right, 800);
  EXPECT_GT(inkInside, 50);
  EXPECT_EQ(inkOutside, 0);
  EXPECT_GT(inkRows, 50);  // uncut, the two words would make two lines and the button one
}

TEST_F(MessageBoxViewTest, ClosingTheWindowCountsAsEscape) {
  // Closing answers as Escape does on a Yes/No box. The loop state this may leave behind is reset
  // by the fixture.
  EXPECT_EQ(Show(MB_YESNO, {[&] { form.Close(); }}), IDNO);
}

TEST(MessageBoxViewAlone, NoShownWindowNoBox) {
  // This form is never shown, so the box has nowhere to appear and the call reports false.
  Form hidden(100, 100, true);
  int answer = 0;
  EXPECT_FALSE(ShowBoxInWindow({"x", "y", MB_OK}, answer));
}

// The buttons speak the desktop's language; LC_ALL comes before LANG, and a language
// without texts of its own gets the English ones.
TEST(MessageBoxViewAlone, ButtonsSpeakTheDesktopsLanguage) {
  struct Case {
    const char* lcAll;
    const char* lang;
    std::vector<std::string> texts;  // Yes/No/Cancel
  };
  // The expected texts are Latin-1, where \xED and \xEC are accented letters. An empty LC_ALL
  // counts as not set, so LANG decides in those cases.
  const Case cases[] = {
      {"", "de_DE.UTF-8", {"Ja", "Nein", "Abbrechen"}},
      {"fr_FR.UTF-8", "de_DE.UTF-8", {"Oui", "Non", "Annuler"}},
      {"", "es_ES.UTF-8", {"S\xED", "No", "Cancelar"}},
      {"", "it_IT.UTF-8", {"S\xEC", "No", "Annulla"}},
      {"", "nl_NL.UTF-8", {"Ja", "Nee", "Annuleren"}},
      {"", "pt_BR.UTF-8", {"Yes", "No", "Cancel"}},
      {"", "C", {"Yes", "No", "Cancel"}},
      {"", "", {"Yes", "No", "Cancel"}},
  };
  const char* keep[3] = {std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")};
  // Copied at once, since the pointers from getenv may become invalid when setenv changes the
  // variables. Afterwards keep only tells whether a variable was set at all.
  const std::string saved[3] = {keep[0] ? keep[0] : "", keep[1] ? keep[1] : "", keep[2] ? keep[2] : ""};
  // LC_MESSAGES ranks between LC_ALL and LANG, so a value from the desktop would override the LANG
  // of the cases.
  unsetenv("LC_MESSAGES");
  for (const Case& c : cases) {
    setenv("LC_ALL", c.lcAll, 1);
    setenv("LANG", c.lang, 1);
    std::vector<std::string> texts;
    // The texts have to follow the environment at each call; a language remembered from the first
    // case would fail the second.
    for (const MessageBoxButton& b : MessageBoxButtons(MB_YESNOCANCEL)) texts.push_back(b.text);
    EXPECT_EQ(texts, c.texts) << c.lcAll << " / " << c.lang;
  }
  const char* names[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  for (int i = 0; i < 3; ++i) {
    // A variable that was set but empty is restored as empty, and one that was not set is removed
    // again.
    if (keep[i]) setenv(names[i], saved[i].c_str(), 1);
    else unsetenv(names[i]);
  }
}

}  // namespace
}  // namespace kiv
