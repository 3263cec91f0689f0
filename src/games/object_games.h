// The games the object base runs on the main page: trip and gaps, memory, senso, the super
// slide show and the high-score list they share. The command dispatcher drives them through this interface.
#pragma once

#include <string>

namespace kiv {

class TObjectGames {
 public:
  virtual ~TObjectGames() = default;

  // High scores: the open list, replaced (and written back) when another game opens its own.
  virtual void OpenHighScores(const std::string& game) = 0;
  virtual void EnterScore(int score, const std::string& userName) = 0;

  // Trip and gaps.
  virtual void NextTripColours() = 0;  // colour scheme 0..6, then back to 0
  virtual void ShowTripPage() = 0;
  virtual void SaveTrip() = 0;
  virtual void RestoreTrip() = 0;      // the grid saved before the last move
  virtual bool HasSavedTrip() const = 0;  // a board to go back to
  virtual void TripAround(const std::string& id) = 0;          // a new board, no animation
  virtual void TripOfClass(const std::string& className) = 0;  // a new board of one class
  virtual void TripMove(int slot, const std::string& id) = 0;  // animated
  virtual void StartGaps() = 0;

  // Memory.
  virtual int MemoryScore() const = 0;
  virtual void SetMemoryScore(int score) = 0;
  virtual void DealMemory() = 0;       // a new 6 x 6 grid
  virtual void ShowMemoryPage() = 0;
  virtual void TurnCard(int column, int row) = 0;

  // Senso and the super slide show, drawn over their own pages.
  virtual void StartSenso() = 0;
  virtual void SensoClick(int field) = 0;  // 1..4
  virtual int SensoScore() const = 0;
  virtual void SetSensoScore(int score) = 0;
  virtual void RunSuper() = 0;             // returns when halted
  // Senso or the slide show has started and was not halted since.
  virtual bool GameRunning() const = 0;
  // "+" or "-" one step; any other character only redraws the label.
  virtual void SuperSpeedStep(char step) = 0;
  virtual void SuperModeStep(char step) = 0;
};

}  // namespace kiv
