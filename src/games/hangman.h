// Hangman: guess the word of a picture letter by letter. The game runs inside the command
// that starts it and keeps the window alive while it waits for guesses.
#pragma once

#include <string>

namespace kiv {

class TXPage;

class THangman {
 public:
  explicit THangman(std::string userName);
  ~THangman();

  const std::string& UserName() const { return userName_; }
  void SetPage(TXPage* page) { page_ = page; }
  TXPage* Page() const { return page_; }

  // The game loop; returns when the game is stopped.
  void Run();
  void Guess(int key);
  void Continue();  // next word
  void GiveUp();    // give up the current word
  void Stop() { stop = true; }

  bool stop = false;

 private:
  std::string userName_;
  TXPage* page_ = nullptr;
};

}  // namespace kiv
