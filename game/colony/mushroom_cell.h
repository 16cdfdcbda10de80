// One round cell of the colony: its group and colour, its neighbour search and flood fills, the
// dead-cell hand-overs and the power-up colour wave.
#pragma once

#include <array>
#include <vector>

#include "engine/core/curve.h"
#include "engine/core/easing.h"
#include "engine/core/math.h"
#include "engine/tween/tween_handle.h"
#include "game/colony/object_pool.h"

namespace engine {
class CircleCollider;
class Collider;
class SpriteRenderer;
}  // namespace engine

namespace game {

class DeadCell;
class Mushroom;
class MushroomCell;
class MushroomSkinLibrary;

/// The cells found by one neighbour search: at most eight, in the physics layer's stable order.
struct SurroundingCells {
  static constexpr int kCapacity = 8;
  std::array<MushroomCell*, kCapacity> cells{};
  int count = 0;
  [[nodiscard]] MushroomCell* const* begin() const { return cells.data(); }
  [[nodiscard]] MushroomCell* const* end() const { return cells.data() + count; }
  [[nodiscard]] int size() const { return count; }
};

/// Layout: the cell object carries this component and its trigger volume (cell-to-cell contact); a
/// child carries `mainCollider`, the solid sphere on the cells' layer, tagged "Player".
/// A cell lives under a container of its colony (cell, container, colony root).
class MushroomCell : public PooledObject {
 public:
  // Designer fields.
  int index = 0;  ///< sibling position when the cell first ran (debug text only)
  engine::Handle<engine::CircleCollider> mainCollider;
  engine::Handle<engine::SceneObject> rndContainer;  ///< the visuals, hidden when a dead cell takes over
  engine::Color main = engine::Color::White();
  engine::Color other = engine::Color::White();
  bool playSplashOnDestroy = true;
  MushroomSkinLibrary* skinLibrary = nullptr;
  engine::Curve powerupCurve;
  engine::Color PowerUpColor = engine::Color::White();

  // Run-time state shared with the colony and the level's objects.
  bool hasSpreadBeenChecked = false;
  bool hasBeenPowerUpSpread = false;
  bool IsInEndZone = false;

  [[nodiscard]] int groupIndex() const { return groupIndex_; }
  /// Stops the colour wave's flash, takes the group and its colour (main for 0, other otherwise).
  void SetGroup(int index);
  /// The "_Color" of spriteRnd's own material (white, and nothing written, without a sprite).
  void SetColor(engine::Color c);
  [[nodiscard]] engine::Color GetColor() const;
  [[nodiscard]] float Radius() const { return radius; }

  // Neighbours and flood fills (depth first, in the same order as a recursive walk, on an explicit
  // stack so a colony of thousands cannot overflow the call stack).
  /// Cells whose colliders on this cell's layer overlap the circle of radius · m at this cell, other
  /// than this one; at most eight colliders are looked at.
  [[nodiscard]] SurroundingCells GetSurroundingCells(float radiusMutliplier) const;
  /// Appends to `group` every unmarked cell reachable through neighbour searches, marking as it goes.
  void StartSpread(std::vector<MushroomCell*>& group, float spreadRadiusMultiplier);
  /// Colliders on the cells' layer within 1.5 radii, this cell's own included (at most 8).
  [[nodiscard]] int GetSurroundingCount() const;

  // Hand-overs to a dead cell from the colony's dead-cell pool, at this cell's world pose.
  /// Splash (if playSplashOnDestroy), shrink to nothing over 2 s, then back to the pool.
  void AnimDestroy();
  /// Hides this cell's visuals; the dead cell stays put for the caller to move.
  DeadCell* TurnToDeadCell();
  /// Two legs: to interpos, then to endpos. Returns the first leg.
  static engine::TweenHandle SuckDeadCell(DeadCell& deadCell, engine::Vector3 interpos, engine::Vector3 endpos,
                                          float interDuration, float endDuration, engine::Ease interEasing,
                                          engine::Ease endEasing);
  engine::TweenHandle GetSucked(engine::Vector3 interpos, engine::Vector3 endpos, float interDuration,
                                float endDuration, engine::Ease interEasing, engine::Ease endEasing);
  engine::TweenHandle GetSuckedFromTubeEntry(engine::Vector3 endpos, float endDuration, engine::Ease endEasing);
  /// The colony's dead-cell pool, found once among this cell's ancestors; throws std::logic_error
  /// when the cell is not under a colony.
  [[nodiscard]] ObjectPool& deadCellPool();

  /// The power-up colour wave through physical neighbours (three radii), all in this call.
  void SpreadThroughNeighbours();

  /// Set by the colony when the cell joins or leaves it.
  [[nodiscard]] bool IsInColony() const { return inColony_; }

  [[nodiscard]] std::string_view TypeName() const override { return "MushroomCell"; }
  static void Describe(engine::TypeBuilder<MushroomCell>& t);

  void OnTriggerEntered(engine::Collider& entering) override;

 protected:
  void OnCreated() override;
  void OnFirstRun() override;

 private:
  friend class Mushroom;

  DeadCell& TakeDeadCell();
  void HideVisuals();
  void ShowVisuals();
  void RestartFlash();
  engine::Routine PowerUpFlash();

  engine::Handle<engine::SpriteRenderer> spriteRnd;
  engine::Handle<engine::SceneObject> additionnalRenderer;
  float radius = 0;
  int groupIndex_ = 0;
  engine::RoutineHandle powerUpRoutine;
  engine::Handle<Mushroom> colony_;  // found once among the ancestors; its dead-cell pool is read through it
  bool inColony_ = false;
};

}  // namespace game
