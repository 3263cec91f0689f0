// The picture vocabulary: objects with picture, symbol and classes from the object file,
// and up to three words per object in the current learning language.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

struct App;
class TXPage;

struct TXObject {
  std::string ID;
  int Variant = 1;                  // 1..3: which word is the current one
  std::array<std::string, 3> Words;
  std::string Symbol;
  std::string Picture;
  std::vector<std::string> Classes;

  const std::string& CurrentWord() const { return Words[static_cast<std::size_t>(Variant - 1)]; }
};

// Inflated object files larger than this are cut off (the objects read so far remain).
inline constexpr std::size_t kMaxObjectDataBytes = 64u << 20;

class TXObjectbase {
 public:
  // Loads program folder + "kiv.626"; a missing or broken file gives no objects.
  explicit TXObjectbase(App& app);
  virtual ~TXObjectbase();

  // Parses inflated object data (entries ended by NUL bytes) and sorts the objects.
  void LoadEntries(std::string_view data);

  // Makes name the learning language when its word file exists; otherwise nothing changes.
  void SetLanguage(const std::string& name);
  const std::string& Language() const { return language_; }
  const std::string& SoundFolder() const { return soundFolder_; }

  int FindByID(std::string_view id) const;  // exact comparison; -1 when missing

  // Picks the object's current word at random among its non-empty words.
  void ChooseWord(int index);
  // Sound folder + sound name of the object's current word + ".mp3" (index -1: the current
  // object); empty when the object or that file does not exist.
  std::string SoundFileOf(int index) const;
  // Plays the sound of the object's current word through the shared player; an object
  // without sound plays nothing.
  void PlayWord(int index);
  int Count() const { return static_cast<int>(objects_.size()); }
  TXObject& Object(int index) { return *objects_[static_cast<std::size_t>(index)]; }
  const TXObject& Object(int index) const { return *objects_[static_cast<std::size_t>(index)]; }

  // Set by "halt" and when the window closes; ends the waits and loops of the games.
  bool stop = false;
  int currentObject = -1;

  // The page the games draw on (not owned).
  void SetPage(TXPage* page) { page_ = page; }
  TXPage* Page() const { return page_; }

 protected:
  App& app_;

 private:
  std::vector<std::unique_ptr<TXObject>> objects_;
  std::string language_;
  std::string soundFolder_;
  TXPage* page_ = nullptr;
};

}  // namespace kiv
