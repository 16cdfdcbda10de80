// Falling apart after a cut: group detection, the split into containers or death, and the merge of a
// split-off group that touches the main group again.
#include <stdexcept>
#include <utility>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/colony/mushroom.h"
#include "game/colony/mushroom_cell.h"

namespace game {
namespace {

// Scaled physics time is summed in float steps; a delay of 0.5 s must end on the 25th 0.02 s step.
constexpr double kTimeTolerance = 1e-5;

}  // namespace

void Mushroom::RunFlaggedSplitCheck() {
  const double now = GetWorld().GetClock().fixedTime();
  // The delay is measured on the physics clock rather than by a routine, so a colony deactivated
  // during the delay does not stay blocked forever.
  if (splitReloading && now + kTimeTolerance >= splitReloadingUntil_) splitReloading = false;
  if (splitReloading || !Split || !canSplit) return;
  Split = false;
  CheckForSplit();
  splitReloading = true;
  splitReloadingUntil_ = now + splitDelay;
}

void Mushroom::ForceCheckSplit() {
  engine::Log::Info("WARNING, you force a splitting check");
  CheckForSplit();
}

std::vector<MushroomCell*>& Mushroom::AppendGroup(std::vector<std::vector<MushroomCell*>>& groups) {
  if (spareGroups_.empty()) return groups.emplace_back();
  groups.push_back(std::move(spareGroups_.back()));
  spareGroups_.pop_back();
  return groups.back();
}

void Mushroom::RecycleGroups(std::vector<std::vector<MushroomCell*>>& groups) {
  for (auto& group : groups) {
    group.clear();
    spareGroups_.push_back(std::move(group));
  }
  groups.clear();
}

void Mushroom::FindAllNeighbours() {
  for (MushroomCell* cell : activeCells_) cell->hasSpreadBeenChecked = false;
  RecycleGroups(groupsScratch_);

  const size_t total = activeCells_.size();
  size_t placed = 0;
  size_t remaining = 0;  // every active cell before this one is in a group already
  for (int j = 0; j < kMaxGroups && placed < total; ++j) {
    MushroomCell* seed = nullptr;
    if (j == 0 && !subGroups_.empty()) {
      // The main group keeps its identity from check to check. A cell that has left the colony since
      // (a hazard took it) cannot stand for it: it would come back as a group of one and die twice.
      for (MushroomCell* cell : subGroups_[0])
        if (cell->IsInColony()) {
          seed = cell;
          break;
        }
    }
    if (!seed) {
      while (remaining < total && activeCells_[remaining]->hasSpreadBeenChecked) ++remaining;
      if (remaining == total) break;
      seed = activeCells_[remaining];
    }
    std::vector<MushroomCell*>& group = AppendGroup(groupsScratch_);
    group.push_back(seed);
    seed->StartSpread(group, cellGroupDetectionRadiusMultiplier);
    placed += group.size();
  }
  std::swap(subGroups_, groupsScratch_);
}

void Mushroom::CheckForSplit() {
  FindAllNeighbours();
  const size_t n = subGroups_.size();
  if (n <= 1) return;

  // Largest first, by exchanges; pieces of equal size keep their order.
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j)
      if (subGroups_[i].size() < subGroups_[j].size()) std::swap(subGroups_[i], subGroups_[j]);

  for (size_t k = 1; k < n; ++k) {
    const size_t size = subGroups_[k].size();
    engine::SceneObject* container = Container(static_cast<int>(k));
    const bool dies = static_cast<long long>(size) < minViableGroupCount || !container;
    for (MushroomCell* cell : subGroups_[k]) {
      if (dies) {
        cell->AnimDestroy();
        RemoveCell(cell);  // refused at the colony's minimum: the cell then lives on where it is
      } else {
        cell->SetGroup(static_cast<int>(k));
        cell->Owner().SetParent(container, /*keepWorldPose=*/true);
      }
    }
  }
}

void Mushroom::Merge(int groupA, int groupB) {
  if (groupB < 0 || groupB >= static_cast<int>(subGroups_.size())) return;
  engine::SceneObject* container = Container(groupA);
  if (!container) return;
  for (MushroomCell* cell : subGroups_[static_cast<size_t>(groupB)]) {
    if (!cell->IsInColony()) continue;  // back in the pool: it stays parked under container 0
    cell->SetGroup(groupA);
    cell->Owner().SetParent(container, /*keepWorldPose=*/true);
  }
}

void Mushroom::HideOtherGroups() {
  for (size_t i = 1; i < _subGroupContainers.size(); ++i)
    if (engine::SceneObject* container = _subGroupContainers[i].Get()) container->SetActive(false);
}

std::string Mushroom::GroupsToString(const std::vector<std::vector<MushroomCell*>>& groups) {
  std::string text;
  for (size_t i = 0; i < groups.size(); ++i) {
    text += "group" + engine::FormatNumber(static_cast<int>(i), "00") + "(";
    for (const MushroomCell* cell : groups[i]) text += std::to_string(cell->index) + ",";
    text += ")\n";
  }
  return text;
}

}  // namespace game
