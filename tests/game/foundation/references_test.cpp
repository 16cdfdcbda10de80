// References: constant or shared value, one place to read and write, and BoolReference's notifications.
#include <gtest/gtest.h>

#include <stdexcept>

#include "game/foundation/foundation_types.h"
#include "game/foundation/references.h"
#include "tests/engine/data/data_fixture.h"

namespace game {
namespace {

// Checks references that read and write either a constant of their own or a variable asset,
// through three scene objects that carry this component. Two of them name the same coins and open
// assets, so a write through one must show through the other, while the third works on its
// constants. SetUp registers the types before it loads the scene, since the scene file names them
// as text.
class Holder : public engine::Component {
 public:
  FloatReference speed;
  IntReference coins;
  BoolReference open;
  static void Describe(engine::TypeBuilder<Holder>& t) {
    t.Field("speed", &Holder::speed).Field("coins", &Holder::coins).Field("open", &Holder::open);
  }
};

class References : public engine::testing::DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    RegisterFoundationTypes();
    engine::RegisterType<Holder>("Holder");
    Write("values/Coins.json", R"({"type": "IntVariable", "fields": {"Value": 10}})");
    Write("values/Speed.json", R"({"type": "FloatVariable", "fields": {"Value": 2.5}})");
    Write("values/Open.json", R"({"type": "BoolVariable", "fields": {"Value": true}})");
    // Fixed leaves UseConstant out, and its coins name an asset besides the constant, so the tests
    // also show that the constant is the default source.
    Write("scenes/Refs.json", R"({"type": "Scene", "objects": [
      {"name": "Shared", "components": [{"type": "Holder", "fields": {
        "speed": {"UseConstant": false, "Variable": "values/Speed.json"},
        "coins": {"UseConstant": false, "Variable": "values/Coins.json", "optionIndex": 2},
        "open": {"UseConstant": false, "Variable": "values/Open.json"}}}]},
      {"name": "AlsoShared", "components": [{"type": "Holder", "fields": {
        "coins": {"UseConstant": false, "Variable": "values/Coins.json"},
        "open": {"UseConstant": false, "Variable": "values/Open.json"}}}]},
      {"name": "Fixed", "components": [{"type": "Holder", "fields": {
        "speed": {"ConstantValue": 4}, "coins": {"ConstantValue": 1, "Variable": "values/Coins.json"}}}]}]})");
    ASSERT_EQ(LoadScene("Refs"), "");
    shared = Get<Holder>("Shared");
    also = Get<Holder>("AlsoShared");
    fixed = Get<Holder>("Fixed");
  }
  Holder* shared = nullptr;
  Holder* also = nullptr;
  Holder* fixed = nullptr;
};

TEST_F(References, ValuesComeFromTheConstantOrTheAsset) {
  EXPECT_EQ(shared->speed.Value(), 2.5f);
  EXPECT_EQ(fixed->speed.Value(), 4.0f);
  EXPECT_EQ(shared->coins.optionIndex, 2);
  shared->speed.SetValue(7);
  // Reading the asset directly shows that SetValue wrote to the shared variable and not to a copy
  // inside the reference.
  EXPECT_EQ(shared->speed.Variable->Value, 7.0f);
  fixed->speed.SetValue(1);
  EXPECT_EQ(fixed->speed.ConstantValue, 1.0f);
}

TEST_F(References, IncOnAConstantStaysInsideAndOnAnAssetIsSeenByEveryHolder) {
  fixed->coins.Inc();
  EXPECT_EQ(fixed->coins.Value(), 2);
  EXPECT_EQ(shared->coins.Value(), 10);  // the asset it also names is untouched
  // The calls go through two holders but add up in one asset: 10 + 1 + 1 - 1 = 11.
  shared->coins.Inc();
  shared->coins.Inc();
  also->coins.Dec();
  EXPECT_EQ(shared->coins.Value(), 11);
  EXPECT_EQ(also->coins.Value(), 11);
}

TEST_F(References, BoolSetValueAlwaysNotifiesItsOwnSubscribersThenRecordsThePreviousValue) {
  std::vector<std::pair<bool, bool>> seen;  // (value, previousValue) at notification time
  // The handler runs when the new value is stored but previousValue is not yet updated. The asset
  // starts true and previousValue false, so the first call logs (true, false) and then records
  // true; the second logs (false, true) and then records false.
  shared->open.OnChange.AddHandler([&] { seen.emplace_back(shared->open.Value(), shared->open.previousValue); });
  int otherCalls = 0;
  also->open.OnChange.AddHandler([&] { ++otherCalls; });
  shared->open.SetValue(true);  // already true: still notifies
  shared->open.SetValue(false);
  EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}}));
  EXPECT_FALSE(shared->open.previousValue);
  EXPECT_FALSE(also->open.Value());  // same asset
  // The value is shared through the asset, but the subscriber list belongs to the reference, so a
  // holder that must react to a change made elsewhere can't rely on OnChange.
  EXPECT_EQ(otherCalls, 0);         // but its own subscribers
}

TEST_F(References, AMissingVariableEndsTheCallInsteadOfReadingNothing) {
  IntReference broken;
  // With the constant switched off and no Variable set, there is nothing to read or write, and
  // both reading and changing must throw.
  broken.UseConstant = false;
  EXPECT_THROW((void)broken.Value(), std::logic_error);
  EXPECT_THROW(broken.Inc(), std::logic_error);
  BoolReference flag;
  flag.UseConstant = false;
  EXPECT_THROW(flag.SetValue(true), std::logic_error);
}

}  // namespace
}  // namespace game
