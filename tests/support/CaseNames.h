// Names for parameterised cases, so that the test list says what each case is about
// ("Cases/SubHiWd.ReplacesTheMarkedText/nothing_marked", not ".../4").
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

// A description as a case name: letters and digits stay, and each run of other characters
// (which a test name may not hold) becomes one underscore.
inline std::string CaseNameOf(std::string_view description) {
  std::string name;
  for (const char c : description) {
    if (std::isalnum(static_cast<unsigned char>(c)) != 0) name += c;
    else if (!name.empty() && name.back() != '_') name += '_';
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name;
}

// The name generator for cases that describe themselves in a member `what`.
struct ByDescription {
  template <typename Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    return CaseNameOf(info.param.what);
  }
};
