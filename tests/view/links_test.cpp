// Links: the A tag, link names, execution of every form, the link check.
#include <gtest/gtest.h>

#include "view/interaction_test_support.h"
#include "view/key_list.h"
#include "view/xlabel.h"

namespace {

using kiv::MouseButton;
using kivtest::InteractionFixture;

const std::string kSection = "\xA7";  // "§"
const std::string kDegree = "\xB0";   // "°"

// The cast gives null both when the page has made no popup label yet and when the label is of
// another type, so a test must assert on the result before it reads the label.
struct Links : InteractionFixture {
  kiv::TXLabel* Label() { return dynamic_cast<kiv::TXLabel*>(page.popupLabel.get()); }
};

// The part before the @ names the file to load and the part after it is only label text. The link
// keeps both as its name, so LinkNames and ClickLink need the whole string.
TEST_F(Links, TargetAndLabelPartsOfALink) {
  WriteHtx("seite2.htx", "Seite zwei");
  // The literal is split after \xE4 because the next letter, c, is a hex digit: unsplit, the
  // escape would run on into "chsten" and no longer be one character.
  Show("start.html", "<A HREF=\"seite2.htx@Zur n\xE4" "chsten Seite\">weiter</A>");
  EXPECT_EQ(LinkNames(), std::vector<std::string>{"seite2.htx@Zur n\xE4" "chsten Seite"});
  ClickLink("seite2.htx@Zur n\xE4" "chsten Seite");
  EXPECT_EQ(page.XFile(), "seite2.htx");
  EXPECT_EQ(page.XPath(), dir.Folder());
}

TEST_F(Links, ALabelOnlyLinkIsUnderlinedAndDoesNothing) {
  Show("start.html", "<A HREF=\"@Baum\">Baum</A>");
  // A label given through HREF is stored with a % in front, while a label given through HOT, as in
  // the next test, is stored as plain "@Baum". Only the HOT form opens a label when clicked.
  EXPECT_EQ(LinkNames(), std::vector<std::string>{"%@Baum"});
  ASSERT_GE(page.layoutRuns->Count(), 1);
  EXPECT_TRUE((*page.layoutRuns)[0].format->hintLabel);
  ClickLink("%@Baum");
  EXPECT_EQ(page.XFile(), "start.html");
  EXPECT_TRUE(commands.empty());
  EXPECT_TRUE(messages.calls.empty());
}

TEST_F(Links, HotLabelShowsHidesAndShowsAgain) {
  Show("start.html", "Ein <A HOT=\"Baum\">Baum</A> steht da");
  const kiv::Point p = LinkCentre("@Baum");
  auto press = [&] {
    form.InjectMouseDown(MouseButton::Left, p.x, p.y);
    form.InjectMouseUp(MouseButton::Left, p.x, p.y);
  };
  press();
  ASSERT_NE(Label(), nullptr);
  EXPECT_TRUE(Label()->Visible());
  EXPECT_EQ(Label()->Caption(), "Baum");
  // Below the link, 8 pixels in.
  EXPECT_EQ(Label()->Top(), page.linkRects->operator[](0).rect.bottom + 8);
  // A press on the link toggles its label: shown, hidden, shown. The label object outlives the
  // hiding, so Label() can still be asked for its state here.
  press();
  EXPECT_FALSE(Label()->Visible());
  press();
  EXPECT_TRUE(Label()->Visible());
  EXPECT_EQ(Label()->Caption(), "Baum");
  // A press on the page outside any link hides it.
  form.InjectMouseDown(MouseButton::Left, 700, 500);
  form.InjectMouseUp(MouseButton::Left, 700, 500);
  EXPECT_FALSE(Label()->Visible());
}

TEST_F(Links, LabelsNearTheEdgesStayInsideThePage) {
  // Links in the bottom-right corner, and a page long enough for a scroll bar.
  const std::string text = "Ein etwas l\xE4ngerer Text, der umbrochen wird";
  // Both passes put the link at the same place in the window: the scrolled page has it at 660 and
  // is scrolled by 100, which gives the 560 of the unscrolled one. A label placed by page instead
  // of window coordinates would fail only in the second pass.
  for (const bool scrolled : {false, true}) {
    SCOPED_TRACE(scrolled);
    const std::string tail = scrolled ? "<BOX COORDS=0,1200,10,10>" : "";
    // Scrolled by 100, the link stands where it stands unscrolled.
    const std::string top = scrolled ? "660" : "560";
    Show("edge.html", "<BOX COORDS=740," + top + ",60,30><A HOT=\"" + text + "\">Ecke</A>" + tail);
    if (scrolled) page.SetScrollPosition(100);
    // The centre is taken after the scrolling, since the injected press needs the place the link
    // has in the window by then.
    const kiv::Point p = LinkCentre("@" + text);
    form.InjectMouseDown(MouseButton::Left, p.x, p.y);
    form.InjectMouseUp(MouseButton::Left, p.x, p.y);
    ASSERT_NE(Label(), nullptr);
    ASSERT_TRUE(Label()->Visible());
    EXPECT_LE(Label()->Left() + Label()->Width(), page.Buffer().Width() - 24 + 1);
    EXPECT_LE(Label()->Top() + Label()->Height(), page.Height());
    EXPECT_GE(Label()->Left(), 0);
    EXPECT_GE(Label()->Top(), 0);
    // The usual place, 8 pixels below the link, leaves too little room in this corner, so the
    // label has to move to the other side of the link.
    EXPECT_LT(Label()->Top(), p.y);  // above the link
  }
}

TEST_F(Links, ALinkToThePageItselfIsNoLink) {
  Show("self.html", "<A HREF=\"self.html\" KEY=\"s\" RETURN>hier</A> <A HREF=\"other.html\">dort</A>");
  EXPECT_EQ(LinkNames(), std::vector<std::string>{"other.html"});
  // KEY and RETURN stand on the same tag as the rejected HREF, so neither may bind. The key list
  // is not even created, which is why the pointer itself is tested.
  EXPECT_FALSE(page.keys);
  EXPECT_TRUE(page.enterTarget.empty());
  // The text keeps the format it had: no link colour, no underline.
  EXPECT_EQ((*page.layoutRuns)[0].format->linkIndex, -1);
  EXPECT_FALSE((*page.layoutRuns)[0].format->style & kiv::stUnderline);
}

TEST_F(Links, CommandForms) {
  WriteHtx("bild.htx", "Bild");
  struct Case {
    std::string name;
    std::vector<std::string> commands;
    std::string fileAfter;
  };
  // A name in brackets is sent as a command before the file behind it is loaded. Without the
  // closing bracket the rest of the text is the command, so "[musicstop" sends "musicstop" and a
  // lone "[" sends nothing. A comma or plus sign does not split a command.
  const Case cases[] = {
      {kSection + "[klang]bild.htx", {"klang"}, "bild.htx"},
      {kSection + "[musicstop", {"musicstop"}, "start.html"},
      {kSection + "[", {}, "start.html"},
      {kSection + "halt", {"halt"}, "start.html"},
      {kSection + "[a]" + kSection + "b", {"a"}, "start.html"},  // the rest is no command
      {kSection + "lab+,exitlab", {"lab+,exitlab"}, "start.html"},
  };
  for (const Case& c : cases) {
    // Loading the start page for each case keeps the file opened by the first case from passing as
    // the result of a later one.
    Show("start.html", "Start");
    commands.clear();
    page.ExecuteLink(c.name, page.ClientRect());
    EXPECT_EQ(commands, c.commands) << c.name;
    EXPECT_EQ(page.XFile(), c.fileAfter) << c.name;
    EXPECT_TRUE(page.InputEnabled()) << c.name;
  }
  EXPECT_TRUE(messages.calls.empty());
}

TEST_F(Links, ACommandClosesThePageToPointerInputAndShowsTheHourglass) {
  Show("start.html", "<A HREF=\"" + kSection + "first\">eins</A><P><A HREF=\"" + kSection + "second\">zwei</A>");
  // The position is worked out before the first click because the handler below needs it while the
  // command is still running.
  const kiv::Point second = LinkCentre(kSection + "second");
  std::vector<kiv::CursorKind> cursors;
  // This replaces the handler that records commands for the other tests, so it has to fill the
  // list itself. It checks the state from inside the running command, the only time when input is
  // closed and the hourglass shows.
  page.OnCommand = [&](const std::string& c) {
    commands.push_back(c);
    cursors.push_back(form.CurrentCursor());
    EXPECT_FALSE(page.InputEnabled());
    if (c == "first") Click(second);  // ignored: the command is still running
  };
  ClickLink(kSection + "first");
  // Had the nested click come through, "second" would stand in this list as well. It must not be
  // queued for later either.
  EXPECT_EQ(commands, std::vector<std::string>{"first"});
  EXPECT_EQ(cursors, std::vector<kiv::CursorKind>{kiv::CursorKind::Hourglass});
  EXPECT_TRUE(page.InputEnabled());
  EXPECT_NE(form.CurrentCursor(), kiv::CursorKind::Hourglass);

  // A failing handler leaves the page usable; a handler that hides the cursor keeps it so.
  page.OnCommand = [&](const std::string&) {
    // The cursor is changed before the throw, so one call covers both rules: the page must open
    // again after an exception, and clean-up must not overwrite a cursor the handler chose.
    form.SetCursor(kiv::CursorKind::None);
    throw std::runtime_error("handler failed");
  };
  // The exception has to be caught inside ExecuteLink; if it came out here, the test would end
  // before the two checks.
  page.ExecuteLink(kSection + "boom", page.ClientRect());
  EXPECT_TRUE(page.InputEnabled());
  EXPECT_EQ(form.CurrentCursor(), kiv::CursorKind::None);
}

TEST_F(Links, LeftAndRightTargets) {
  WriteHtx("menu.htx", "Menu");
  WriteHtx("hilfe.htx", "Hilfe");
  // The degree sign divides the link: the left button takes the part before it, the right button
  // the part after it. The link's name is still the whole string.
  const std::string link = "menu.htx" + kDegree + "hilfe.htx";
  Show("start.html", "<A HREF=\"" + link + "\">Men\xFC</A>");
  ClickLink(link, MouseButton::Right);
  EXPECT_EQ(page.XFile(), "hilfe.htx");
  // The right click has already left the start page, so it must be shown again before the left
  // button can be tried on the same link.
  Show("start.html", "<A HREF=\"" + link + "\">Men\xFC</A>");
  ClickLink(link);
  EXPECT_EQ(page.XFile(), "menu.htx");
  // Without a right target a right click on the link does nothing.
  Show("start.html", "<A HREF=\"menu.htx\">Men\xFC</A>");
  ClickLink("menu.htx", MouseButton::Right);
  EXPECT_EQ(page.XFile(), "start.html");
  EXPECT_TRUE(commands.empty());
}

TEST_F(Links, NextAndPreviousPages) {
  WriteHtx("lektion00.htx", "null");
  // "!-" and "!+" are resolved while the page loads, by counting the number in its file name down
  // or up with its width kept: 01 gives 00 and 02. A neighbour that exists becomes a link with its
  // full path.
  WriteHtx("lektion01.htx", "<A HREF=\"!-\">zur\xFC" "ck</A> <A HREF=\"!+\">weiter</A>");
  page.SetXFile("lektion01.htx");
  // lektion02.htx does not exist: no link, no condition.
  EXPECT_EQ(LinkNames(), std::vector<std::string>{dir.Folder() + "lektion00.htx"});
  EXPECT_TRUE(page.HasCondition("prev"));
  EXPECT_FALSE(page.HasCondition("next"));

  // A file name without a number counts as if it stood at zero, so the page before "start" is
  // "start-1".
  WriteHtx("start-1.htx", "minus eins");
  WriteHtx("start.htx", "<A HREF=\"!-\">zur\xFC" "ck</A>");
  page.SetXFile("start.htx");
  EXPECT_EQ(LinkNames(), std::vector<std::string>{dir.Folder() + "start-1.htx"});
  ClickLink(dir.Folder() + "start-1.htx");
  EXPECT_EQ(page.XFile(), "start-1.htx");
}

TEST_F(Links, BackThroughTheHistory) {
  Show("a.html", "A");
  Show("b.html", "B");
  // The page on show is itself the last entry. Going back therefore drops that entry and loads the
  // one before it: {a, b} becomes {a}.
  ASSERT_EQ(page.History().size(), 2u);
  page.ExecuteLink("-", page.ClientRect());
  EXPECT_EQ(page.XFile(), "a.html");
  EXPECT_EQ(page.History().size(), 1u);
  // With one entry left, "-" empties the history and loads nothing.
  page.ExecuteLink("-", page.ClientRect());
  EXPECT_TRUE(page.History().empty());
  EXPECT_EQ(page.XFile(), "a.html");
  // The history is empty by now, so this call checks that "-" copes with having nothing to remove.
  page.ExecuteLink("-", page.ClientRect());
  EXPECT_EQ(page.XFile(), "a.html");
}

TEST_F(Links, FilesByExtension) {
  Show("start.html", "Start");
  // Both spellings are written so that the refusal of "Bild.PDF" can only come from its extension
  // and not from a missing file.
  dir.Write("bild.pdf", "%PDF");
  dir.Write("Bild.PDF", "%PDF");
  page.ExecuteLink("Bild.PDF", page.ClientRect());  // extensions are compared exactly
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(messages.calls.empty());

  page.ExecuteLink("bild.pdf", page.ClientRect());
  EXPECT_EQ(opened, std::vector<std::string>{dir.Folder() + "bild.pdf"});

  // With the opener failing, the two calls tell the messages apart: a file that exists but cannot
  // be opened is reported as information, a missing one as an error.
  shellWorks = false;
  page.ExecuteLink("bild.pdf", page.ClientRect());
  page.ExecuteLink("fehlt.pdf", page.ClientRect());
  ASSERT_EQ(messages.calls.size(), 2u);
  EXPECT_EQ(messages.calls[0].text, dir.Folder() + "bild.pdf konnte nicht ge\xF6" "ffnet werden!");
  EXPECT_EQ(messages.calls[0].flags, kiv::MB_OK | kiv::MB_ICONINFORMATION);
  EXPECT_EQ(messages.calls[1].text, dir.Folder() + "fehlt.pdf konnte nicht gefunden werden!");
  EXPECT_EQ(messages.calls[1].flags, kiv::MB_OK | kiv::MB_ICONERROR);
  EXPECT_EQ(messages.calls[1].caption, "*kiv");

  // Unknown kinds and names without an extension do nothing.
  page.ExecuteLink("notizen.txt", page.ClientRect());
  page.ExecuteLink("ohne", page.ClientRect());
  EXPECT_EQ(messages.calls.size(), 2u);
}

TEST_F(Links, SoundsResolveAgainstThePageFolder) {
  dir.Write("seiten/bilder/x.wav", "RIFF");
  dir.Write("seiten/a/seite.html", "Seite");
  // The page lies in a subfolder so that relative names can be seen to start from the page's own
  // folder: from seiten/a/, one step up leads to seiten/ and then into bilder. Backslashes must
  // give the same result as slashes.
  page.SetXFile("seiten/a/seite.html");
  ASSERT_EQ(page.XPath(), dir.Folder() + "seiten/a/");
  EXPECT_EQ(page.ResolvePath("../bilder/x.wav"), dir.Folder() + "seiten/bilder/x.wav");
  EXPECT_EQ(page.ResolvePath("..\\bilder\\x.wav"), dir.Folder() + "seiten/bilder/x.wav");
  page.ExecuteLink("../bilder/x.wav", page.ClientRect());
  EXPECT_EQ(player.fileName, dir.Folder() + "seiten/bilder/x.wav");
  // A missing sound is skipped quietly.
  player.fileName.clear();
  page.ExecuteLink("../bilder/fehlt.mp3", page.ClientRect());
  EXPECT_TRUE(player.fileName.empty());
  EXPECT_TRUE(messages.calls.empty());
}

TEST_F(Links, APageWithoutAPlayerMakesItsOwn) {
  dir.Write("x.wav", "RIFF");
  Show("start.html", "Start");
  page.SetXPlayer(nullptr);
  // Taking the player away creates nothing yet; the page makes its own only when the first sound
  // is to be played.
  EXPECT_FALSE(page.ownPlayer);
  page.ExecuteLink("x.wav", page.ClientRect());
  ASSERT_TRUE(page.ownPlayer);
  EXPECT_EQ(page.ownPlayer->fileName, dir.Folder() + "x.wav");
}

TEST_F(Links, KeysMatchLettersWithoutCase) {
  Show("start.html", "<A HREF=\"" + kSection + "taste\" KEY=\"a\">a</A> <A HREF=\"" + kSection +
                         "weg\" KEY=ESC>weg</A> <A KEY=\"b\" HREF=\"" + kSection + "nie\">b</A>");
  ASSERT_TRUE(page.keys);
  EXPECT_TRUE(page.Focused());
  // Letters arrive as text and Escape as a key press, so both ways into the key list are covered.
  // KEY=ESC is the named form of a key.
  form.InjectText("a");
  form.InjectText("A");
  form.InjectText("b");  // KEY before HREF binds nothing
  form.InjectKeyDown(kiv::VK_ESCAPE);
  EXPECT_EQ(commands, (std::vector<std::string>{"taste", "taste", "weg"}));
}

TEST_F(Links, EnterTargetFiresOnce) {
  Show("start.html", "<A HREF=\"" + kSection + "los@Start\" RETURN>los</A>");
  page.SetFocus();
  form.InjectKeyDown(kiv::VK_RETURN);
  form.InjectKeyDown(kiv::VK_RETURN);
  // The first Return uses the target up, so the second finds none although the page has not been
  // reloaded. The label part "@Start" is not sent with the command.
  EXPECT_EQ(commands, std::vector<std::string>{"los"});
}

TEST_F(Links, CheckBoxToggles) {
  Show("start.html", "Start");
  // The condition starts as true so that the next call can be seen to clear it: without a box of
  // that name the link counts as switched off.
  page.SetCondition("autolog", true);
  page.ExecuteLink("+autolog", page.ClientRect());  // no check box of that name
  EXPECT_FALSE(page.HasCondition("autolog"));
  // A check-box part with one box: the link toggles it, the part sets the condition.
  struct OneCheckBox : kiv::TPagePart {
    bool on = false;
    kiv::TPartKind Kind() const override { return kiv::TPartKind::CheckBoxes; }
    // The part changes its box and sets the condition before it returns true, and the command sent
    // afterwards carries the new state as its sign. For any other name it returns false and
    // touches nothing.
    bool Link(kiv::TXPage& p, const std::string& name) override {
      if (name != "+autolog") return false;
      on = !on;
      p.SetCondition("autolog", on);
      return true;
    }
  };
  kiv::PartOf<OneCheckBox>(page);
  page.ExecuteLink("+autolog", page.ClientRect());
  EXPECT_TRUE(page.HasCondition("autolog"));
  page.ExecuteLink("+autolog", page.ClientRect());
  EXPECT_FALSE(page.HasCondition("autolog"));
  // The first entry comes from the call made before the part was attached; the other two are the
  // box going on and off again.
  EXPECT_EQ(commands, (std::vector<std::string>{"-autolog", "+autolog", "-autolog"}));
}

TEST_F(Links, QuestionsAliasesAndWebAddresses) {
  Show("start.html", "<ALIAS #weiter=\"" + kSection + "weiter\" #leer=\"\">Start");
  std::vector<std::string> questions;
  page.OnRightClick = [&](const kiv::Rect& r, const std::string& text) {
    // A question from a link arrives with an empty rectangle, even though ExecuteLink was given
    // the page's client area.
    EXPECT_EQ(r, kiv::Rect{});
    questions.push_back(text);
  };
  page.ExecuteLink("?Haus", page.ClientRect());
  page.ExecuteLink("#weiter", page.ClientRect());
  page.ExecuteLink("#leer", page.ClientRect());
  // The empty alias "#leer" resolves to nothing, so it adds neither a question nor a command.
  EXPECT_EQ(questions, std::vector<std::string>{"Haus"});
  EXPECT_EQ(commands, std::vector<std::string>{"weiter"});

  // The address is full of characters that a shell would interpret. It must reach the opener as
  // one string, unchanged.
  const std::string nasty = "http://example.org/a;rm -rf $(echo x)`id`\"'&b=1";
  page.ExecuteLink(nasty, page.ClientRect());
  page.ExecuteLink("https://example.org/", page.ClientRect());
  // Only the exact lower-case scheme is a web address.
  page.ExecuteLink("HTTP://example.org/", page.ClientRect());
  EXPECT_EQ(opened, (std::vector<std::string>{nasty, "https://example.org/"}));
  shellWorks = false;
  page.ExecuteLink("http://example.org/", page.ClientRect());
  ASSERT_EQ(messages.calls.size(), 1u);
  EXPECT_EQ(messages.calls[0].text, "Internet-Verbindung konnte nicht ge\xF6" "ffnet werden!");
  EXPECT_EQ(messages.calls[0].flags, kiv::MB_OK | kiv::MB_ICONINFORMATION);
}

TEST_F(Links, ExerciseSeries) {
  dir.Write("verben.kiv", "KIV!03<TITLE>Serie</TITLE><EX>eins<EX>zwei<EX>drei</EX>");
  WriteHtx("menu.htx", "Menu");
  Show("start.html", "Start");
  // PICK=2 takes two of the three exercises and shows the first at once, so one is left. "EX" then
  // shows the other, and with none left "+" goes on to the WEITER page.
  page.ExecuteLink("EX PICK=2 FILE=verben.kiv WEITER=menu.htx", page.ClientRect());
  EXPECT_TRUE(messages.calls.empty());
  ASSERT_EQ(page.Aufgaben(), 3);
  EXPECT_EQ(page.exercisesLeft, 1);
  // The series adds no history entry of its own: the last one is still the page it was started
  // from.
  EXPECT_EQ(page.History().back(), dir.Folder() + "start.html");
  const int first = page.currentExercise;
  page.ExecuteLink("EX", page.ClientRect());
  EXPECT_NE(page.currentExercise, first);
  EXPECT_EQ(page.exercisesLeft, 0);
  page.ExecuteLink("+", page.ClientRect());
  EXPECT_EQ(page.XFile(), "menu.htx");
}

TEST_F(Links, MalformedSeriesAndMissingSeries) {
  Show("start.html", "Start");
  page.ExecuteLink("EX", page.ClientRect());
  page.ExecuteLink("EXTRA", page.ClientRect());
  // Two calls give three messages. "EXTRA" begins with EX and is therefore read as a series
  // command, not as a file name without an extension.
  EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Keine Aufgaben vorhanden!", "EX nicht gefunden",
                                                         "FILE= nicht gefunden"}));
  EXPECT_EQ(page.XFile(), "start.html");
  // "+" without a continue page does nothing.
  page.ExecuteLink("+", page.ClientRect());
  EXPECT_EQ(page.XFile(), "start.html");
}

TEST_F(Links, EndClosesTheWindow) {
  Show("start.html", "Start");
  bool closed = false;
  form.OnClose = [&] { closed = true; };
  page.ExecuteLink("end", page.ClientRect());  // only the exact word
  EXPECT_FALSE(closed);
  page.ExecuteLink("END", page.ClientRect());
  EXPECT_TRUE(closed);
}

TEST_F(Links, LinkCheck) {
  dir.Write("da.html", "da");
  struct Case {
    std::string markup;
    std::string bad;
  };
  // Only the first bad link of a page is reported, by its full name as written: with its label,
  // its bracketed command or its alias. Commands, web addresses, "-" and labels pass without a
  // file being looked for, and so does an alias that is empty.
  const Case cases[] = {
      {"<A HREF=\"da.html\">a</A> <A HREF=\"" + kSection + "x\">b</A> <A HREF=\"http://x\">c</A> "
       "<A HREF=\"-\">d</A> <A HREF=\"@Baum\">e</A> <A HREF=\"" + kSection + "[k]da.html\">f</A>",
       ""},
      {"<A HREF=\"da.html\">a</A> <A HREF=\"fehlt.html@Hinweis\">b</A> <A HREF=\"fehlt2.html\">c</A>",
       "fehlt.html@Hinweis"},
      {"<A HREF=\"" + kSection + "[k]fehlt.html\">f</A>", kSection + "[k]fehlt.html"},
      {"<ALIAS #z=\"fehlt.html\"><A HREF=\"#z\">a</A>", "#z"},
      {"<ALIAS #z=\"\"><A HREF=\"#z\">a</A>", ""},
  };
  for (const Case& c : cases) {
    // The handler is called for a page without bad links too, with an empty string. The starting
    // value shows the difference between that and no call at all.
    std::string reported = "unset";
    page.OnBadLink = [&](const std::string& bad) { reported = bad; };
    Show("start.html", c.markup);
    EXPECT_EQ(reported, c.bad) << c.markup;
  }
}

TEST_F(Links, HugeAndBrokenLinkNamesAreHarmless) {
  const std::string huge(10000, 'x');
  Show("start.html", "<A HREF=\"" + huge + "@" + huge + "\" KEY=\"q\">lang</A> <A HREF=\"" + kSection + huge +
                         "\">cmd</A> <A HREF=\"unclosed>offen</A> <A HREF=>leer</A> <A HOT=\"\">nichts</A>");
  ASSERT_TRUE(page.linkRects);
  // The label part is kept to 255 characters.
  EXPECT_EQ(page.linkRects->Name(0), huge + "@" + huge.substr(0, 255));
  page.ExecuteLink(huge, page.ClientRect());
  page.ExecuteLink(kSection + "[" + huge, page.ClientRect());
  page.ExecuteLink("EX " + huge, page.ClientRect());
  page.ExecuteLink("@" + huge, page.ClientRect());
  form.InjectText("q");
  for (int i = 0; i < page.linkRects->Count(); ++i) {
    const kiv::Rect& r = (*page.linkRects)[i].rect;
    Click({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  }
  ASSERT_FALSE(commands.empty());
  // The plain name executed first has no extension and sends nothing, so the first command is the
  // one from the unclosed bracket, at its full length.
  EXPECT_EQ(commands[0], huge);
  EXPECT_TRUE(page.InputEnabled());
}

// Folding covers the letters a to z only: \xE4 and \xC4 are the two cases of one umlaut but stay
// different keys. Three bindings leave two entries because "A" replaces "a".
TEST(KeyList, LettersFoldOthersMatchExactly) {
  kiv::TKeyList keys;
  keys.Bind("a", "eins");
  keys.Bind("\xE4", "ae");
  keys.Bind("A", "zwei");  // the same key: replaces
  std::string link;
  EXPECT_TRUE(keys.Find("a", link));
  EXPECT_EQ(link, "zwei");
  EXPECT_TRUE(keys.Find("\xE4", link));
  EXPECT_FALSE(keys.Find("\xC4", link));
  EXPECT_EQ(keys.Count(), 2);
}

}  // namespace
