// A cell's group and colour, its neighbour search, the two flood fills over neighbours (group
// detection and the power-up wave) and the merge when a split-off cell touches the main group.
#include "game/colony/mushroom_cell.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/data/instantiate.h"
#include "engine/physics2d/collider.h"
#include "engine/physics2d/physics_world.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "game/colony/mushroom.h"
#include "game/colony/mushroom_skin.h"

namespace game {
namespace {

// Radius of GetSurroundingCount, in cell radii.
constexpr float kSurroundingCountRadius = 1.5f;
// The power-up wave always looks three radii around a cell, whatever the colony's own setting.
constexpr float kPowerUpSpreadRadius = 3;

struct SpreadFrame {
  MushroomCell* cell;
  SurroundingCells around;
  int next;
};

/// The depth-first walk of a recursive spread (mark, then for each unmarked neighbour in order:
/// `descend(from, to)` and walk on from it before the next one) on an explicit stack. Main thread
/// only; the stack keeps its storage from walk to walk.
template <class Mark, class Descend>
void SpreadDepthFirst(MushroomCell& start, float radiusMultiplier, Mark mark, Descend descend) {
  if (mark(start)) return;
  mark(start) = true;
  static std::vector<SpreadFrame> stack;
  const size_t base = stack.size();
  stack.push_back({&start, start.GetSurroundingCells(radiusMultiplier), 0});
  while (stack.size() > base) {
    SpreadFrame& top = stack.back();
    MushroomCell* next = nullptr;
    while (top.next < top.around.count) {
      MushroomCell* candidate = top.around.cells[static_cast<size_t>(top.next++)];
      if (!mark(*candidate)) {
        next = candidate;
        break;
      }
    }
    if (!next) {
      stack.pop_back();
      continue;
    }
    descend(*top.cell, *next);
    mark(*next) = true;
    stack.push_back({next, next->GetSurroundingCells(radiusMultiplier), 0});
  }
}

}  // namespace

void MushroomCell::OnCreated() {
  // Read as soon as the cell is live, not at its first run: a cell grown during a physics step can
  // be searched for neighbours before that step ends.
  if (engine::CircleCollider* collider = mainCollider.Get())
    radius = collider->Radius();
  else
    engine::Log::Error("MushroomCell on '" + Owner().Path() + "': mainCollider is not set; it finds no neighbours");
}

void MushroomCell::OnFirstRun() {
  index = Owner().SiblingIndex();
  if (!skinLibrary) return;
  const MushroomSkin* skin = skinLibrary->GetCurrentSkin();
  if (!skin || !skin->CellRenderer) return;
  engine::SceneObject* under = rndContainer ? rndContainer.Get() : &Owner();
  additionnalRenderer = engine::Instantiate(*skin->CellRenderer, under);
}

void MushroomCell::SetGroup(int index_) {
  if (!powerUpRoutine.IsNull()) {
    StopRoutine(powerUpRoutine);
    powerUpRoutine = {};
  }
  groupIndex_ = index_;
  SetColor(index_ == 0 ? main : other);
}

void MushroomCell::SetColor(engine::Color c) {
  if (engine::SpriteRenderer* sprite = spriteRnd.Get()) sprite->GetMaterial().SetColor("_Color", c);
}

engine::Color MushroomCell::GetColor() const {
  const engine::SpriteRenderer* sprite = spriteRnd.Get();
  if (!sprite || !sprite->SharedMaterial()) return engine::Color::White();
  return sprite->SharedMaterial()->GetColor("_Color");
}

SurroundingCells MushroomCell::GetSurroundingCells(float radiusMutliplier) const {
  SurroundingCells found;
  const engine::CircleCollider* collider = mainCollider.Get();
  if (!collider) return found;
  engine::Collider* hits[SurroundingCells::kCapacity];
  const engine::Vector3 p = transform().Position();
  const int count = engine::PhysicsWorld::For(GetWorld())
                        .OverlapCircle({p.x, p.y}, radius * radiusMutliplier, engine::LayerBit(collider->Layer()), hits);
  for (int i = 0; i < count; ++i) {
    // The solid sphere sits on a child of the cell object.
    const engine::SceneObject* holder = hits[i]->Owner().Parent();
    MushroomCell* cell = holder ? holder->GetComponent<MushroomCell>() : nullptr;
    if (cell && cell != this) found.cells[static_cast<size_t>(found.count++)] = cell;
  }
  return found;
}

int MushroomCell::GetSurroundingCount() const {
  const engine::CircleCollider* collider = mainCollider.Get();
  if (!collider) return 0;
  engine::Collider* hits[SurroundingCells::kCapacity];
  const engine::Vector3 p = transform().Position();
  return engine::PhysicsWorld::For(GetWorld())
      .OverlapCircle({p.x, p.y}, radius * kSurroundingCountRadius, engine::LayerBit(collider->Layer()), hits);
}

void MushroomCell::StartSpread(std::vector<MushroomCell*>& group, float spreadRadiusMultiplier) {
  SpreadDepthFirst(
      *this, spreadRadiusMultiplier, [](MushroomCell& c) -> bool& { return c.hasSpreadBeenChecked; },
      [&group](MushroomCell&, MushroomCell& to) { group.push_back(&to); });
}

void MushroomCell::SpreadThroughNeighbours() {
  // A cell flashes once more for every neighbour it hands the wave to, so each hand-over restarts it.
  SpreadDepthFirst(
      *this, kPowerUpSpreadRadius, [](MushroomCell& c) -> bool& { return c.hasBeenPowerUpSpread; },
      [](MushroomCell& from, MushroomCell&) { from.RestartFlash(); });
}

void MushroomCell::OnTriggerEntered(engine::Collider& entering) {
  if (groupIndex_ == 0) return;
  const MushroomCell* touching = entering.Owner().GetComponent<MushroomCell>();
  if (!touching || touching->groupIndex() != 0) return;
  // cell, container, colony root
  const engine::SceneObject* container = touching->Owner().Parent();
  const engine::SceneObject* root = container ? container->Parent() : nullptr;
  if (Mushroom* colony = root ? root->GetComponent<Mushroom>() : nullptr) colony->Merge(0, groupIndex_);
}

void MushroomCell::Describe(engine::TypeBuilder<MushroomCell>& t) {
  t.Base<PooledObject>();
  t.Field("mainCollider", &MushroomCell::mainCollider);
  t.Field("rndContainer", &MushroomCell::rndContainer);
  t.Field("spriteRnd", &MushroomCell::spriteRnd);
  t.Field("main", &MushroomCell::main);
  t.Field("other", &MushroomCell::other);
  t.Field("playSplashOnDestroy", &MushroomCell::playSplashOnDestroy);
  t.Field("skinLibrary", &MushroomCell::skinLibrary);
  t.Field("powerupCurve", &MushroomCell::powerupCurve);
  t.Field("PowerUpColor", &MushroomCell::PowerUpColor);
  t.Operation("AnimDestroy", &MushroomCell::AnimDestroy);
  t.Operation("SpreadThroughNeighbours", &MushroomCell::SpreadThroughNeighbours);
  t.Operation("SetGroup", &MushroomCell::SetGroup);
}

}  // namespace game
