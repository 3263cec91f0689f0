// Records the message boxes a test causes instead of showing them, and answers them.
#pragma once

#include <string>
#include <vector>

#include "platform/message_box.h"

namespace kiv::test {

class MessageRecorder {
 public:
  // answer 0: the default button of each box.
  explicit MessageRecorder(int answer = 0) : answer_(answer) {
    SetMessageBoxHandler([this](const MessageBoxCall& call) {
      calls.push_back(call);
      return answer_ != 0 ? answer_ : DefaultAnswer(call.flags);
    });
  }
  ~MessageRecorder() { SetMessageBoxHandler(nullptr); }
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  void SetAnswer(int answer) { answer_ = answer; }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const MessageBoxCall& c : calls) texts.push_back(c.text);
    return texts;
  }

  std::vector<MessageBoxCall> calls;

 private:
  int answer_;
};

}  // namespace kiv::test
