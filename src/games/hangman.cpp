/*
 * Runs a hangman session as a polling loop: Run draws words from the object base, and its passes
 * wait, clear old feedback, count seconds and handle messages. Guess, GiveUp and Continue arrive
 * during that message handling and steer the loop through solution_ and finished_. An empty
 * solution_ with finished_ false makes the loop draw a word, while finished_ true holds it until
 * Continue. Changes reach the learner through Publish, which rebuilds the letters and the word and
 * loads the page again.
 */
#include "games/hangman.h"

#include <algorithm>
#include <utility>

#include "games/game_clock.h"
#include "games/game_host.h"
#include "games/hangman_rules.h"
#include "games/objectbase.h"
#include "view/xpage.h"

namespace kiv {

namespace {

constexpr int kPassMs = 20;
constexpr std::uint32_t kFeedbackMs = 1500;
constexpr int kLosePenalty = 20;
constexpr int kQuickSeconds = 30;

std::string Face(int number) {
  return "<img src=\"freefall\\girl" + std::to_string(number) + ".bmp\">";
}

}  // namespace

THangman::THangman(std::string userName, TXObjectbase& base, std::string pageFile)
    : userName_(std::move(userName)), base_(base), pageFile_(std::move(pageFile)) {}

THangman::~THangman() = default;

void THangman::SetVariable(const char* name, const std::string& value) {
  if (page_) page_->SetVariable(name, value);
}

void THangman::SetCondition(const char* name, bool on) {
  if (page_) page_->SetCondition(name, on);
}

// An object counts when it has a picture and at least one of its words both fits the rules and has
// a sound file.
bool THangman::EnoughWords() {
  // Two words, so that the random draw of the object base can always find another one.
  auto fits = [this](int index) {
    const TXObject& o = base_.Object(index);
    if (o.Picture.empty()) return false;
    return std::any_of(o.Words.begin(), o.Words.end(), [this](const std::string& word) {
      return HangmanWordFits(word) && !base_.SoundFileOfWord(word).empty();
    });
  };
  return base_.Enough(2, fits, kNoHangmanWordsKey);
}

bool THangman::NewWord() {
  int index;
  // EnoughWords accepts an object for any of its words, but the current one may still have nothing
  // to guess, so the draw is repeated until it does.
  do {
    index = base_.PickRandomObject();
    if (index < 0) return false;
  } while (!HangmanWordFits(base_.Object(index).CurrentWord()));
  const TXObject& o = base_.Object(index);
  object_ = index;
  solution_ = o.CurrentWord();
  picture_ = o.Picture;
  sound_ = base_.SoundFileOf(index);
  display_ = HangmanDisplay(solution_);
  SetVariable("bedeutung", picture_);
  SetVariable("photo", "img\\" + picture_);
  SetVariable("comment", Face(1));
  seconds_ = 0;
  SetVariable("timer", "0");
  lives_ = kHangmanLives;
  SetPicture();
  // The timer and the speed bonus both count from here.
  wordStart_ = base_.Clock().Now();
  remaining_ = kHangmanLetters;
  SetCondition("hmgiveup", true);
  revealed_ = false;
  return true;
}

void THangman::SetPicture() {
  // s8 at full lives down to s2 when lost; s1 and s0 for a solved word.
  SetVariable("bild", "<img src=\"freefall\\s" + std::to_string(lives_ + 2) + ".bmp\">");
}

// A nested call only sets publishAgain_ and returns. The outer call then loops and rebuilds
// everything from the current fields, so several guesses during one load cost just one more load.
void THangman::Publish() {
  if (!page_) return;
  if (publishing_) {
    publishAgain_ = true;
    return;
  }
  publishing_ = true;
  do {
    publishAgain_ = false;
    std::string chars;
    for (std::size_t i = 0; i < remaining_.size(); ++i) {
      const char c = remaining_[i];
      if (c == ' ')
        chars += " *";
      else
        chars += std::string(" <a href=\"\xA7hm") + c + "\">" + c + "</a>";
      // Index 12 is M, so the alphabet breaks into two rows of 13.
      if (i == 12) chars += "<br>";
    }
    SetVariable("chars", chars);
    if (revealed_ && !sound_.empty())
      SetVariable("hangman", "<a href=\"" + sound_ + "\"><+good>" + display_ + "</a>");
    else
      SetVariable("hangman", display_);
    SetVariable("level", std::to_string(lives_));
    SetVariable("score", std::to_string(score_));
    page_->SetXFile(pageFile_);
  } while (publishAgain_);
  publishing_ = false;
}

void THangman::Speak() {
  if (!sound_.empty()) base_.Host().PlaySound(sound_);
}

// Counts the hidden characters before and after revealing the letter; an unchanged count is a miss
// and costs a life. The slot in remaining_ is blanked either way, so repeating a letter is free.
void THangman::Guess(int key) {
  if (!running_ || finished_ || solution_.empty()) return;
  const int before = HiddenCount(solution_, display_);
  if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
  if (key < 'A' || key > 'Z') return;
  const char letter = static_cast<char>(key);
  const std::size_t slot = static_cast<std::size_t>(key - 'A');
  if (remaining_[slot] == ' ') return;  // guessed before
  remaining_[slot] = ' ';
  RevealLetter(solution_, display_, letter);
  const int after = HiddenCount(solution_, display_);
  const bool hit = after < before;
  if (hit) {
    // Early hits earn more: 3 points with 6 lives, 1 with 2 or 3, and none with the last life.
    score_ += lives_ / 2;
    SetVariable("cc", "#009900");
    SetVariable("comment", Face(2));
  } else {
    if (lives_ > 0) --lives_;
    SetVariable("cc", "#ff0000");
    SetVariable("comment", Face(0));
  }
  SetCondition("hm+", hit);
  SetCondition("hm-", !hit);
  lastGuess_ = base_.Clock().Now();
  feedbackShowing_ = true;

  const bool solved = after == 0;
  if (solved) {
    // The outcome needs the number of lives lost, so it is recorded before lives_ is overwritten
    // below.
    base_.RecordAnswer(object_, HangmanOutcome(true, kHangmanLives - lives_));
    // For a solved word lives_ only selects the picture: -1 gives s1 after two or more misses, -2
    // gives s0 after fewer. Being nonzero, it also keeps the word out of the lost branch below.
    lives_ = kHangmanLives - lives_ >= 2 ? -1 : -2;
    // One point for each full 6 seconds left of the 30: solving after 12 seconds adds 18 / 6 = 3.
    if (seconds_ < kQuickSeconds) score_ += (kQuickSeconds - seconds_) / 6;
  }
  SetPicture();
  if (lives_ != 0) {
    // The loop finishes a solved word at its next pass; the word is a spoken link already.
    if (solved && !sound_.empty()) revealed_ = true;
    Publish();
    if (solved) Speak();
    return;
  }
  // A score of 20 or less is left as it is, so the penalty cannot make it zero or negative: 21
  // becomes 1, 20 stays 20.
  if (score_ > kLosePenalty) score_ -= kLosePenalty;
  RevealWord();
}

// The order matters: the outcome and the picture use the lives still left, so lives_ drops to 0
// only after both. Giving up with 4 lives therefore shows s6 beside a level of 0. FinishWord
// empties solution_, so the markup is built before it.
void THangman::RevealWord() {
  // Lost or given up: the word was not found.
  base_.RecordAnswer(object_, HangmanOutcome(false, kHangmanLives - lives_));
  display_ = RevealedWordMarkup(solution_, display_);
  revealed_ = true;
  SetPicture();
  lives_ = 0;
  FinishWord();
  Speak();
}

void THangman::FinishWord() {
  finished_ = true;
  // With solution_ empty, Guess and GiveUp ignore further input, and the loop draws a new word
  // once Continue resets finished_.
  solution_.clear();
  SetCondition("hmcont", true);
  SetCondition("hmgiveup", false);
  Publish();
}

void THangman::GiveUp() {
  if (!running_ || finished_ || solution_.empty()) return;
  // Small scores drop to zero instead of going negative.
  if (score_ <= 20)
    score_ = 0;
  else
    score_ -= 10 + base_.RandomInt(11);
  RevealWord();
}

// Only clears the flag; the loop draws and publishes the next word on its following pass.
void THangman::Continue() {
  if (!running_) return;
  SetCondition("hmcont", false);
  finished_ = false;
}

// Waits until kPassMs have passed since the given time. The unsigned subtraction stays right when
// the clock wraps: from 0xFFFFFFFA to 0x0000000E is 20 ms. A handler may set stop, so it is tested
// again before sleeping.
void THangman::WaitForPass(std::uint32_t since) {
  TGameClock& clock = base_.Clock();
  while (!stop && clock.Now() - since < static_cast<std::uint32_t>(kPassMs)) {
    clock.ProcessMessages();
    if (!stop) clock.Sleep(1);
  }
}

// Messages are handled inside Publish and WaitForPass as well as at the end of a pass, so stop is
// tested again after them before the page is touched.
bool THangman::Run() {
  if (!EnoughWords()) return false;
  TGameClock& clock = base_.Clock();
  if (page_ && page_->CanFocus()) page_->SetFocus();
  SetCondition("hmcont", false);
  stop = false;
  finished_ = false;
  score_ = 0;
  seconds_ = 0;
  lastGuess_ = 0;
  feedbackShowing_ = false;
  solution_.clear();
  display_.clear();
  wordStart_ = clock.Now();
  // Set only after the fields are reset, because input is accepted from here on.
  running_ = true;

  std::uint32_t lastPass = clock.Now();
  while (!stop) {
    if (!finished_) {
      if (solution_.empty()) {
        // Enough words were there at the start; without one now the game cannot go on.
        if (!NewWord()) break;
        if (!stop) Publish();
      } else if (display_ == solution_ && !stop) {
        FinishWord();
      }
    }
    WaitForPass(lastPass);
    lastPass = clock.Now();
    if (!stop && feedbackShowing_ && clock.Now() - lastGuess_ > kFeedbackMs) {
      SetCondition("hm+", false);
      SetCondition("hm-", false);
      SetVariable("cc", "#ffffff");
      SetVariable("comment", Face(1));
      lastGuess_ = 0;
      feedbackShowing_ = false;
      // While a word is being guessed, the next timer tick publishes the cleared feedback. A
      // finished word has no ticks, so it is published here.
      if (finished_) Publish();
    }
    const int seconds = static_cast<int>((clock.Now() - wordStart_) / 1000);
    if (!finished_ && seconds != seconds_) {
      seconds_ = seconds;
      SetVariable("timer", std::to_string(seconds_));
      if (!stop) Publish();
    }
    clock.ProcessMessages();
  }
  // Input is shut off before the score is entered, so a late guess cannot change it.
  running_ = false;
  base_.EnterScore(score_, userName_);
  return true;
}

}  // namespace kiv
