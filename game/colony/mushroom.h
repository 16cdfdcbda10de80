// The colony: its cell pools, growth on the occupancy grid, removal of cells, and the split check
// that falls it apart into groups after a cut (and merges a group back on contact).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/multicast.h"
#include "engine/data/reflection.h"
#include "engine/scene/component.h"
#include "game/colony/object_pool.h"
#include "game/foundation/references.h"

namespace game {

class DeadCell;
class GridGeneration;
class MushroomCell;

/// Layout (the colony template): the root carries Mushroom; its first child is container 0 (the main
/// group's body); `_subGroupContainers` lists the containers, each a rigid body with its cells as
/// colliders; `_deadCellContainer` holds the dead cells.
///
/// Lifecycle:
///  - created: containers inactive, drag applied, not running;
///  - Init(): pools filled (cells inactive under container 0), one cell at container 0's origin;
///  - BeginSimulation(): containers active; every physics step runs a flagged split check, then growth;
///  - StopSimulation(): no more checks or growth, the cells keep their physics.
/// Cells are never created or destroyed during play; they come from and go back to the cell pool.
class Mushroom : public engine::Component {
 public:
  using CallBack = engine::Multicast<MushroomCell*>;

  Mushroom();
  ~Mushroom() override;

  // Designer fields.
  bool autoInit = false;
  int maxCellCount = 0;
  int minCellCount = 0;
  engine::Handle<MushroomCell> _baseCell;
  std::vector<engine::Handle<engine::SceneObject>> _subGroupContainers;
  FloatReference bodyDrag;
  bool permanentGrow = false;
  int growSpeed = 2;
  FloatReference growSpeedMultiplier;  ///< a constant 1 until the designer links the shared value
  int minViableGroupCount = 50;
  float cellGroupDetectionRadiusMultiplier = 3;
  bool canSplit = false;
  float splitDelay = 0;
  engine::Handle<DeadCell> _deadCell;
  engine::Handle<engine::SceneObject> _deadCellContainer;

  // Run-time state.
  bool Split = false;          ///< a cut may have happened; the next allowed check consumes it
  bool isBeingSucked = false;  ///< the end tube is taking the colony
  CallBack OnAdd;              ///< after a cell joined
  CallBack OnRemove;           ///< after a cell left
  engine::Multicast<> OnInit;  ///< at the end of Init

  [[nodiscard]] bool isInit() const { return isInit_; }
  /// The living cells, in the order they were added.
  [[nodiscard]] const std::vector<MushroomCell*>& activeCells() const { return activeCells_; }
  /// One list per group, list 0 the main group. Between checks only AddCell changes it (appending to
  /// list 0); a removed cell stays listed until the next check.
  [[nodiscard]] const std::vector<std::vector<MushroomCell*>>& _subGroups() const { return subGroups_; }
  /// Null before Init.
  [[nodiscard]] ObjectPool* deadCellPool() const { return deadCellPool_.get(); }
  [[nodiscard]] ObjectPool* cellPool() const { return cellPool_.get(); }
  [[nodiscard]] GridGeneration* grid() const;
  [[nodiscard]] bool IsSplitReloading() const { return splitReloading; }

  void Init();
  void BeginSimulation();
  void StopSimulation();
  void ApplyDrag();

  /// A pooled cell under container 0, activated, in group 0; null when the pool is dry or its next free
  /// cell sits in another container. The caller places it.
  MushroomCell* AddCell();
  /// False, changing nothing, when the colony is at its minimum or the cell is not one of its living
  /// cells; otherwise the cell goes back to the pool (under container 0) and OnRemove hears it.
  bool RemoveCell(MushroomCell* cell);

  void TryGrowOnCell();
  bool GrowOneStep(engine::Vector3 pos, int index);

  /// Runs the split check now, whatever canSplit, Split and the delay say; starts no delay.
  void ForceCheckSplit();
  /// Every cell listed in group B takes group A and moves under container A (keeping its place).
  void Merge(int groupA, int groupB);
  /// Deactivates every container but container 0.
  void HideOtherGroups();

  /// Growth attempts in one physics step of `stepDuration` at `growSpeed` attempts per second: the
  /// rounded count when that makes more than one a step, else one each time `growTimer` (carried
  /// from step to step) passes 1 / growSpeed.
  [[nodiscard]] static int GrowthAttempts(float growSpeed, float stepDuration, float& growTimer);

  /// "group00(3,7,)" and so on, one line per group, cells by their index.
  [[nodiscard]] static std::string GroupsToString(const std::vector<std::vector<MushroomCell*>>& groups);

  [[nodiscard]] std::string_view TypeName() const override { return "Mushroom"; }
  static void Describe(engine::TypeBuilder<Mushroom>& t);

 protected:
  void OnCreated() override;
  void OnFirstRun() override;
  void OnPhysicsStep() override;

 private:
  [[nodiscard]] float GrowSpeed() const;
  [[nodiscard]] engine::SceneObject* Container(int index) const;
  engine::Routine AutoStart();
  void Grow(float dt);
  void RunFlaggedSplitCheck();
  void CheckForSplit();
  void FindAllNeighbours();
  void RefreshOccupancy();
  std::vector<MushroomCell*>& AppendGroup(std::vector<std::vector<MushroomCell*>>& groups);
  void RecycleGroups(std::vector<std::vector<MushroomCell*>>& groups);

  static constexpr int kMaxGroups = 8;  // a check forms at most this many groups

  bool isInit_ = false;
  bool splitReloading = false;
  double splitReloadingUntil_ = 0;
  float growTimer = 0;
  float growPerFrame = 0;
  engine::Handle<GridGeneration> grid_;
  std::unique_ptr<ObjectPool> cellPool_;
  std::unique_ptr<ObjectPool> deadCellPool_;
  std::vector<MushroomCell*> activeCells_;
  std::vector<std::vector<MushroomCell*>> subGroups_;
  std::vector<engine::Vector2Int> _lastCellsGridPos;

  // Reused storage, so growth and split checks allocate nothing once the colony has its size.
  std::vector<engine::Vector2Int> candidates_;
  std::array<int, 20> drawn_{};
  std::vector<std::vector<MushroomCell*>> groupsScratch_;  // the next check's groups, swapped in
  std::vector<std::vector<MushroomCell*>> spareGroups_;    // emptied group lists, kept for their storage
};

}  // namespace game
