// A test's scratch folder, its files named, written and read whole: for the tests of the
// files the hosts and programs write.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "hosts/headless/headless_fixture.h"

namespace tesseral::hosts::testing {

inline std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class ScratchFilesTest : public ::testing::Test {
 protected:
  std::filesystem::path At(const std::string& name) const { return scratch.Path() / name; }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(At(name), std::ios::binary) << text;
  }

  ScratchFolder scratch;
};

}  // namespace tesseral::hosts::testing
