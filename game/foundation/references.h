// References: a fixed value or a link to a value asset, chosen by the designer, read and written alike.
#pragma once

#include <functional>

#include "engine/data/event_list.h"
#include "engine/data/reflection.h"
#include "game/foundation/variables.h"

namespace game {

/// Value reads ConstantValue while UseConstant, else Variable->Value; SetValue writes where Value reads.
/// With UseConstant off and no Variable, Value and SetValue throw std::logic_error, which ends the
/// calling callback (the World logs it) instead of reading through a null asset.
class FloatReference {
 public:
  bool UseConstant = true;
  float ConstantValue = 0;
  FloatVariable* Variable = nullptr;

  [[nodiscard]] float Value() const;
  void SetValue(float v);

  static void Describe(engine::TypeBuilder<FloatReference>& t);
};

class IntReference {
 public:
  bool UseConstant = true;
  int ConstantValue = 0;
  IntVariable* Variable = nullptr;
  int optionIndex = 0;  // kept for the designer's tools; nothing reads it at run time

  [[nodiscard]] int Value() const;
  void SetValue(int v);
  void Inc() { SetValue(Value() + 1); }
  void Dec() { SetValue(Value() - 1); }

  static void Describe(engine::TypeBuilder<IntReference>& t);
};

/// SetValue writes, then calls every OnChange subscriber (changed or not), then records previousValue.
/// OnChange belongs to this reference: another reference to the same asset has its own subscribers.
class BoolReference {
 public:
  using VariableChange = std::function<void()>;

  bool UseConstant = true;
  bool ConstantValue = false;
  BoolVariable* Variable = nullptr;
  bool previousValue = false;
  engine::EventList OnChange;  // code subscribers only (AddHandler / RemoveHandler)

  [[nodiscard]] bool Value() const;
  void SetValue(bool v);

  static void Describe(engine::TypeBuilder<BoolReference>& t);
};

}  // namespace game
