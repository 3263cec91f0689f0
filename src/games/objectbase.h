// The picture vocabulary: objects with picture, symbol and classes from the object file,
// up to three words per object in the current learning language, and the games built on
// them (trip and gaps, memory, senso, the super slide show) with their shared waits, stop
// flag and high-score list.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "games/object_file.h"
#include "games/object_games.h"
#include "learn/grade_table.h"
#include "view/xbitmap.h"

namespace kiv {

class SettingsStore;
class TAnswerRecorder;
class TGameClock;
class TGameHost;
class THighscores;
class TXPage;

struct TObjectbaseFolders {
  std::string program;       // kiv.626, "hkiv/img/" pictures, "sym/" symbols
  // Where word files NAME.txt and folders NAME/ with "voc/" sounds are looked for, in order
  // (the program's language data, then the learner's own where modules went).
  std::vector<std::string> languageData;
  // Further picture folders after the program's "hkiv/img/" (the learner's, where modules
  // went when the program folder could not be written).
  std::vector<std::string> morePictures = {};
};

// What the object base works with, all borrowed for its whole life.
struct TObjectbaseServices {
  std::mt19937& random;
  TGameHost& host;
  TGameClock& clock;
  SettingsStore& scores;  // high-score lists
  TAnswerRecorder& answers;  // what the learner's answers tell about the words
};

// Interface texts the games show.
inline constexpr const char* kNoVocabularyKey = "#novocab";
inline constexpr const char* kFewObjectsKey = "#fewobjects";

inline constexpr int kTripSlots = 9;
inline constexpr int kTripColourSchemes = 7;
inline constexpr int kMemoryColumns = 6;
inline constexpr int kMemoryRows = 6;
inline constexpr int kSensoFields = 4;
inline constexpr int kSuperModes = 6;

struct TSensoField {
  int object = -1;
  Bitmap picture;
  std::string sound;
  int hits = 0;  // right clicks since the object came
};

struct TMemoryCell {
  int object = -1;  // -1: empty or removed
  int found = -1;   // the object of a removed pair, shown on the finished board
  bool faceUp = false;
  bool unseen = true;
};

class TXObjectbase : public TObjectGames {
 public:
  // Loads folders.program + "kiv.626" and sorts the objects; a missing or broken file gives
  // the objects read so far (none), and the games then say that their vocabulary is missing.
  TXObjectbase(TObjectbaseFolders folders, bool nosex, TObjectbaseServices services);
  ~TXObjectbase() override;

  // Parses inflated object data and sorts the objects (replacing those loaded before).
  void LoadEntries(std::string_view data);

  // Makes name the learning language when its word file can be read; otherwise nothing
  // changes.
  void SetLanguage(const std::string& name);
  const std::string& Language() const { return language_; }
  const std::string& SoundFolder() const { return soundFolder_; }

  int FindByID(std::string_view id) const;  // exact comparison; -1 when missing
  // Picks the object's current word at random among its non-empty words.
  void ChooseWord(int index);
  // Sound folder + sound name of the object's current word + ".mp3" (index -1: the current
  // object); empty when the object or that file does not exist.
  std::string SoundFileOf(int index) const;
  // The same for any word of the learning language.
  std::string SoundFileOfWord(const std::string& word) const;
  // A random object with picture and sound other than the current one, which it becomes;
  // -1 (and a message) when fewer than two such objects exist.
  int PickRandomObject();
  // An object standing for a single letter: ID "_x" and a one-character word.
  bool IsLetterObject(int index) const;
  // The object has a picture and a sound for one of its words.
  bool HasPictureAndSound(int index) const;
  // Plays the sound of the object's current word; an object without sound plays nothing.
  void PlayWord(int index);
  // Plays the word because the learner asked to hear it (the trip's pictures): heard.
  void HearWord(int index);
  // Tells the learner's memory what an answer about the object's word showed.
  void RecordAnswer(int index, TOutcome outcome);
  // A word block of the gap game dropped on its own picture or on another one.
  void GapDrop(const std::string& word, bool right);

  int Count() const { return static_cast<int>(objects_.size()); }
  TXObject& Object(int index) { return *objects_[static_cast<std::size_t>(index)]; }
  const TXObject& Object(int index) const { return *objects_[static_cast<std::size_t>(index)]; }
  int CurrentObject() const { return currentObject_; }
  void SetCurrentObject(int index) { currentObject_ = index; }
  // The object's picture, unscaled at the top-left corner of a white 240 x 160 bitmap;
  // false when it cannot be loaded.
  bool LoadObjectPicture(int index, Bitmap& picture) const;

  // What the games borrow.
  TGameHost& Host() { return services_.host; }
  TGameClock& Clock() { return services_.clock; }
  std::mt19937& Random() { return services_.random; }
  const std::string& ProgramFolder() const { return folders_.program; }
  // Plays a file of the program's effect folder "sound/" when it exists.
  void PlayEffect(const std::string& name);

  // ---- shared game operations ----
  int RandomInt(int n);  // 0 .. n-1
  // True when at least `needed` objects pass `fits`; otherwise tells the learner that the
  // vocabulary is missing (no objects at all) or too small for the game (tooFewKey).
  bool Enough(int needed, const std::function<bool(int)>& fits, const char* tooFewKey = kFewObjectsKey);
  // Keeps the window alive until ms have passed or the stop flag is set; with bySpeed the
  // time is scaled by the super speed (1: 200 % .. 5: 60 %).
  void Wait(int ms, bool bySpeed = false);
  void WaitSince(std::uint32_t start, int ms);
  void Halt() { stop = true; }
  // Set by "halt" and when the window closes; ends the waits and loops of the games.
  bool stop = false;
  int superSpeed = 3;  // 1..5

  void OpenHighScores(const std::string& game) override;
  void EnterScore(int score, const std::string& userName) override;
  THighscores* HighScores() const { return highScores_.get(); }

  // The page the games draw on (not owned).
  void SetPage(TXPage* page) { page_ = page; }
  TXPage* Page() const { return page_; }

  // ---- trip and gaps ----
  void NextTripColours() override;
  int ColourScheme() const { return colourScheme_; }
  void ShowTripPage() override;
  void SaveTrip() override { savedTrip_ = trip_; }
  void RestoreTrip() override { trip_ = savedTrip_; }
  bool HasSavedTrip() const override;
  void TripAround(const std::string& id) override;
  void TripOfClass(const std::string& className) override;
  void TripMove(int slot, const std::string& id) override;
  void StartGaps() override;
  // Board building: the centre ("random" draws one) and its related objects as
  // candidates; a class as candidates without centre; then the nine slots. False when the
  // object base cannot fill a board (the learner was told).
  bool CentreOn(const std::string& id);
  void SelectClass(const std::string& className);
  bool FillTripGrid(bool forTrip);
  const std::array<int, kTripSlots>& Trip() const { return trip_; }
  void SetTrip(const std::array<int, kTripSlots>& grid) { trip_ = grid; }
  // The markup of the trip page and of the gap page for the current board.
  std::string TripMarkup() const;
  std::string GapsMarkup() const;
  TXBitmap& WorkBitmap() { return workBitmap_; }

  // ---- memory ----
  int MemoryScore() const override { return memoryScore_; }
  void SetMemoryScore(int score) override { memoryScore_ = score; }
  void DealMemory() override;
  void ShowMemoryPage() override;
  void TurnCard(int column, int row) override;
  const TMemoryCell& Cell(int column, int row) const { return memory_[column][row]; }
  std::string MemoryMarkup() const;
  std::string PairMarkup(int object) const;

  // ---- senso ----
  void StartSenso() override;
  void SensoClick(int field) override;
  int SensoScore() const override { return sensoScore_; }
  void SetSensoScore(int score) override { sensoScore_ = score; }
  int SensoLevel() const { return sensoLevel_; }
  bool SensoBusy() const { return sensoBusy_; }
  // What the board says after a wrong click, until the game starts again (empty otherwise).
  const std::string& SensoNotice() const { return sensoNotice_; }
  // The part of the sequence still to be clicked (field numbers 1..4).
  const std::vector<int>& SensoSequence() const { return sensoSequence_; }
  const TSensoField& SensoFieldAt(int field) const { return senso_[static_cast<std::size_t>(field - 1)]; }

  // ---- super ----
  void RunSuper() override;
  bool GameRunning() const override { return drawnGameOn_ && !stop; }
  void SuperSpeedStep(char step) override;
  void SuperModeStep(char step) override;
  int SuperMode() const { return superMode_; }

 private:
  bool BoardPossible();  // nine objects with pictures, or the learner is told
  // PickRandomObject's choice by the learner's memory; -1 when it leaves the draw to chance.
  int AdaptivePick();
  bool FitsBoard(int index, bool forTrip) const;
  void ShowGenerated(std::string markup, bool clearCards);
  void AnimateTripMove(int slot);
  void RevealCard(TMemoryCell& cell);
  bool MemoryEmpty() const;
  bool MemoryFinished() const;  // every pair found: the board waits for a new game

  // Senso and super (senso_game.cpp, super_game.cpp). A game run counts up whenever senso
  // or super (re)starts: a loop or animation of an older run ends when it sees a newer one.
  bool StillRunning(int run) const { return !stop && run == gameRun_; }
  bool WaitRunning(int ms, int run, bool bySpeed = false);
  void RestartSenso();
  bool NewSensoObject(int field, int run);
  void DrawSensoField(int field, int opacity);
  // Fades the fields from one opacity to another over ms, a frame every 10 ms.
  bool AnimateSenso(std::initializer_list<int> fields, int ms, int from, int to, int run);
  void DrawSensoLabels();
  void DrawSensoNotice();
  void ShowSensoSequence(int run);
  void PlayBareSound(const std::string& name);
  bool NewSuperObject();
  void SuperStep(const std::string& step, int run);
  void DrawSuperPicture(int opacity);
  void DrawSuperWord(bool withWord);
  void DrawSuperLabels();

  TObjectbaseFolders folders_;
  bool nosex_;
  TObjectbaseServices services_;
  std::vector<std::unique_ptr<TXObject>> objects_;
  std::string language_;
  std::string soundFolder_;
  int currentObject_ = -1;
  TXPage* page_ = nullptr;
  std::unique_ptr<THighscores> highScores_;

  std::array<int, kTripSlots> trip_{-1, -1, -1, -1, -1, -1, -1, -1, -1};
  std::array<int, kTripSlots> savedTrip_{-1, -1, -1, -1, -1, -1, -1, -1, -1};
  std::vector<int> candidates_;
  int colourScheme_ = 0;
  TXBitmap workBitmap_;

  std::array<std::array<TMemoryCell, kMemoryRows>, kMemoryColumns> memory_{};
  int memoryScore_ = 0;
  bool memoryUnavailable_ = false;  // the last deal found too few objects

  int gameRun_ = 0;
  bool drawnGameOn_ = false;  // senso or the slide show was started (see GameRunning)
  std::array<TSensoField, kSensoFields> senso_;
  std::vector<int> sensoSequence_;
  int sensoLevel_ = 1;
  int sensoScore_ = 0;
  bool sensoBusy_ = false;
  std::string sensoNotice_;
  int superMode_ = 1;
  Bitmap superPicture_;
};

// The next field of a senso sequence: 1..4 at random, never a third equal one in a row.
int NextSensoField(std::mt19937& random, const std::vector<int>& sequence);

// The steps of the slide show script of a mode (1..6), e.g. "B+5", "P10", "S", "T", "T-".
std::vector<std::string> SuperScript(int mode);

}  // namespace kiv
