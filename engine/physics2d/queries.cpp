// Overlap and ray queries. Results come in the order the colliders were made (rays: nearest first),
// whatever order the library's tree visits them in, so runs repeat.
#include <algorithm>
#include <cmath>

#include "engine/physics2d/box2d_bridge.h"

namespace engine {
namespace {

// Any one category bit in the mask is enough, so an empty mask matches nothing. Only the caller's
// mask counts here; the layer collision matrix plays no part in queries.
bool Passes(const b2Fixture* f, LayerMask mask, QueryTriggers triggers) {
  if ((f->GetFilterData().categoryBits & mask) == 0) return false;
  return triggers == QueryTriggers::Include || !f->IsSensor();
}

// Visits the fixtures whose boxes overlap `box` and keeps those `accept` takes.
template <class Accept>
struct BoxQuery final : b2QueryCallback {
  explicit BoxQuery(const Accept& a) : accept(a) {}
  bool ReportFixture(b2Fixture* f) override {
    accept(f);
    // True keeps the tree walk going; false would end the query at the first fixture.
    return true;
  }
  const Accept& accept;
};

// Broad phase only: Box2D's tree holds enlarged boxes, so a reported fixture may lie outside
// `box`, and `accept` has to make the exact test. The walk finishes before this returns, so
// holding `accept` by reference is enough.
template <class Accept>
void QueryBox(const b2World& world, const b2AABB& box, const Accept& accept) {
  BoxQuery<Accept> query(accept);
  world.QueryAABB(&query, box);
}

RaycastHit HitOf(b2Fixture* f, Vector2 point, Vector2 normal, float distance) {
  Collider* c = ColliderOf(f);
  return {c, c->AttachedBody(), {point.x, point.y, c->transform().Position().z}, normal, distance};
}

}  // namespace

// Expects `found` already sorted, because it keeps the front and drops the rest. The scratch
// vector is emptied even when `results` has no room, so nothing leaks into the next query.
template <class Hit>
int PhysicsWorld::SortedResults(std::vector<Hit>& found, std::span<Hit> results) {
  const size_t n = std::min(found.size(), results.size());
  std::copy_n(found.begin(), n, results.begin());
  found.clear();
  return static_cast<int>(n);
}

void PhysicsWorld::AddOverlap(Collider* collider) { overlapScratch_.push_back({collider->serial_, collider}); }

int PhysicsWorld::FinishOverlaps(std::span<Collider*> results) {
  // Sorting comes before cutting: with serials 7, 2 and 5 and room for two, the caller gets 2 and
  // 5, whichever the tree visited first.
  std::sort(overlapScratch_.begin(), overlapScratch_.end(),
            [](const OverlapHit& x, const OverlapHit& y) { return x.serial < y.serial; });
  const size_t n = std::min(overlapScratch_.size(), results.size());
  for (size_t i = 0; i < n; ++i) results[i] = overlapScratch_[i].collider;
  // Overlap queries append without clearing first, so the list must be left empty here.
  overlapScratch_.clear();
  return static_cast<int>(n);
}

int PhysicsWorld::OverlapCircle(Vector2 centre, float radius, LayerMask mask, std::span<Collider*> results,
                                QueryTriggers triggers) {
  ApplyPending();
  b2CircleShape circle;
  circle.m_p = ToB2(centre);
  // A negative radius becomes zero, which queries the single point at the centre.
  circle.m_radius = std::max(radius, 0.0f);
  // The circle already holds its centre in world coordinates, so it takes the identity transform,
  // while each fixture is placed by its body's transform.
  b2Transform identity;
  identity.SetIdentity();
  b2AABB box;
  circle.ComputeAABB(&box, identity, 0);
  QueryBox(impl_->world, box, [&](b2Fixture* f) {
    if (Passes(f, mask, triggers) && b2TestOverlap(&circle, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform()))
      AddOverlap(ColliderOf(f));
  });
  return FinishOverlaps(results);
}

int PhysicsWorld::OverlapPoint(Vector2 point, LayerMask mask, std::span<Collider*> results, QueryTriggers triggers) {
  ApplyPending();
  const b2Vec2 p = ToB2(point);
  b2AABB box;
  // A box of no size still finds candidates, since the tree counts touching boxes as overlapping.
  box.lowerBound = p;
  box.upperBound = p;
  QueryBox(impl_->world, box, [&](b2Fixture* f) {
    if (Passes(f, mask, triggers) && f->TestPoint(p)) AddOverlap(ColliderOf(f));
  });
  return FinishOverlaps(results);
}

int PhysicsWorld::OverlapBox(Vector2 centre, Vector2 size, float angleDegrees, LayerMask mask,
                             std::span<Collider*> results, QueryTriggers triggers) {
  ApplyPending();
  // Written as a negation so that NaN is turned away along with zero and negative sizes.
  if (!(size.x > 0) || !(size.y > 0)) return 0;
  b2PolygonShape shape;
  // SetAsBox takes half extents and radians: a size of (4, 2) at 90 degrees becomes 2, 1 and a
  // quarter turn, baked into the vertices in world space.
  shape.SetAsBox(size.x * 0.5f, size.y * 0.5f, ToB2(centre), angleDegrees * kDeg2Rad);
  b2Transform identity;
  identity.SetIdentity();
  b2AABB box;
  shape.ComputeAABB(&box, identity, 0);
  QueryBox(impl_->world, box, [&](b2Fixture* f) {
    if (Passes(f, mask, triggers) && b2TestOverlap(&shape, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform()))
      AddOverlap(ColliderOf(f));
  });
  return FinishOverlaps(results);
}

int PhysicsWorld::RaycastAll(Vector2 origin, Vector2 direction, float distance, LayerMask mask,
                             std::span<RaycastHit> results, QueryTriggers triggers) {
  ApplyPending();
  const float length = direction.Length();
  if (length <= 0 || !(distance > 0)) return 0;
  // Dividing by the length makes the scale of `direction` irrelevant: (0, 2) with distance 10 is
  // scaled by 5 and ends 10 units up. The cap keeps the end point finite for an infinite distance.
  const Vector2 end = origin + direction * (std::min(distance, 1e6f) / length);
  struct Cast final : b2RayCastCallback {
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
      if (!Passes(f, mask, triggers)) return -1;  // ignore it and go on
      // The fraction runs along the whole ray, so 0.25 of a span of 10 is a distance of 2.5.
      hits->push_back(HitOf(f, FromB2(point), FromB2(normal), fraction * span));
      // Returning 1 leaves the ray at full length. Returning the fraction would clip it there and
      // lose the colliders behind this one.
      return 1;
    }
    LayerMask mask;
    QueryTriggers triggers;
    float span;
    std::vector<RaycastHit>* hits;
  } cast;
  cast.mask = mask;
  cast.triggers = triggers;
  // Measured from the rounded end point: far from the world's origin a tiny distance can vanish in
  // the addition, and Box2D asserts that a ray has length.
  cast.span = Vector2::Distance(origin, end);
  cast.hits = &hitScratch_;
  if (cast.span <= 0) return 0;
  impl_->world.RayCast(&cast, ToB2(origin), ToB2(end));
  for (RaycastHit& h : hitScratch_) h.distance = std::max(h.distance, 0.0f);
  std::sort(hitScratch_.begin(), hitScratch_.end(), [](const RaycastHit& x, const RaycastHit& y) {
    return x.distance != y.distance ? x.distance < y.distance : x.collider->serial_ < y.collider->serial_;
  });
  return SortedResults(hitScratch_, results);
}

bool PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask, RaycastHit& hit,
                           QueryTriggers triggers) {
  // A span of one receives the nearest hit, because RaycastAll sorts all of them before it cuts.
  // `hit` is left untouched on a miss.
  RaycastHit nearest;
  if (RaycastAll(origin, direction, distance, mask, std::span<RaycastHit>(&nearest, 1), triggers) == 0) return false;
  hit = nearest;
  return true;
}

bool PhysicsWorld::Raycast(const Ray& ray, float distance, LayerMask mask, RaycastHit& hit, QueryTriggers triggers) {
  ApplyPending();
  const float length = ray.direction.Length();
  if (length <= 0 || !(distance > 0)) return false;
  const Vector3 d = ray.direction / length;
  // `d` has unit length, so this bounds the slope itself and keeps the division by d.z below from
  // blowing up.
  if (std::fabs(d.z) < 1e-6f) return false;  // along the planes: it crosses none of them
  const Vector3 far = ray.origin + d * std::min(distance, 1e6f);
  // The ray's shadow on the XY plane: a crossing at any depth along the segment has its x and y
  // inside this box, so one query gathers the candidates of every plane.
  b2AABB box;
  box.lowerBound.Set(std::min(ray.origin.x, far.x), std::min(ray.origin.y, far.y));
  box.upperBound.Set(std::max(ray.origin.x, far.x), std::max(ray.origin.y, far.y));
  bool found = false;
  RaycastHit best;
  QueryBox(impl_->world, box, [&](b2Fixture* f) {
    if (!Passes(f, mask, triggers)) return;
    Collider* c = ColliderOf(f);
    const float z = c->transform().Position().z;  // read now: a body moved in depth keeps its shapes
    // With the ray starting at z = -10, d = (0, 0.6, 0.8) and a collider at z = 6, t is 16 / 0.8 =
    // 20 and the point tested has y 12 above the start. A negative t means the plane lies behind
    // the origin.
    const float t = (z - ray.origin.z) / d.z;
    if (t < 0 || t > distance) return;
    const Vector3 p = ray.origin + d * t;
    if (!f->TestPoint(b2Vec2(p.x, p.y))) return;
    // Fixtures arrive in tree order, so equal distances go to the lower serial to keep the answer
    // repeatable.
    if (found && (t > best.distance || (t == best.distance && c->serial_ > best.collider->serial_))) return;
    // The normal stays zero, since the ray passes through the shape's area and meets no edge.
    best = {c, c->AttachedBody(), {p.x, p.y, z}, {}, t};
    found = true;
  });
  if (found) hit = best;
  return found;
}

}  // namespace engine
