// A fresh World on a fresh clock for each test, stepped in 1/60 s frames, with a record of calls.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/scene/world.h"

namespace engine::testing {

class WorldTest : public ::testing::Test {
 protected:
  void RunFrames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) world.RunFrame(dt);
  }
  // Declared before the World, so they outlive the callbacks its teardown runs.
  Clock clock;
  std::vector<std::string> calls;
  World world{clock};
};

}  // namespace engine::testing
