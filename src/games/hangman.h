// Hangman: guess the word of a picture letter by letter. The game runs inside the command
// that starts it and keeps the window alive while it waits for guesses; clicks and keys
// arrive from inside its loop and only change its fields. It shows itself through page
// variables and conditions and the page file it reads again after every change.
#pragma once

#include <cstdint>
#include <string>

namespace kiv {

class TXObjectbase;
class TXPage;

inline constexpr int kHangmanLives = 6;
inline constexpr const char* kHangmanLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// Told when the learning language has no two words with picture and sound to guess.
inline constexpr const char* kNoHangmanWordsKey = "#hm_nowords";

class THangman {
 public:
  // pageFile: the game's page, read again at every change.
  THangman(std::string userName, TXObjectbase& base, std::string pageFile);
  ~THangman();
  THangman(const THangman&) = delete;
  THangman& operator=(const THangman&) = delete;

  const std::string& UserName() const { return userName_; }
  void SetPage(TXPage* page) { page_ = page; }
  TXPage* Page() const { return page_; }

  // The game loop; returns when the game is stopped, after entering the score into the
  // open high-score list. False (and nothing played) when no word of the learning language
  // fits the game; the learner has been told why.
  bool Run();
  // A key code or a letter; anything but the letters A..Z, and letters guessed before, does
  // nothing. Guesses, giving up and continuing count only while the loop runs.
  void Guess(int key);
  void Continue();  // next word
  void GiveUp();    // give up the current word
  void Stop() { stop = true; }

  bool stop = false;

  // The state the page shows.
  bool Running() const { return running_; }
  const std::string& Solution() const { return solution_; }
  const std::string& Display() const { return display_; }
  const std::string& RemainingLetters() const { return remaining_; }
  int Lives() const { return lives_; }
  int Score() const { return score_; }
  bool Finished() const { return finished_; }

 private:
  bool EnoughWords();
  bool NewWord();
  void SetPicture();
  void Publish();
  void SetVariable(const char* name, const std::string& value);
  void SetCondition(const char* name, bool on);
  void RevealWord();
  void FinishWord();
  void Speak();
  void WaitForPass(std::uint32_t since);

  std::string userName_;
  TXObjectbase& base_;
  std::string pageFile_;
  TXPage* page_ = nullptr;

  std::string solution_;
  int object_ = -1;  // whose word is guessed
  std::string picture_;
  std::string display_;
  std::string sound_;
  int lives_ = kHangmanLives;
  bool finished_ = false;
  bool revealed_ = false;
  std::string remaining_ = kHangmanLetters;
  std::uint32_t lastGuess_ = 0;
  bool feedbackShowing_ = false;
  int score_ = 0;
  int seconds_ = 0;
  std::uint32_t wordStart_ = 0;

  bool running_ = false;
  // Loading the page lets messages in, and with them guesses that publish again: those
  // wait for the load under way and are shown right after it.
  bool publishing_ = false;
  bool publishAgain_ = false;
};

}  // namespace kiv
