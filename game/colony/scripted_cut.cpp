// The scripted cut and its report in the log.
#include "game/colony/scripted_cut.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "game/colony/mushroom.h"
#include "game/colony/mushroom_cell.h"

namespace game {

void ScriptedCut::OnPhysicsStep() {
  Mushroom* target = colony.Get();
  if (!target || !target->isInit()) return;
  if (!cut_) {
    if (static_cast<int>(target->activeCells().size()) >= cutAtCellCount) Cut(*target);
    return;
  }
  // The colony's own step runs its check before ours in the step after the cut (components step in
  // the order they were enabled, and the colony comes first in the scene), so report one step later.
  if (!reported_ && ++stepsSinceCut_ >= 2) {
    reported_ = true;
    ReportGroups(*target);
  }
}

void ScriptedCut::Cut(Mushroom& target) {
  cut_ = true;
  const std::vector<MushroomCell*>& cells = target.activeCells();
  engine::Vector3 centre{};
  int mainCount = 0;
  for (const MushroomCell* cell : cells)
    if (cell->groupIndex() == 0) {
      centre += cell->transform().Position();
      ++mainCount;
    }
  if (mainCount == 0) return;
  const float bandX = centre.x / static_cast<float>(mainCount) + bandOffset;

  // Removal changes activeCells, so pick first, then remove, as a hazard's trigger would one by one.
  std::vector<MushroomCell*> inBand;
  for (MushroomCell* cell : cells)
    if (cell->groupIndex() == 0 && std::fabs(cell->transform().Position().x - bandX) <= bandWidth / 2) inBand.push_back(cell);
  for (MushroomCell* cell : inBand)
    if (target.RemoveCell(cell)) ++removed_;
  target.Split = true;
  engine::Log::Info("ScriptedCut: removed " + std::to_string(removed_) + " of " + std::to_string(removed_ + static_cast<int>(cells.size())) +
                    " cells in a band " + std::to_string(bandWidth) + " wide at x = " + std::to_string(bandX));
}

void ScriptedCut::ReportGroups(const Mushroom& target) const {
  std::string sizes;
  for (const auto& group : target._subGroups()) sizes += (sizes.empty() ? "" : ", ") + std::to_string(group.size());
  engine::Log::Info("ScriptedCut: after the split the colony has " + std::to_string(target.activeCells().size()) +
                    " living cells in " + std::to_string(target._subGroups().size()) + " groups of " + sizes + " cells");
}

void ScriptedCut::Describe(engine::TypeBuilder<ScriptedCut>& t) {
  t.Field("colony", &ScriptedCut::colony);
  t.Field("cutAtCellCount", &ScriptedCut::cutAtCellCount);
  t.Field("bandOffset", &ScriptedCut::bandOffset);
  t.Field("bandWidth", &ScriptedCut::bandWidth);
}

}  // namespace game
