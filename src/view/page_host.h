// What a page needs from its surroundings. The main window implements it for the program,
// one test host for the tests. The page's named events (OnCommand, OnClick, OnSolved...)
// stay events on the page; the host is for services, not for notifications.
#pragma once

#include <memory>
#include <string>

#include "platform/bitmap.h"
#include "sound/recorder.h"

namespace kiv {

// What a file choice shows: where it starts, which files it lists and the interface texts of
// its caption and of the line that names the kind of files listed (none when empty).
struct TFileChoice {
  std::string folder;
  std::string extensions;  // "mp3;wav"
  std::string titleKey = "#fc_title";
  std::string filterKey;
};

class TPageHost {
 public:
  virtual ~TPageHost() = default;

  // Opens a document or web address with the desktop; false when that failed.
  virtual bool OpenDocument(const std::string& target) = 0;
  // A message box; returns the button pressed (platform/message_box.h).
  virtual int MessageBox(const std::string& text, const std::string& caption,
                         unsigned flags) = 0;
  // Plays a sound file separately from the page's player; with wait, returns when it ended
  // (hover sounds). False when it cannot be played.
  virtual bool PlaySound(const std::string& path, bool wait) = 0;
  // Lets the learner choose a file; its full path, or empty when cancelled.
  virtual std::string ChooseFile(const TFileChoice& choice) = 0;
  // The voice recorder of a RECORDER tag: the microphone and the loudspeaker.
  virtual std::unique_ptr<TXRecorder> MakeRecorder() = 0;
};

}  // namespace kiv
