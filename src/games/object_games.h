// The games the object base runs on the main page: trip and gaps, memory, senso, super and
// the high-score list they share. The command dispatcher drives them through this interface;
// the object base answers these commands once it implements it.
#pragma once

#include <string>

namespace kiv {

class TObjectGames {
 public:
  virtual ~TObjectGames() = default;

  // High scores: the open list, replaced when another game opens its own.
  virtual void OpenHighScores(const std::string& game) = 0;
  virtual void EnterScore(int score) = 0;  // under the current user name

  // Trip and gaps.
  virtual void NextTripColours() = 0;  // colour scheme 0..6, then back to 0
  virtual void ShowTripPage() = 0;
  virtual void SaveTrip() = 0;
  virtual void RestoreTrip() = 0;      // the grid saved before the last move
  virtual void CentreOn(const std::string& id) = 0;
  virtual void SelectClass(const std::string& className) = 0;
  virtual void TripMove(int slot, const std::string& id) = 0;  // animated
  virtual void StartGaps() = 0;

  // Memory.
  virtual int MemoryScore() const = 0;
  virtual void SetMemoryScore(int score) = 0;
  virtual void DealMemory() = 0;       // a new 6 x 6 grid
  virtual void ShowMemoryPage() = 0;
  virtual void TurnCard(int column, int row) = 0;

  // Senso and super.
  virtual void RunSuper() = 0;         // returns when halted
  virtual void StartSenso() = 0;
  virtual int SensoScore() const = 0;
  virtual void SetSensoScore(int score) = 0;
  virtual void SensoClick(int field) = 0;  // 1..4
  virtual void SuperSpeedStep(int step) = 0;  // +1 or -1, redraws the label
  virtual void NextSuperMode() = 0;           // redraws the label
};

}  // namespace kiv
