// A scripted hazard for demos and tests: once the colony is big enough, removes the main-group cells
// in a band across it, raises the colony's split flag as a hazard would, and logs what came of it.
#pragma once

#include "engine/data/reflection.h"
#include "engine/scene/component.h"

namespace game {

class Mushroom;

/// The band is vertical, `bandWidth` wide, its centre `bandOffset` world units right of the main
/// group's mean position at the moment of the cut. One cut per component.
class ScriptedCut : public engine::Component {
 public:
  engine::Handle<Mushroom> colony;
  int cutAtCellCount = 150;  ///< cut when the colony holds at least this many cells
  float bandOffset = 0;
  float bandWidth = 0.5f;

  [[nodiscard]] bool HasCut() const { return cut_; }
  /// Cells removed by the cut.
  [[nodiscard]] int RemovedCount() const { return removed_; }

  [[nodiscard]] std::string_view TypeName() const override { return "ScriptedCut"; }
  static void Describe(engine::TypeBuilder<ScriptedCut>& t);

 protected:
  void OnPhysicsStep() override;

 private:
  void Cut(Mushroom& target);
  void ReportGroups(const Mushroom& target) const;

  bool cut_ = false;
  bool reported_ = false;
  int removed_ = 0;
  int stepsSinceCut_ = 0;
};

}  // namespace game
