// The page control: loads a page file, scans its markup into runs and element lists,
// lays it out and shows it. Whatever the page cannot do itself leaves it through events.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "page/alias_list.h"
#include "page/format.h"
#include "page/owned.h"
#include "page/scroll_bar.h"
#include "page/styles.h"
#include "platform/bitmap.h"
#include "platform/control.h"
#include "platform/event_loop.h"

namespace kiv {

// Types of the other page parts; the page only holds them.
class TXPlayer;                 // sound player
class TXBitmap;                 // blending bitmap (compose bitmap)
class TXPicture;                // a picture (background picture)
class tPicture_list;            // pictures of the page
class TBoxList;                 // boxes and ellipses
class tNamed_rectangle_list;    // link names and link rectangles
class TWordList;                // right-click words
class TCheckBoxList;            // check boxes
class TKeyList;                 // key shortcuts of links
class tTippAufgabenListe;       // typing tasks
class tDragAufgabenListe;       // drag tasks
class tSatzbauListe;            // sentence tasks
class tButtonListe;             // page buttons
class TXRecorder;               // voice recorder
class TLomoBox;                 // photo wall
class TParser;
struct TRenderSeams;            // calls from the rendering into later parts
struct TLayoutHooks;            // what the layout needs from other parts
struct TInteraction;            // pointer, key and link state (view/interaction.h)

// User message an answer field posts to the page so its reaction runs afterwards.
constexpr int kMsgFieldReaction = 0x042A;

class TXPage;

// What a tag handler gets: the page, the tokenizer after the tag name, the scan's current
// format, and results the scan reads afterwards (X position, picture name). A text to
// insert goes through the page (TXPage::insertText).
struct TTagContext {
  TXPage& page;
  TParser& parser;
  tHTML_format& format;
  const std::string& tagName;  // upper case
  int xPos = 0;
  std::string pictureName;
};

class TXPage : public Control {
 public:
  explicit TXPage(Control* parent = nullptr);
  ~TXPage() override;

  // ---- published properties ----
  TXPlayer* XPlayer() const { return xPlayer_; }
  void SetXPlayer(TXPlayer* player) { xPlayer_ = player; }
  bool AutoJump() const { return autoJump_; }
  void SetAutoJump(bool on) { autoJump_ = on; }
  std::vector<std::string>& Bedingung() { return bedingung_; }
  const std::vector<std::string>& Bedingung() const { return bedingung_; }
  void SetBedingung(std::vector<std::string> list) { bedingung_ = std::move(list); }
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool on) { tabStop_ = on; }
  int TabOrder() const { return tabOrder_; }
  void SetTabOrder(int order) { tabOrder_ = order; }
  bool HTMLChild() const { return htmlChild_; }
  void SetHTMLChild(bool on) { htmlChild_ = on; }
  TColor ColorBGR() const { return colorBGR_; }
  void SetColorBGR(TColor value);
  TColor ColorTXT() const { return colorTXT_; }
  void SetColorTXT(TColor value) { colorTXT_ = value; }
  const std::string& Sonderzeichen() const { return sonderzeichen_; }
  void SetSonderzeichen(std::string s) { sonderzeichen_ = std::move(s); }
  const std::string& XPath() const { return xPath_; }
  void SetXPath(const std::string& folder);
  const std::string& XFile() const { return xFile_; }
  void SetXFile(const std::string& value);
  Bitmap& Buffer() { return buffer_; }
  const Bitmap& Buffer() const { return buffer_; }
  int Aufgaben() const { return static_cast<int>(exercises.size()); }
  TXAliasList& Variables() { return variables_; }
  const TXAliasList& Variables() const { return variables_; }

  // ---- published events ----
  std::function<void()> OnClick;
  std::function<void()> OnDblClick;
  std::function<void()> OnEnter;
  std::function<void()> OnExit;
  std::function<void(int& key, int shift)> OnKeyDown;
  std::function<void(MouseButton button, int shift, int x, int y)> OnMouseDown;
  std::function<void()> OnFileChange;
  std::function<void(const std::string& title)> OnTitleChange;
  std::function<void(const std::string& badLink)> OnBadLink;
  std::function<void(const std::string& anker)> OnAnkerChange;
  std::function<void(const std::string& text)> OnHintChange;
  std::function<void(std::string& code)> OnMoveCommand;
  std::function<void(const std::string& command)> OnCommand;
  std::function<void(bool& doReact)> OnSolved;
  std::function<void(const std::string& text)> OnDrag;
  std::function<void(std::string& code)> OnSpecialCode;
  std::function<void(const std::string& code, Bitmap& bmp)> OnPictureRequest;
  std::function<void(const Rect& rechteck, const std::string& text)> OnRightClick;

  // ---- operations ----
  std::string GetVariable(std::string_view name) const;
  void SetVariable(std::string_view name, std::string_view value);
  bool HasCondition(std::string_view name) const;
  void SetCondition(std::string_view name, bool on);
  void SetAlias(std::string_view name, std::string_view value);
  void EnableInput() { inputEnabled_ = true; }
  bool InputEnabled() const { return inputEnabled_; }
  void DisableInput() { inputEnabled_ = false; }
  // Appends path (or XPath + XFile when empty) unless it equals the last entry.
  void PushHistory(const std::string& path);
  const std::vector<std::string>& History() const { return history_; }
  std::vector<std::string>& History() { return history_; }
  void ResetColours();

  // Loading and showing.
  // Reads one file; replace = true shows it as a new page (or opens a collection),
  // false scans it into the current page. False when it could not be read or used.
  bool LoadPageFile(const std::string& fileName, bool replace);
  // Text must end with CR and NUL (EnsurePageEnding); scans, lays out and finishes.
  void ShowPageText(std::string& text);
  // A page the program built in memory.
  void ShowPageStream(std::string& stream);
  void ClearPage();
  void AfterPageLoad();
  // Scans a page text (up to its first NUL) into the page.
  void ScanText(std::string_view text, bool resetFormat);
  void LayoutPage();
  // Paints the page; the rendering installs the real pass through RenderHook.
  void RenderPage();
  // Name -> file path, relative to XPath ("..\" steps, leading "\", "*", "@", "ex ... file=").
  std::string ResolvePath(std::string_view name) const;
  // Links (view/links.cpp): executes a link name with its rectangle (document
  // coordinates; the client rectangle when no link rectangle is involved), and the first
  // link of the page whose target is missing.
  void ExecuteLink(const std::string& name, const Rect& rect);
  std::string FindBadLink();
  // Opens an exercise collection ("KIV!", two-digit count, text with <EX> markers) from a
  // text ending in CR and NUL, and shows a random exercise. False when the ID is wrong.
  bool OpenCollection(const std::string& text);
  // Shows exercise `index` of the open collection; an index outside the list picks one at
  // random that was not shown recently.
  void ShowExercise(int index);
  // Makes a page text end with CR and then NUL.
  static void EnsurePageEnding(std::string& text);

  // Colour values and coordinate lists of attributes.
  TColor ColorValue(std::string_view text);
  struct Coords {
    int x = kNotGiven, y = kNotGiven, w = kNotGiven, h = kNotGiven;
  };
  Coords CoordinateList(std::string_view text);

  // The program folder (folder of the executable); tests may set another.
  const std::string& ProgramFolder() const { return programFolder_; }
  void SetProgramFolder(std::string folder) { programFolder_ = std::move(folder); }

  // Random numbers of the page (W phrases, random colours, exercise picks).
  int Random(int n);  // 0..n-1, 0 when n <= 0
  void Randomize(std::uint32_t seed) { rng_.seed(seed); }

  TXScrollBar& ScrollBar() { return *scrollBar_; }

  // ---- page state shared with layout, rendering and exercises ----
  // Colours reset by ResetColours.
  TColor linkColor = 0x008000;
  TColor gapColor = 0xFFFFFF;
  TColor klotzColor = 0xC0C0C0;
  TColor kbgrColor = 0x00FF00;
  int dragTop = 350;                // top of the drag-block area
  TColor choiceOnColor = 0x0000FF;  // BODY MCHAN
  TColor choiceOffColor = 0x808080; // BODY MCHAUS

  std::string title = "ohne Titel";
  tHTML_format pageFormat;          // every new run copies this one
  tHTML_format currentFormat;       // the format in force at the end of the last scan
  bool skip = false;                // IF and TITLE skipping
  bool titleFlag = false;
  std::string currentCondition;     // of the innermost open IF
  bool focusGiven = false;          // an answer field got the focus
  bool exerciseMode = false;        // building one exercise of a collection
  bool composeMode = false;
  std::string insertText;           // text a tag hands back for scanning in place
  std::string enterTarget;          // Return key target
  std::string clickTarget;          // page-wide click target (ONCLICK)
  std::string onShow;               // BODY ONSHOW
  std::string lastHint;
  int lastMouseX = -1, lastMouseY = -1;
  int dragX = -1, dragY = -1;
  int lastLink = -1;                // last hovered link
  int scrollOffset = 0;
  int layoutTop = 16;               // top of the next line in layout
  int docHeight = 0;
  Rect destRect{0, 0, 0, 0};        // BOX destination rectangle
  Rect specialRect{0, 0, 80, 20};   // BOX special rectangle

  // Save slots: one style part per tag family; never cleared.
  tStylePart emSlot;                // EM and SATZ (sentence parts)
  tStylePart headingSlot;
  tStylePart linkSlot;              // A, INPUT, EDIT
  tStylePart ttSlot;
  tStylePart fontSlot;
  tStylePart preSlot;

  // Element lists of the page.
  tFormatted_text_list runs;                    // runs produced by the scan
  OwnedPtr<tFormatted_text_list> layoutRuns;    // laid-out copies
  std::vector<int> lines;                       // first laid-out run of every line
  tMapList maps;
  TXStyleList styles;                           // survive page changes
  std::vector<std::pair<std::string, std::string>> colourNames;  // COLORS name=value
  std::unique_ptr<TXAliasList> aliases;         // created on first use
  OwnedPtr<tNamed_rectangle_list> linkRects;
  OwnedPtr<TWordList> words;
  OwnedPtr<TLayoutHooks> layoutHooks;          // made on first use (LayoutHooksOf)
  OwnedPtr<tPicture_list> pictures;
  OwnedPtr<TBoxList> boxes;
  OwnedPtr<TCheckBoxList> checkBoxes;
  OwnedPtr<TKeyList> keys;
  OwnedPtr<tTippAufgabenListe> typingTasks;
  OwnedPtr<tDragAufgabenListe> dragTasks;
  OwnedPtr<tSatzbauListe> sentenceTasks;
  OwnedPtr<tButtonListe> buttons;
  OwnedPtr<TXRecorder> recorder;
  OwnedPtr<TLomoBox> lomoBox;
  OwnedPtr<TXPicture> backgroundPicture;
  OwnedPtr<TXBitmap> composeBitmap;             // made by the rendering when needed
  OwnedPtr<TXPlayer> ownPlayer;                 // made when a page plays without XPlayer
  OwnedPtr<TRenderSeams> renderSeams;           // made by the rendering on first use
  OwnedPtr<TInteraction> interaction;           // made by the pointer handling on first use
  Bitmap dragBitmap;
  std::unique_ptr<Control> inputField;          // INPUT
  std::string inputFieldName;
  std::unique_ptr<Control> popupLabel;
  std::unique_ptr<Control> hiddenControl;       // the control hidden by a click
  std::unique_ptr<Control> hintWindow;
  std::vector<std::string> multipleChoices;     // MULTIPLE
  std::unique_ptr<Timer> hintTimer;
  std::unique_ptr<Timer> jumpTimer;             // BODY WAIT

  // Exercise collection: survives page changes until another collection is opened.
  std::string exerciseHeader;
  std::string exerciseFooter;
  std::vector<std::string> exercises;
  std::vector<int> recentExercises;
  int exercisesLeft = 0;
  int currentExercise = -1;

  // Seams for later parts of the control. Each is optional; without it the step is skipped.
  std::function<void()> RenderHook;                  // full render and paint
  std::vector<std::function<void()>> ClearPageHooks; // clearing of later parts (pictures...)
  std::function<void()> FinishLayoutHook;            // boxes and picture links after layout
  std::function<std::string()> FindBadLinkHook;      // first bad link of the page
  std::function<void(int x, int y)> ReplayMouseMoveHook;
  std::function<void(std::intptr_t)> FieldReactionHook;  // answer-field reaction (0x042A)
  std::function<void()> ResetChoiceHook;             // MULTIPLE state back to unanswered
  // Finds or loads a picture by resolved path: its index in the picture list, -1 when it
  // cannot be loaded.
  std::function<int(const std::string& path)> FindOrAddPictureHook;
  // Adds an empty picture of the given size: its index and its bitmap to draw into.
  std::function<int(int width, int height, Bitmap*& bmp)> AddEmptyPictureHook;
  // Resolves "!+" and "!-" numbered-page links (ALIAS values).
  std::function<std::string(const std::string& link)> NumberedLinkHook;

  // Recursion guards of the scan.
  static constexpr int kMaxIncludeDepth = 16;
  static constexpr int kMaxInsertDepth = 64;
  int includeDepth = 0;
  std::vector<std::string> includeStack;   // files being scanned, outermost first

  // ---- Control ----
  bool AcceptsPointer() const override { return inputEnabled_; }
  bool WantsFocus() const override { return tabStop_; }
  void HandleMessage(int number, std::intptr_t parameter) override;
  void Resized() override;
  // Rendering (view/render.cpp): the visible band of the buffer, scrolling.
  void Paint(Canvas& canvas) override;
  void MouseWheel(int delta, int shift, int x, int y) override;
  // Pointer and keys (view/pointer*.cpp).
  void MouseDown(MouseButton button, int shift, int x, int y) override;
  void MouseUp(MouseButton button, int shift, int x, int y) override;
  void MouseMove(int shift, int x, int y) override;
  void MouseLeave() override;
  void KeyDown(int& key, int shift) override;
  void TextInput(const std::string& cp1252Text) override;
  void SetScrollPosition(int position);
  void ScrollBarChanged();

 private:
  // Scan internals (scan.cpp).
  friend class TPageScanner;

  TXPlayer* xPlayer_ = nullptr;
  bool autoJump_ = true;
  std::vector<std::string> bedingung_;
  bool tabStop_ = true;
  int tabOrder_ = -1;
  bool htmlChild_ = false;
  TColor colorBGR_ = 0xFFFFFF;
  TColor colorTXT_ = 0x000000;
  std::string sonderzeichen_;
  std::string xPath_;
  std::string xFile_;
  Bitmap buffer_;
  TXAliasList variables_;
  std::vector<std::string> history_;
  bool inputEnabled_ = true;
  std::string programFolder_;
  std::unique_ptr<TXScrollBar> scrollBar_;
  std::mt19937 rng_;
};

}  // namespace kiv
