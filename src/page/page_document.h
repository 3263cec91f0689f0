// The page document: the text of a page scanned into runs with their formats, the page's
// variables, aliases, conditions, styles, image maps and link rectangles, and the result of
// the layout. It knows nothing of drawing: the page control (view/xpage.h) derives from it,
// owns the pictures, boxes and parts, paints the document and handles input, and supplies
// the few things the scan and the layout need from it through the pure virtual functions at
// the end of this class.
//
// Where things live: tag handlers are registered in page/tags.h (the tag table); the tags
// of the page's own look (BODY, BOX, IMG, A) are in view/, the task tags in tasks/.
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
#include "page/layout_measure.h"
#include "page/owned.h"
#include "page/styles.h"
#include "platform/bitmap.h"

namespace kiv {

class tNamed_rectangle_list;    // link names and link rectangles
class TWordList;                // right-click words
class TParser;
class TPageDocument;

// Width the page control keeps for its scroll bar at the right edge.
constexpr int kScrollBarWidth = 16;

// What a tag handler gets: the page, the tokenizer after the tag name, the scan's current
// format, and results the scan reads afterwards (X position, picture name). A text to
// insert goes through the page (insertText). Handlers registered from view/ or tasks/ reach
// the page control with PageOf(ctx) (view/xpage.h).
struct TTagContext {
  TPageDocument& page;
  TParser& parser;
  tHTML_format& format;
  const std::string& tagName;  // upper case
  int xPos = 0;
  std::string pictureName;
};

class TPageDocument {
 public:
  TPageDocument();
  virtual ~TPageDocument();
  TPageDocument(const TPageDocument&) = delete;
  TPageDocument& operator=(const TPageDocument&) = delete;

  // ---- published properties ----
  bool AutoJump() const { return autoJump_; }
  void SetAutoJump(bool on) { autoJump_ = on; }
  std::vector<std::string>& Bedingung() { return bedingung_; }
  const std::vector<std::string>& Bedingung() const { return bedingung_; }
  void SetBedingung(std::vector<std::string> list) { bedingung_ = std::move(list); }
  bool HTMLChild() const { return htmlChild_; }
  void SetHTMLChild(bool on) { htmlChild_ = on; }
  TColor ColorBGR() const { return colorBGR_; }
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

  // ---- events the scan raises ----
  std::function<void(std::string& code)> OnSpecialCode;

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
  // Scans a page text (up to its first NUL) into the page.
  void ScanText(std::string_view text, bool resetFormat);
  // Measures and places the scanned runs: they move to layoutRuns, runs is left empty.
  void LayoutPage();
  // Name -> file path, relative to XPath ("..\" steps, leading "\", "*", "@", "ex ... file=").
  std::string ResolvePath(std::string_view name) const;
  // Opens an exercise collection ("KIV!", two-digit count, text with <EX> markers) from a
  // text ending in CR and NUL, and shows a random exercise. False when the ID is wrong.
  bool OpenCollection(const std::string& text);
  // Shows exercise `index` of the open collection; an index outside the list picks one at
  // random that was not shown recently.
  void ShowExercise(int index);
  // Builds the current exercise of the collection as a new page (not yet painted); false
  // when there is none.
  bool ShowCurrentExercise();
  // Builds the page in view once more from its text (a series task through
  // ShowCurrentExercise); false when no page text was shown.
  bool ShowPageAgain();
  // Whether the page in view is a task of the exercise collection.
  bool ShowsExercise() const { return showsExercise_; }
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
  // A seed that stays: a series then no longer reseeds from the clock, so a scripted run
  // shows the same tasks every time.
  void FixRandomSeed(std::uint32_t seed) {
    rng_.seed(seed);
    seedFixed_ = true;
  }

  // ---- what the page control supplies (view/xpage.cpp) ----
  // Size of the control's client area.
  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;
  // The nearest page this one is shown inside (HTMLChild pages read "$" colours there).
  virtual const TPageDocument* ParentDocument() const = 0;
  // Paints the page into its buffer and shows it.
  virtual void RenderPage() = 0;
  // The steps after a page file was shown (events, render, pointer replay, input back on).
  virtual void AfterPageLoad() = 0;
  // Pictures of the page: a picture by resolved path (its index, -1 when it cannot be
  // loaded); the picture of an index or nullptr.
  virtual int FindOrAddPicture(const std::string& path) = 0;
  virtual const Bitmap* PictureOf(int index) const = 0;
  // Boxes during the layout: a word placed in a box on a line with this baseline, and
  // after the layout the baseline of the last run of every box that has runs.
  virtual void WordInBox(int box, int layoutY) = 0;
  virtual void BoxHeightFromRuns(int box, int baseline) = 0;
  // Resolves "!+" and "!-" numbered-page links (ALIAS values).
  virtual std::string NumberedLink(const std::string& link) = 0;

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
  // Width of a drag gap (a gap of a drag task): the drag blocks set it when they are made;
  // -1 keeps the gap's text width.
  int dragGapWidth = -1;

  // Save slots: one style part per tag family; never cleared.
  tStylePart emSlot;                // EM and SATZ (sentence parts)
  tStylePart headingSlot;
  tStylePart linkSlot;              // A, INPUT, EDIT
  tStylePart ttSlot;
  tStylePart fontSlot;
  tStylePart preSlot;

  // Element lists of the page.
  tFormatted_text_list runs;                    // runs produced by the scan, until the layout
  OwnedPtr<tFormatted_text_list> layoutRuns;    // the same runs laid out (LayoutPage takes them)
  std::vector<int> lines;                       // first laid-out run of every line
  tMapList maps;
  TXStyleList styles;                           // survive page changes
  std::vector<std::pair<std::string, std::string>> colourNames;  // COLORS name=value
  std::unique_ptr<TXAliasList> aliases;         // created on first use
  OwnedPtr<tNamed_rectangle_list> linkRects;
  OwnedPtr<TWordList> words;                    // made when asked for (view/render.h)
  // Measures text for the layout; without one, a canvas over the page buffer measures it.
  std::unique_ptr<TextMeasurer> measurer;

  // Exercise collection: survives page changes until another collection is opened.
  std::string exerciseHeader;
  std::string exerciseFooter;
  std::vector<std::string> exercises;
  std::vector<int> recentExercises;
  int exercisesLeft = 0;
  int exercisesTotal = 0;  // picks of the running series, for "task n of m"
  int currentExercise = -1;

  // Recursion guards of the scan.
  static constexpr int kMaxIncludeDepth = 16;
  static constexpr int kMaxInsertDepth = 64;
  int includeDepth = 0;
  std::vector<std::string> includeStack;   // files being scanned, outermost first

 protected:
  // ClearPage's step for what the page control holds (pictures, boxes, parts, pointer
  // state); runs after the document's own lists are cleared.
  virtual void ClearView() = 0;
  // ShowPageText's last step: the runs have their places (parts place their fields).
  virtual void LaidOut() = 0;

  TColor colorBGR_ = 0xFFFFFF;
  Bitmap buffer_;

 private:
  // Scan internals (scan.cpp).
  friend class TPageScanner;

  bool autoJump_ = true;
  std::vector<std::string> bedingung_;
  bool htmlChild_ = false;
  TColor colorTXT_ = 0x000000;
  std::string sonderzeichen_;
  std::string xPath_;
  std::string xFile_;
  TXAliasList variables_;
  std::vector<std::string> history_;
  bool inputEnabled_ = true;
  std::string programFolder_;
  std::mt19937 rng_;
  bool seedFixed_ = false;
  // The text of the page in view and the file it came from, to build it again.
  std::string shownText_;
  std::string shownFile_;
  bool showsExercise_ = false;
};

}  // namespace kiv
