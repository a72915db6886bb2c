#pragma once
// A fresh KORVANE_HOME for one test, so that tests running at once never
// share a registry file.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace korvane::testing {

class TempHomeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/korvane-home-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    home_ = pattern;
    if (const char* previous = std::getenv("KORVANE_HOME")) previous_ = previous;
    ::setenv("KORVANE_HOME", home_.c_str(), 1);
  }
  void TearDown() override {
    ::setenv("KORVANE_HOME", previous_.c_str(), 1);
    std::filesystem::remove_all(home_);
  }
  std::string home_;
  std::string previous_;
};

}  // namespace korvane::testing
