// What the games need from the program around them: sounds, music, interface texts and
// messages.
// The main window provides it; tests record what the games ask.
#pragma once

#include <string>

namespace kiv {

class TGameHost {
 public:
  virtual ~TGameHost() = default;

  // Plays a word or effect file through the shared player; an empty name plays nothing.
  virtual void PlaySound(const std::string& fileName) = 0;
  // The interface text of a key beginning with "#" (empty when unknown).
  virtual std::string InterfaceText(const std::string& key) = 0;
  // A message box with the interface text of the key.
  virtual void ShowMessage(const std::string& key) = 0;
  // Background music: the next track at once (nothing without tracks), and silence.
  virtual void PlayMusic() = 0;
  virtual void StopMusic() = 0;
};

}  // namespace kiv
