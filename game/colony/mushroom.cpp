// The colony's lifecycle, its pools, adding and removing cells, and growth on the occupancy grid.
#include "game/colony/mushroom.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics2d/rigid_body.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/colony/dead_cell.h"
#include "game/colony/grid_generation.h"
#include "game/colony/mushroom_cell.h"

namespace game {
namespace {

// Growth looks at no more than this many cells per attempt.
constexpr int kMaxGrowthDraws = 20;
// The dead-cell pool starts with this many and grows on demand.
constexpr int kDeadCellPoolStart = 20;

}  // namespace

Mushroom::Mushroom() { growSpeedMultiplier.ConstantValue = 1; }
Mushroom::~Mushroom() = default;

GridGeneration* Mushroom::grid() const { return grid_.Get(); }

engine::SceneObject* Mushroom::Container(int index) const {
  if (index < 0 || index >= static_cast<int>(_subGroupContainers.size())) return nullptr;
  return _subGroupContainers[static_cast<size_t>(index)].Get();
}

void Mushroom::OnCreated() {
  // Nothing shows or moves before the level starts the simulation.
  for (const auto& container : _subGroupContainers)
    if (container) container->SetActive(false);
  ApplyDrag();
}

void Mushroom::OnFirstRun() {
  if (autoInit) StartRoutine(AutoStart());
}

engine::Routine Mushroom::AutoStart() {
  co_await engine::WaitSeconds(1);
  Init();
  BeginSimulation();
}

void Mushroom::ApplyDrag() {
  const float drag = bodyDrag.Value();
  for (const auto& container : _subGroupContainers)
    if (container)
      if (auto* body = container->GetComponent<engine::RigidBody>()) body->SetLinearDrag(drag);
}

void Mushroom::Init() {
  const std::string where = "Mushroom.Init on '" + Owner().Path() + "': ";
  grid_ = GetWorld().FindObjectOfType<GridGeneration>();
  if (!grid_) throw std::logic_error(where + "the scene has no active GridGeneration");
  if (!grid_->HasGrid()) throw std::logic_error(where + "the GridGeneration has not measured the level (call its Init first)");
  if (!Container(0)) throw std::logic_error(where + "_subGroupContainers[0] is not set");
  if (!_baseCell) throw std::logic_error(where + "_baseCell is not set");
  if (!_deadCell) throw std::logic_error(where + "_deadCell is not set");

  const size_t cellCapacity = static_cast<size_t>(std::max(maxCellCount, 0));
  activeCells_.clear();
  activeCells_.reserve(cellCapacity);
  subGroups_.clear();
  groupsScratch_.clear();
  spareGroups_.clear();
  // Eight groups at most per check, each able to hold the whole colony: checks then allocate nothing.
  spareGroups_.reserve(2 * kMaxGroups + 1);
  subGroups_.reserve(kMaxGroups + 1);
  groupsScratch_.reserve(kMaxGroups + 1);
  for (int i = 0; i < 2 * kMaxGroups; ++i) spareGroups_.emplace_back().reserve(cellCapacity);
  subGroups_.emplace_back().reserve(cellCapacity);
  _lastCellsGridPos.clear();
  _lastCellsGridPos.reserve(cellCapacity + 8);
  candidates_.reserve(8);

  cellPool_ = std::make_unique<ObjectPool>(*_baseCell, Container(0), maxCellCount, /*canGrow=*/false);
  deadCellPool_ = std::make_unique<ObjectPool>(*_deadCell, _deadCellContainer.Get(), kDeadCellPoolStart, /*canGrow=*/true);

  transform().SetPosition(grid_->WorldPointFromCell(grid_->CellFromWorldPoint(transform().Position())));

  // Not marked on the grid here: the first growth refresh marks it.
  if (MushroomCell* first = AddCell())
    first->transform().SetLocalPosition({0, 0, 0});
  else
    engine::Log::Error("cant init first cell");
  OnInit.Invoke();
}

void Mushroom::BeginSimulation() {
  for (const auto& container : _subGroupContainers)
    if (container) container->SetActive(true);
  isInit_ = true;
}

void Mushroom::StopSimulation() { isInit_ = false; }

MushroomCell* Mushroom::AddCell() {
  if (!cellPool_) return nullptr;
  auto* cell = dynamic_cast<MushroomCell*>(cellPool_->GetPooledObject());
  if (!cell) return nullptr;
  // A free cell parked in a hidden split-off container is not taken.
  if (cell->Owner().Parent() != Container(0)) return nullptr;
  cell->Owner().SetActive(true);
  cell->ShowVisuals();  // hidden if it last left as a dead cell
  cell->SetGroup(0);
  if (subGroups_.empty()) subGroups_.emplace_back().reserve(static_cast<size_t>(std::max(maxCellCount, 0)));
  subGroups_[0].push_back(cell);
  activeCells_.push_back(cell);
  cell->inColony_ = true;
  OnAdd.Invoke(cell);
  return cell;
}

bool Mushroom::RemoveCell(MushroomCell* cell) {
  if (!cell || !cell->inColony_) return false;  // a cell leaves once; a second removal would repeat OnRemove
  const size_t minimum = static_cast<size_t>(std::max(minCellCount, 0));
  if (cell->groupIndex() == 0 && (subGroups_.empty() || subGroups_[0].size() <= minimum)) return false;
  if (activeCells_.size() <= minimum) return false;
  const auto it = std::find(activeCells_.begin(), activeCells_.end(), cell);
  if (it == activeCells_.end()) return false;  // a cell of another colony
  cell->DestroyPoolObject(0);
  activeCells_.erase(it);
  cell->inColony_ = false;
  cell->Owner().SetParent(Container(0), /*keepWorldPose=*/true);
  OnRemove.Invoke(cell);
  return true;
}

float Mushroom::GrowSpeed() const {
  // A link the designer left empty counts as no multiplier at all.
  if (!growSpeedMultiplier.UseConstant && !growSpeedMultiplier.Variable) return static_cast<float>(growSpeed);
  return static_cast<float>(growSpeed) * growSpeedMultiplier.Value();
}

void Mushroom::OnPhysicsStep() {
  if (!isInit_) return;
  RunFlaggedSplitCheck();
  if (permanentGrow && static_cast<int>(activeCells_.size()) < maxCellCount)
    Grow(GetWorld().GetClock().fixedDeltaTime());
}

void Mushroom::Grow(float dt) {
  const float speed = GrowSpeed();
  growPerFrame = speed * dt;
  const int attempts = GrowthAttempts(speed, dt, growTimer);
  for (int i = 0; i < attempts; ++i) TryGrowOnCell();
}

int Mushroom::GrowthAttempts(float growSpeed_, float stepDuration, float& growTimer_) {
  const float perStep = growSpeed_ * stepDuration;
  if (perStep > 1) return engine::RoundToInt(perStep);  // the timer is left alone
  if (growSpeed_ <= 0) return 0;                        // a zero (or negative) speed never grows
  growTimer_ += stepDuration;
  if (growTimer_ > 1 / growSpeed_) {
    growTimer_ = 0;
    return 1;
  }
  return 0;
}

void Mushroom::TryGrowOnCell() {
  const int count = static_cast<int>(activeCells_.size());
  const int n = std::min(kMaxGrowthDraws, count);
  if (n == 0) return;
  // The draws of GetRandomNumbers(0, count, n, true) without building its pool: draw k picks the
  // k-th smallest index not drawn yet.
  std::array<int, kMaxGrowthDraws> sorted{};
  for (int e = 0; e < n; ++e) {
    int value = engine::Random::Range(0, count - e);
    int at = 0;
    while (at < e && sorted[static_cast<size_t>(at)] <= value) {
      ++value;
      ++at;
    }
    for (int m = e; m > at; --m) sorted[static_cast<size_t>(m)] = sorted[static_cast<size_t>(m - 1)];
    sorted[static_cast<size_t>(at)] = value;
    drawn_[static_cast<size_t>(e)] = value;
  }
  for (int e = 0; e < n; ++e) {
    MushroomCell* cell = activeCells_[static_cast<size_t>(drawn_[static_cast<size_t>(e)])];
    if (GrowOneStep(cell->transform().Position(), cell->groupIndex())) return;
  }
}

void Mushroom::RefreshOccupancy() {
  GridGeneration& g = *grid_;
  for (const engine::Vector2Int p : _lastCellsGridPos) g.SetCellValue(p, GridGeneration::kFree, false);
  _lastCellsGridPos.clear();
  for (MushroomCell* cell : activeCells_) {
    const engine::Vector2Int p = g.CellFromWorldPoint(cell->transform().Position());
    _lastCellsGridPos.push_back(p);
    g.SetCellValue(p, GridGeneration::kTaken, false);
  }
}

bool Mushroom::GrowOneStep(engine::Vector3 pos, int index) {
  if (index != 0) return false;  // only the main group grows
  GridGeneration* g = grid_.Get();
  if (!g) throw std::logic_error("Mushroom.GrowOneStep: the colony has no grid (Init has not run, or the grid is gone)");
  const engine::Vector2Int origin = g->CellFromWorldPoint(pos);
  // Candidates as the grid stood before this call; the refresh below may take some of them.
  g->CanGrow(origin, GridGeneration::NearCellsExtended(), candidates_);
  RefreshOccupancy();
  bool counted = false;
  for (const engine::Vector2Int candidate : candidates_) {
    if (g->GetCellValue(candidate) != GridGeneration::kFree) continue;
    counted = true;  // even when the pool has no cell left
    if (MushroomCell* cell = AddCell()) {
      cell->transform().SetPosition(g->WorldPointFromCell(candidate));
      _lastCellsGridPos.push_back(candidate);
      g->SetCellValue(candidate, GridGeneration::kTaken, false);
    }
  }
  return counted;
}

void Mushroom::Describe(engine::TypeBuilder<Mushroom>& t) {
  t.Field("autoInit", &Mushroom::autoInit);
  t.Field("maxCellCount", &Mushroom::maxCellCount);
  t.Field("minCellCount", &Mushroom::minCellCount);
  t.Field("_baseCell", &Mushroom::_baseCell);
  t.Field("_subGroupContainers", &Mushroom::_subGroupContainers);
  t.Field("bodyDrag", &Mushroom::bodyDrag);
  t.Field("permanentGrow", &Mushroom::permanentGrow);
  t.Field("growSpeed", &Mushroom::growSpeed);
  t.Field("growSpeedMultiplier", &Mushroom::growSpeedMultiplier);
  t.Field("minViableGroupCount", &Mushroom::minViableGroupCount);
  t.Field("cellGroupDetectionRadiusMultiplier", &Mushroom::cellGroupDetectionRadiusMultiplier);
  t.Field("canSplit", &Mushroom::canSplit);
  t.Field("splitDelay", &Mushroom::splitDelay);
  t.Field("_deadCell", &Mushroom::_deadCell);
  t.Field("_deadCellContainer", &Mushroom::_deadCellContainer);
  t.Operation("Init", &Mushroom::Init);
  t.Operation("BeginSimulation", &Mushroom::BeginSimulation);
  t.Operation("StopSimulation", &Mushroom::StopSimulation);
  t.Operation("ApplyDrag", &Mushroom::ApplyDrag);
  t.Operation("ForceCheckSplit", &Mushroom::ForceCheckSplit);
  t.Operation("HideOtherGroups", &Mushroom::HideOtherGroups);
}

}  // namespace game
