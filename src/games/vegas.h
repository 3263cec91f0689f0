// Vegas: pictures and words flash by; the learner clicks when they belong together. The
// whole game runs inside the command that starts it.
#pragma once

#include <string>

namespace kiv {

class TXPage;

class TVegas {
 public:
  explicit TVegas(std::string userName);
  ~TVegas();

  void SetPage(TXPage* page) { page_ = page; }
  TXPage* Page() const { return page_; }

  // The whole game; returns at its end or when stopped.
  void Run();
  void Click();                 // the player accepts the pair shown
  void Stop() { stop = true; }
  void ChangeSpeed(int step);   // +10 or -10, then the speed label is drawn

  bool stop = false;

 private:
  std::string userName_;
  TXPage* page_ = nullptr;
};

}  // namespace kiv
