// Shared fixture: a World stepped in frames of a chosen length, and the errors the log received.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/world.h"

namespace game::testing {

class UiWorldTest : public ::testing::Test {
 protected:
  UiWorldTest() {
    world.SetPlaying(true);
    logId_ = engine::Log::AddCallback([this](engine::LogLevel level, std::string_view message, std::string_view) {
      if (level >= engine::LogLevel::Error) errors.emplace_back(message);
    });
  }
  ~UiWorldTest() override { engine::Log::RemoveCallback(logId_); }

  void RunFrames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) world.RunFrame(dt);
  }
  [[nodiscard]] int Frame() const { return static_cast<int>(clock.frameCount()); }

  // Declared before the World, so they outlive the callbacks its teardown runs.
  engine::Clock clock;
  std::vector<std::string> errors;
  engine::World world{clock};

 private:
  uint32_t logId_ = 0;
};

}  // namespace game::testing
