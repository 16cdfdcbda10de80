// The reference family: constant or shared asset, one rule for reading and writing.
#include "game/foundation/references.h"

#include <stdexcept>
#include <string>

namespace game {
namespace {

// Shared null check of the three reference classes. It returns the asset itself rather than a
// copy, so the same call serves reading and writing; `reference` names the class in the error
// message.
template <class V>
V& Target(V* variable, const char* reference) {
  if (!variable) throw std::logic_error(std::string(reference) + " uses a variable, but none is set");
  return *variable;
}

}  // namespace

// Only the chosen branch is evaluated, so a constant reference never needs a Variable.
float FloatReference::Value() const { return UseConstant ? ConstantValue : Target(Variable, "FloatReference").Value; }

// A constant write stays in this reference; a variable write is seen by every reference linked to
// the same asset.
void FloatReference::SetValue(float v) {
  if (UseConstant)
    ConstantValue = v;
  else
    Target(Variable, "FloatReference").Value = v;
}

void FloatReference::Describe(engine::TypeBuilder<FloatReference>& t) {
  t.Field("UseConstant", &FloatReference::UseConstant);
  t.Field("ConstantValue", &FloatReference::ConstantValue);
  t.Field("Variable", &FloatReference::Variable);
}

int IntReference::Value() const { return UseConstant ? ConstantValue : Target(Variable, "IntReference").Value; }

// Inc() and Dec() write through here too, so they follow the same choice of target.
void IntReference::SetValue(int v) {
  if (UseConstant)
    ConstantValue = v;
  else
    Target(Variable, "IntReference").Value = v;
}

void IntReference::Describe(engine::TypeBuilder<IntReference>& t) {
  t.Field("UseConstant", &IntReference::UseConstant);
  t.Field("ConstantValue", &IntReference::ConstantValue);
  t.Field("Variable", &IntReference::Variable);
  t.Field("optionIndex", &IntReference::optionIndex);
}

bool BoolReference::Value() const { return UseConstant ? ConstantValue : Target(Variable, "BoolReference").Value; }

void BoolReference::SetValue(bool v) {
  if (UseConstant)
    ConstantValue = v;
  else
    Target(Variable, "BoolReference").Value = v;
  // Comes between the write and the record: when false becomes true, subscribers read true from
  // Value() and still find false in previousValue. If the write throws, neither step runs.
  if (!OnChange.Empty()) OnChange.Invoke();
  previousValue = v;
}

void BoolReference::Describe(engine::TypeBuilder<BoolReference>& t) {
  t.Field("UseConstant", &BoolReference::UseConstant);
  t.Field("ConstantValue", &BoolReference::ConstantValue);
  t.Field("Variable", &BoolReference::Variable);
  t.Field("previousValue", &BoolReference::previousValue);
}

}  // namespace game
