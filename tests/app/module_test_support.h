// Module files for tests: entries written exactly as the module format lays them out.
#pragma once

#include <cstdint>
#include <string>

#include "platform/inflate.h"
#include "app/app_test_support.h"

namespace kiv::testing {

class ModuleBytes {
 public:
  // A DOS date and time: 2024-03-15 10:20:30.
  static constexpr std::int32_t kDate = static_cast<std::int32_t>((44u << 25) | (3u << 21) | (15u << 16) | (10u << 11) | (20u << 5) | 15u);

  ModuleBytes& Info(const std::string& name, std::int32_t value) {
    Counted(name);
    Int(value);
    return *this;
  }
  ModuleBytes& Delete(const std::string& path) {
    Counted("delete");
    Counted(path);
    return *this;
  }
  ModuleBytes& File(const std::string& name, const std::string& folder, const std::string& data,
                    bool compressed = false, std::int32_t date = kDate) {
    Counted(name);
    Counted(folder);
    Int(static_cast<std::int32_t>(data.size()));
    Int(date);
    bytes_ += compressed ? '+' : '-';
    if (compressed) {
      std::string z = DeflateZlib(data);
      Int(static_cast<std::int32_t>(z.size()));
      bytes_ += z;
    } else {
      bytes_ += data;
    }
    return *this;
  }
  // A file entry whose header says anything, followed by the given raw data.
  ModuleBytes& RawFile(const std::string& name, const std::string& folder, std::int32_t size,
                       char flag, const std::string& raw) {
    Counted(name);
    Counted(folder);
    Int(size);
    Int(kDate);
    bytes_ += flag;
    bytes_ += raw;
    return *this;
  }
  // Adds "?FILESIZE" with the size the module has once everything is added.
  std::string WithFileSize() const {
    std::string head = "kiv";
    head += static_cast<char>(9);
    head += "?FILESIZE";
    std::int32_t total = static_cast<std::int32_t>(bytes_.size() + 14);
    for (int i = 0; i < 4; ++i) head += static_cast<char>((total >> (8 * i)) & 0xFF);
    return head + bytes_.substr(3);
  }
  const std::string& Bytes() const { return bytes_; }
  void Int(std::int32_t v) {
    for (int i = 0; i < 4; ++i) bytes_ += static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
  }
  void Counted(const std::string& s) {
    bytes_ += static_cast<char>(s.size());
    bytes_ += s;
  }

 private:
  std::string bytes_ = "kiv";
};

}  // namespace kiv::testing
