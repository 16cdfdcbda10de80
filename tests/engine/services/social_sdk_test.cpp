// The local social SDK: initialisation completes with its callback, activations are recorded.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/services/social_sdk.h"
#include "tests/engine/storage/temp_folder.h"

namespace engine {
namespace {

// Runs one LocalSocialSdk through an activation before, during and after nothing more than its
// Initialize call, then compares the record in memory with the JSON lines on disk. Initialize runs
// its callback before it returns, and the SDK already counts as initialised inside it.
TEST(LocalSocialSdk, InitialiseCompletesAndActivationsAreRecorded) {
  testing::TempFolder folder;
  LocalSocialSdk sdk({folder / "social.jsonl"});
  sdk.ActivateApp();  // before initialisation: recorded as such
  EXPECT_FALSE(sdk.IsInitialized());
  int completions = 0;
  sdk.Initialize([&] {
    ++completions;
    sdk.ActivateApp();
  });
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(sdk.IsInitialized());
  using C = LocalSocialSdk::Call;
  // Initialize stands before the second activation, so it is recorded before its callback runs.
  EXPECT_EQ(sdk.Recorded(), (std::vector<C>{C::ActivateApp, C::Initialize, C::ActivateApp}));

  // The file is complete only after the queued lines are flushed.
  sdk.Flush();
  std::ifstream in(folder / "social.jsonl");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{R"({"seq":1,"event":"activate","initialized":false})",
                                             R"({"seq":2,"event":"initialize","initialized":true})",
                                             R"({"seq":3,"event":"activate","initialized":true})"}));
}

}  // namespace
}  // namespace engine
