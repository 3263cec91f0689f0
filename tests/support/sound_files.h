// Sound files for tests: a real WAV that the player can decode and that lasts as long as
// the test needs.
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>

namespace kiv::test {

// A mono 16-bit 440 Hz sine tone as a WAV file.
inline void WriteSineWav(const std::string& path, int milliseconds, int rate = 22050) {
  const std::uint32_t frames = static_cast<std::uint32_t>(rate) * static_cast<std::uint32_t>(milliseconds) / 1000;
  const std::uint32_t dataBytes = frames * 2;
  std::string out;
  auto u32 = [&out](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  auto u16 = [&out](std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
  };
  out += "RIFF";
  u32(36 + dataBytes);
  out += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate) * 2);
  u16(2);
  u16(16);
  out += "data";
  u32(dataBytes);
  for (std::uint32_t i = 0; i < frames; ++i) {
    const double s = std::sin(2.0 * 3.14159265358979 * 440.0 * i / rate);
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(s * 8000)));
  }
  std::ofstream(path, std::ios::binary) << out;
}

}  // namespace kiv::test
