// A fixture for tests whose answers depend on the character width tables
// of a UTF-8 locale, as on a UTF-8 terminal: LC_CTYPE is C.UTF-8 during
// the test (skipped where there is none) and what it was afterwards.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <string>

class Utf8Locale : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    saved_ = current ? current : "C";
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
  }
  void TearDown() override { std::setlocale(LC_CTYPE, saved_.c_str()); }

 private:
  std::string saved_;
};
