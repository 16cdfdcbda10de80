// Weighted values: a value and the weight with which a random pick chooses it.
#pragma once

#include <vector>

#include "engine/data/reflection.h"

namespace game {

template <class T>
struct WeightedValue {
  T Value{};
  float weight = 0;

  /// The weights in list order.
  static std::vector<float> GetWeights(const std::vector<WeightedValue<T>>& list) {
    std::vector<float> weights;
    weights.reserve(list.size());
    for (const WeightedValue<T>& w : list) weights.push_back(w.weight);
    return weights;
  }

  static void Describe(engine::TypeBuilder<WeightedValue<T>>& t) {
    t.Field("Value", &WeightedValue<T>::Value);
    t.Field("weight", &WeightedValue<T>::weight);
  }
};

}  // namespace game
