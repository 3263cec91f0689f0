#include "sound/music.h"

#include <algorithm>

#include "platform/files.h"

namespace kiv {

TMusic::TMusic(const std::string& folder) { SetFolder(folder); }

TMusic::~TMusic() = default;

void TMusic::SetFolder(const std::string& folder) {
  std::string f = IncludeTrailingSlash(NormalizeSlashes(folder));
  if (!DirectoryExists(f) || f == folder_) return;
  folder_ = f;
  playlist_.clear();
  ListFiles(folder_, &playlist_, ".mp3");
}

void TMusic::SetVolume(int db) {
  if (db * 100 != volumeCentiDb_ && db * 100 <= 0) volumeCentiDb_ = std::max(db, -24) * 100;
}

void TMusic::ChangeVolume(int stepDb) {
  volumeCentiDb_ = std::clamp(volumeCentiDb_ + stepDb * 100, -2400, 0);
}

}  // namespace kiv
