// Marks a container of the colony: the body one group of cells moves as.
#pragma once

#include "engine/data/reflection.h"
#include "engine/physics2d/rigid_body.h"
#include "engine/scene/component.h"

namespace game {

/// Plain data for tools and the designer; no game rule reads it.
class MushroomSubGroup : public engine::Component {
 public:
  int index = 0;
  engine::Handle<engine::RigidBody> rBody;

  [[nodiscard]] std::string_view TypeName() const override { return "MushroomSubGroup"; }
  static void Describe(engine::TypeBuilder<MushroomSubGroup>& t) {
    t.Field("index", &MushroomSubGroup::index);
    t.Field("rBody", &MushroomSubGroup::rBody);
  }
};

}  // namespace game
