// Readable, stable names for the cases of parameterised suites: the case as printed by its
// PrintTo, reduced to letters, digits and "_", after its index (which keeps names unique).
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace kiv::test {

struct ParamName {
  template <class T>
  std::string operator()(const ::testing::TestParamInfo<T>& info) const {
    std::string name = std::to_string(info.index) + "_";
    for (unsigned char c : ::testing::PrintToString(info.param)) {
      if (std::isalnum(c) && c < 128) name += static_cast<char>(c);
      else if (name.back() != '_') name += '_';
    }
    while (name.back() == '_') name.pop_back();
    return name.substr(0, 60);
  }
};

}  // namespace kiv::test
