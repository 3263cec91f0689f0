/*
 * Loads a picture vocabulary, attaches the words and sounds of a learning language to it, and
 * offers the random picks, waits, pictures and scores that games build on. Objects are parsed and
 * sorted first; choosing a language then fills in their words, and picking needs both. Games refer
 * to an object by its index in the sorted list, and its Variant decides which word is spoken.
 * Waits keep handling window messages and end early once the shared stop flag is set.
 */
#include "games/objectbase.h"

#include <algorithm>

#include "games/game_clock.h"
#include "games/game_host.h"
#include "games/highscores.h"
#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/image_io.h"
#include "platform/inflate.h"
#include "sound/sound_name.h"

namespace kiv {

namespace {

constexpr int kWorkWidth = 240;
constexpr int kWorkHeight = 160;

}  // namespace

TXObjectbase::TXObjectbase(TObjectbaseFolders folders, bool nosex, TObjectbaseServices services)
    : folders_(std::move(folders)),
      nosex_(nosex),
      services_(services),
      workBitmap_(kWorkWidth, kWorkHeight) {
  std::string path = folders_.program + "kiv.626";
  if (!FileExists(path)) return;  // the games will say that their vocabulary is missing
  std::optional<std::string> file = ReadWholeFile(path, kMaxObjectDataBytes);
  if (!file) return;
  std::string data;
  InflateZlib(*file, data, kMaxObjectDataBytes);  // a damaged tail keeps the entries before it
  LoadEntries(data);
}

// Defined here because the header only forward-declares THighscores, and destroying the unique_ptr
// needs the complete type.
TXObjectbase::~TXObjectbase() = default;

void TXObjectbase::LoadEntries(std::string_view data) {
  objects_ = ParseObjectEntries(data, nosex_);
  // Stable, so IDs that CompareText treats as equal keep their file order.
  if (objects_.size() >= 2)
    std::stable_sort(objects_.begin(), objects_.end(),
                     [](const auto& a, const auto& b) { return CompareText(a->ID, b->ID) < 0; });
  // These hold indexes into the old list, which would now point at other objects.
  currentObject_ = -1;
  trip_.fill(-1);
  savedTrip_.fill(-1);
  memory_ = {};
}

void TXObjectbase::SetLanguage(const std::string& name) {
  if (name == language_) return;
  // The name becomes part of a path: a bare name only.
  if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." || name == "..")
    return;
  std::string dataFolder;
  // The first folder with the word file wins, and the sounds are taken from that same folder.
  for (const std::string& folder : folders_.languageData) {
    if (FileExists(folder + name + ".txt")) {
      dataFolder = folder;
      break;
    }
  }
  if (dataFolder.empty()) return;
  std::string wordFile = dataFolder + name + ".txt";
  if (!FileExists(wordFile)) return;
  std::optional<std::string> data = ReadWholeFile(wordFile, kMaxObjectDataBytes);
  if (!data) return;

  // Nothing has been changed up to here, so a failed read leaves the previous language intact.
  std::unordered_map<std::string, std::string> words = ParseWordFile(*data);
  for (auto& o : objects_) {
    auto it = words.find(o->ID);
    // An object the word file doesn't name loses its old words instead of keeping those of another
    // language.
    o->Words = it == words.end() ? std::array<std::string, 3>{} : SplitWords(it->second);
    o->Variant = 1;
  }
  std::string languageFolder = dataFolder + name + "/";
  // An empty sound folder makes SoundFileOfWord return empty for every word.
  soundFolder_ = DirectoryExists(languageFolder) ? languageFolder + "voc/" : std::string();
  language_ = name;
}

int TXObjectbase::FindByID(std::string_view id) const {
  for (std::size_t i = 0; i < objects_.size(); ++i)
    if (objects_[i]->ID == id) return static_cast<int>(i);
  return -1;
}

int TXObjectbase::RandomInt(int n) {
  // A distribution with an upper bound below its lower one is undefined, so an empty range yields
  // 0.
  if (n <= 0) return 0;
  return std::uniform_int_distribution<int>(0, n - 1)(services_.random);
}

void TXObjectbase::ChooseWord(int index) {
  if (index < 0 || index >= Count()) return;
  TXObject& o = Object(index);
  // Words are filled from the front: "cat; tomcat" leaves the third empty, giving 2 choices and
  // Variant 1 or 2.
  int choices = o.Words[1].empty() ? 1 : o.Words[2].empty() ? 2 : 3;
  o.Variant = 1 + RandomInt(choices);
}

std::string TXObjectbase::SoundFileOf(int index) const {
  if (index == -1) index = currentObject_;
  if (index < 0 || index >= Count()) return {};
  return SoundFileOfWord(Object(index).CurrentWord());
}

std::string TXObjectbase::SoundFileOfWord(const std::string& word) const {
  if (soundFolder_.empty()) return {};
  std::string name = SoundName(word);
  if (name.empty()) return {};
  std::string fileName = soundFolder_ + name + ".mp3";
  return FileExists(fileName) ? fileName : std::string();
}

bool TXObjectbase::HasPictureAndSound(int index) const {
  const TXObject& o = Object(index);
  if (o.Picture.empty()) return false;
  // Any of the three words will do here, whereas SoundFileOf tests only the current one.
  return std::any_of(o.Words.begin(), o.Words.end(),
                     [this](const std::string& word) { return !SoundFileOfWord(word).empty(); });
}

bool TXObjectbase::Enough(int needed, const std::function<bool(int)>& fits, const char* tooFewKey) {
  if (objects_.empty() || language_.empty()) {
    services_.host.ShowMessage(kNoVocabularyKey);
    return false;
  }
  int found = 0;
  for (int i = 0; i < Count() && found < needed; ++i)
    if (fits(i)) ++found;
  if (found >= needed) return true;
  services_.host.ShowMessage(tooFewKey);
  return false;
}

int TXObjectbase::PickRandomObject() {
  // Two objects with picture and sound make the draw below end.
  if (!Enough(2, [this](int i) { return HasPictureAndSound(i); })) return -1;
  // AdaptivePick has already set the current object and its word when it returns an index.
  if (int chosen = AdaptivePick(); chosen >= 0) return chosen;
  while (true) {
    int index = RandomInt(Count());
    // The word is drawn before the sound test, so an object may be rejected with one synonym and
    // accepted later with another.
    ChooseWord(index);
    services_.clock.ProcessMessages();
    if (index != currentObject_ && !Object(index).Picture.empty() && !SoundFileOf(index).empty()) {
      currentObject_ = index;
      return index;
    }
  }
}

bool TXObjectbase::IsLetterObject(int index) const {
  if (index < 0 || index >= Count()) return false;
  const TXObject& o = Object(index);
  // Depends on the current word, so the answer can change with Variant.
  return o.CurrentWord().size() == 1 && o.ID.size() == 2 && o.ID[0] == '_';
}

bool TXObjectbase::LoadObjectPicture(int index, Bitmap& picture) const {
  if (index < 0 || index >= Count()) return false;
  std::string path = FileBelow(folders_.program + "hkiv/img/", Object(index).Picture);
  for (std::size_t i = 0; i < folders_.morePictures.size() && !path.empty() && !FileExists(path); ++i) {
    std::string other = FileBelow(folders_.morePictures[i], Object(index).Picture);
    if (!other.empty() && FileExists(other)) path = other;
  }
  // Loaded separately so that the caller's picture stays untouched on failure.
  Bitmap loaded;
  if (path.empty() || !LoadImageFile(path, loaded)) return false;
  picture.SetSize(kWorkWidth, kWorkHeight, kWhite);
  picture.CopyFrom(loaded, loaded.Bounds(), 0, 0);
  return true;
}

void TXObjectbase::PlayEffect(const std::string& name) {
  std::string path = folders_.program + "sound/" + name;
  if (FileExists(path)) services_.host.PlaySound(path);
}

void TXObjectbase::PlayWord(int index) {
  std::string fileName = SoundFileOf(index);
  if (!fileName.empty()) services_.host.PlaySound(fileName);
}

// ---- shared game operations ----

void TXObjectbase::Wait(int ms, bool bySpeed) {
  if (bySpeed) {
    static constexpr int kPercent[] = {200, 150, 100, 80, 60};
    // At speed 1, 1000 ms become 2000; at speed 5, 600. The clamp keeps the table index within
    // 0..4.
    ms = ms * kPercent[std::clamp(superSpeed, 1, 5) - 1] / 100;
  }
  WaitSince(services_.clock.Now(), ms);
}

void TXObjectbase::WaitSince(std::uint32_t start, int ms) {
  // Unsigned difference: correct across the clock's wrap.
  while (!stop && services_.clock.Now() - start < static_cast<std::uint32_t>(std::max(ms, 0))) {
    services_.clock.ProcessMessages();
    // Handling messages may have set stop, so it is tested again before sleeping.
    if (!stop) services_.clock.Sleep(1);
  }
}

void TXObjectbase::OpenHighScores(const std::string& game) {
  // Assigning alone would build the new list before the old one is destroyed and written to the
  // same store.
  highScores_.reset();  // writes the open list back
  highScores_ = std::make_unique<THighscores>(services_.scores, language_, game);
}

void TXObjectbase::EnterScore(int score, const std::string& userName) {
  if (!highScores_) return;
  highScores_->AddScore(score, userName);
  // Without a page the score is still entered, just not shown.
  if (page_) highScores_->Publish(*page_);
}

}  // namespace kiv
