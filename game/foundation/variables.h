// Value assets: one shared number, flag, text or vector that every holder of the asset reads and writes.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/data/asset.h"
#include "engine/data/reflection.h"

namespace game {

// The value at load is the file's; changes at run time stay in memory.

class BoolVariable : public engine::Asset {
 public:
  bool Value = false;
  void Toggle() { Value = !Value; }
  static void Describe(engine::TypeBuilder<BoolVariable>& t) {
    t.Field("Value", &BoolVariable::Value);
    t.Operation("Toggle", &BoolVariable::Toggle);
  }
};

class IntVariable : public engine::Asset {
 public:
  int Value = 0;
  static void Describe(engine::TypeBuilder<IntVariable>& t) { t.Field("Value", &IntVariable::Value); }
};

class FloatVariable : public engine::Asset {
 public:
  float Value = 0;
  static void Describe(engine::TypeBuilder<FloatVariable>& t) { t.Field("Value", &FloatVariable::Value); }
};

class StringVariable : public engine::Asset {
 public:
  std::string Value;
  static void Describe(engine::TypeBuilder<StringVariable>& t) { t.Field("Value", &StringVariable::Value); }
};

class Vector3Variable : public engine::Asset {
 public:
  engine::Vector3 Value;
  static void Describe(engine::TypeBuilder<Vector3Variable>& t) { t.Field("Value", &Vector3Variable::Value); }
};

}  // namespace game
