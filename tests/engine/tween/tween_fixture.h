// A fresh World on a fresh clock for each tween test, the frame count to stamp callbacks, and the errors logged.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"

namespace engine::testing {

class TweenTest : public ::testing::Test {
 protected:
  TweenTest() {
    logId_ = Log::AddCallback([this](LogLevel level, std::string_view message, std::string_view) {
      if (level != LogLevel::Info) errors.emplace_back(message);
    });
  }
  ~TweenTest() override { Log::RemoveCallback(logId_); }

  void RunFrames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) world.RunFrame(dt);
  }
  [[nodiscard]] int Frame() const { return static_cast<int>(clock.frameCount()); }
  [[nodiscard]] std::string At(const std::string& what) const { return what + "@" + std::to_string(Frame()); }
  TweenSystem& Tweens() { return world.GetSystem<TweenSystem>(); }

  // Declared before the World, so they outlive the callbacks its teardown drops.
  Clock clock;
  std::vector<std::string> calls;
  std::vector<std::string> errors;
  World world{clock};

 private:
  uint32_t logId_ = 0;
};

}  // namespace engine::testing
