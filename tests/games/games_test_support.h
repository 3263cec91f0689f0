// A small world for the games: a program folder with object file, word file, sounds and
// the included page files, a page, and a host and clock that record what the games do.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "games/game_clock.h"
#include "games/game_host.h"
#include "games/objectbase.h"
#include "learn/learner_session.h"
#include "view/xpage.h"
#include "platform/image_io.h"
#include "platform/inflate.h"
#include "platform/message_box.h"
#include "platform/settings_store.h"
#include "support/temp_folder.h"
#include "sound/sound_name.h"

namespace kiv::test {

class RecordingHost : public TGameHost {
 public:
  void PlaySound(const std::string& fileName) override { played.push_back(fileName); }
  std::string InterfaceText(const std::string& key) override {
    asked.push_back(key);
    auto own = texts.find(key);
    return own != texts.end() ? own->second : "text of " + key;
  }
  void ShowMessage(const std::string& key) override { messages.push_back(key); }
  void PlayMusic() override { ++musicStarts; }
  void StopMusic() override { ++musicStops; }
  std::map<std::string, std::string> texts;  // interface texts a test gives
  std::vector<std::string> played;
  std::vector<std::string> messages;
  std::vector<std::string> asked;  // interface keys, in the order asked
  int musicStarts = 0;
  int musicStops = 0;
};

// Time moves only when the game sleeps or processes messages; onMessages stands for what
// the event queue would deliver (a click, the window closing).
class ManualClock : public TGameClock {
 public:
  std::uint32_t Now() override { return now; }
  void ProcessMessages() override {
    ++messageRounds;
    now += 1;
    if (onMessages) onMessages();
  }
  void Sleep(int ms) override {
    now += static_cast<std::uint32_t>(ms);
    slept += ms;
  }
  std::uint32_t now = 1000;
  long long slept = 0;
  int messageRounds = 0;
  std::function<void()> onMessages;
};

struct TestObject {
  std::string id;
  std::string picture;
  std::string classes;             // "; " separated, as in the file
  std::string words;               // the word file's text
  bool sounds = true;              // a sound file for every word
  std::string symbol = "s.bmp";
};

inline std::string ObjectEntries(const std::vector<std::string>& entries) {
  std::string data;
  for (const std::string& e : entries) data += e + '\0';
  return data;
}

struct GameWorld {
  TempFolder folder;
  RecordingHost host;
  ManualClock clock;
  std::mt19937 random{12345};
  std::unique_ptr<SettingsStore> scores;
  // The learner's memory the games report to, on a clock the test moves.
  TManualLearnClock learnClock{1767268800};
  TLearnerSession answers{learnClock};
  TXPage page;
  std::vector<MessageBoxCall> boxes;
  std::unique_ptr<TXObjectbase> base;

  GameWorld() {
    SetMessageBoxHandler([this](const MessageBoxCall& c) {
      boxes.push_back(c);
      return IDOK;
    });
    scores = std::make_unique<SettingsStore>(Program() + "settings.ini");
    page.SetBounds(0, 0, 800, 600);
    page.SetProgramFolder(Program());
    for (const char* name : {"trip.htx", "gaps.htx", "ram.htx"}) Write(std::string("hkiv/") + name, "<b></b>");
  }
  ~GameWorld() { SetMessageBoxHandler(nullptr); }

  std::string Program() const { return folder.Program(); }
  // Opens the learner's memory the games report to.
  TLearnerMemory& Remember() {
    answers.Open({Program() + "learners/", "Ann", "L"});
    return *answers.Memory();
  }
  // What the memory knows of an object's word (all zero when it never heard of it).
  TItemState StateOf(const std::string& id) const {
    TLearnerMemory* m = answers.Memory();
    std::optional<TLearnerMemory::THandle> h = m ? m->Find(TItemKind::Word, id) : std::nullopt;
    return h ? m->State(*h) : TItemState{};
  }
  void Write(const std::string& relative, const std::string& bytes) const {
    auto path = folder.Path() / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::string SoundOf(const std::string& word) const {
    return Program() + "obj/L/voc/" + SoundName(word) + ".mp3";
  }

  // Writes the files of the objects and makes "L" the learning language.
  TXObjectbase& Make(const std::vector<TestObject>& objects, bool nosex = false) {
    std::vector<std::string> entries;
    std::string words;
    for (const TestObject& o : objects) {
      entries.insert(entries.end(), {"ID=" + o.id, "IM=" + o.picture, "IC=" + o.symbol, "CL=" + o.classes});
      words += o.id + "=" + o.words + "\r\n";
      if (!o.sounds) continue;
      std::string rest = o.words;
      for (std::size_t p; !rest.empty(); rest = p == std::string::npos ? "" : rest.substr(p + 2)) {
        p = rest.find("; ");
        Write("obj/L/voc/" + SoundName(rest.substr(0, p)) + ".mp3", "sound");
      }
    }
    Write("kiv.626", DeflateZlib(ObjectEntries(entries)));
    Write("obj/L.txt", words);
    std::filesystem::create_directories(folder.Path() / "obj/L/voc");
    return Load(nosex, "L");
  }

  TXObjectbase& Load(bool nosex = false, const std::string& language = {}) {
    base = std::make_unique<TXObjectbase>(TObjectbaseFolders{Program(), {Program() + "obj/"}}, nosex,
                                          TObjectbaseServices{random, host, clock, *scores, answers});
    base->SetPage(&page);
    if (!language.empty()) base->SetLanguage(language);
    return *base;
  }

  // A picture file for every object that names one, in a colour of its own (BMP data under
  // whatever name the object file gives).
  void WritePictures() {
    for (int i = 0; i < base->Count(); ++i) {
      const std::string& name = base->Object(i).Picture;
      if (name.empty()) continue;
      Bitmap picture(240, 160, RGBColor(40 + 7 * i % 200, 200 - 5 * i % 180, 90 + 11 * i % 160));
      Write("hkiv/img/" + name, EncodeBmp(picture));
    }
  }

  // Objects "o0".."o{n-1}" with pictures and one word with sound each, all in class "k".
  TXObjectbase& MakeMany(int n, const std::string& classes = "k") {
    std::vector<TestObject> objects;
    for (int i = 0; i < n; ++i)
      objects.push_back({"o" + std::to_string(i), "p" + std::to_string(i) + ".jpg", classes,
                         "word" + std::to_string(i)});
    return Make(objects);
  }
};

}  // namespace kiv::test
