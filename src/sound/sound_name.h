// How a word becomes the name of its sound file.
#pragma once

#include <string>
#include <string_view>

namespace kiv {

// The file name (without folder and extension) under which the sound of a word is stored:
// characters unfit for file names become "_", the first note in square brackets is dropped.
std::string SoundName(std::string_view word);

// languageFolder + "voc/" + SoundName(word) + ".mp3"; languageFolder ends with "/".
std::string WordSoundFile(std::string_view languageFolder, std::string_view word);

}  // namespace kiv
