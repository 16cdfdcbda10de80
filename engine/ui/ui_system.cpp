// The UI system: canvas order, the layout pass, raycasts, drawing, and the built-in sprites and fonts.
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/input/screen.h"
#include "engine/render/font.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_painter.h"
#include "engine/ui/ui_rect.h"

namespace engine {
namespace {

// Runs the UI's frame: root canvases are sorted, placed and laid out, then painted back to front,
// while pointer raycasts walk the same trees. Painting and raycasting both visit a parent before
// its children and pass the group state down, so the last graphic hit in a canvas is the one
// painted latest. UpdateLayout fills sorted_, which Render and Raycast iterate, so a raycast
// before the first layout pass finds nothing. Canvases and scroll views are held as raw pointers
// and must be removed before they are destroyed.
constexpr int kMaxDepth = 64;

// Where an object sits in the hierarchy, as (scene, sibling index from the root down): comparing two
// of them lexicographically gives hierarchy order.
int HierarchyPath(const World& world, const SceneObject& object, int (&out)[kMaxDepth + 1]) {
  // Collected from the object up, then reversed so the root comes first. An object with sibling
  // index 1 under a root with index 2, in scene 0, gives {0, 2, 1} and returns 3. The extra slot
  // in out holds the scene index.
  int reversed[kMaxDepth];
  int depth = 0;
  const SceneObject* o = &object;
  for (; o && depth < kMaxDepth; o = o->Parent()) reversed[depth++] = o->SiblingIndex();
  int sceneIndex = 0;
  const auto& scenes = world.Scenes();
  for (size_t i = 0; i < scenes.size(); ++i)
    if (scenes[i].get() == object.GetScene()) sceneIndex = int(i);
  out[0] = sceneIndex;
  for (int i = 0; i < depth; ++i) out[i + 1] = reversed[depth - 1 - i];
  return depth + 1;
}

// Tests in local space, so rotation and scale are respected. Unlike UiRect::ContainsScreenPoint it
// syncs nothing and relies on transforms already written by the layout pass.
bool LocalHit(const SceneObject& object, const UiRect& rect, Vector2 point) {
  const Vector3 local = object.transform().InverseTransformPoint({point.x, point.y, 0});
  const Rect r = rect.LocalRect();
  return local.x >= r.x && local.x <= r.xMax() && local.y >= r.y && local.y <= r.yMax();
}

// An object without a Canvas is not hidden. A disabled canvas, nested ones included, hides its
// whole subtree from painting and raycasts.
bool IsHiddenCanvas(const SceneObject& object) {
  const Canvas* canvas = object.GetComponent<Canvas>();
  return canvas && !canvas->Enabled();
}

void PaintTree(SceneObject& object, GroupState parent, PaintContext& context, UiPainter& painter) {
  if (!object.ActiveInHierarchy() || IsHiddenCanvas(object)) return;
  const GroupState state = ApplyGroups(object, parent);
  // Returns before the children, so a fully transparent group skips its whole subtree.
  if (state.alpha <= 0) return;
  // The context is shared by the whole walk and children overwrite alpha, so it must be set before
  // this object's graphics paint and not relied on after the recursion.
  context.alpha = state.alpha;
  for (const auto& c : object.Components())
    if (auto* graphic = dynamic_cast<Graphic*>(c.get()); graphic && graphic->Enabled()) graphic->Paint(context);
  const RectMask* mask = object.GetComponent<RectMask>();
  const bool clips = mask && mask->Enabled() && object.GetComponent<UiRect>();
  // Pushed after the object's own graphics, so the mask clips its children but not itself. The pop
  // must match on the same condition.
  if (clips) painter.PushClip(object.GetComponent<UiRect>()->ScreenRect());
  for (SceneObject* child : object.Children()) PaintTree(*child, state, context, painter);
  if (clips) painter.PopClip();
}

void RaycastTree(SceneObject& object, GroupState parent, Vector2 point, UiHit& hit) {
  if (!object.ActiveInHierarchy() || IsHiddenCanvas(object)) return;
  const GroupState state = ApplyGroups(object, parent);
  const UiRect* rect = object.GetComponent<UiRect>();
  // When raycasts are not blocked only this object's graphics are skipped; the walk still goes on
  // to the children. Alpha is not tested here, so a faded-out graphic can still be hit.
  if (state.blocksRaycasts && rect) {
    for (const auto& c : object.Components()) {
      auto* graphic = dynamic_cast<Graphic*>(c.get());
      if (graphic && graphic->Enabled() && graphic->raycastTarget && LocalHit(object, *rect, point)) {
        hit.graphic = graphic;  // later in drawing order wins
        hit.interactable = state.interactable;
      }
    }
  }
  const RectMask* mask = object.GetComponent<RectMask>();
  // A point outside the mask cannot reach the children, which matches the clip in PaintTree.
  if (mask && mask->Enabled() && rect && !LocalHit(object, *rect, point)) return;
  for (SceneObject* child : object.Children()) RaycastTree(*child, state, point, hit);
}

// Samples coverage at pixel centres, hence the + 0.5, and stores it clamped to 0..1 as the alpha
// of white pixels.
std::shared_ptr<Texture> MakeTexture(int w, int h, float (*coverage)(float x, float y, int w, int h, float param),
                                     float param) {
  auto texture = Texture::Create(w, h);
  std::vector<Color> pixels(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      pixels[size_t(y) * size_t(w) + size_t(x)] = Color(1, 1, 1, Clamp01(coverage(x + 0.5f, y + 0.5f, w, h, param)));
  texture->SetPixels(pixels);
  texture->Apply();
  return texture;
}

// Signed distance to a rounded box filling the texture; negative inside.
float RoundedDistance(float x, float y, int w, int h, float radius) {
  // The box edge runs through the centres of the outermost pixels. For a 64 pixel texture with
  // radius 24, hx is 31.5, so at x 63.5, y 32 qx is 31.5 - 7.5 = 24 and the distance is 24 - 24 =
  // 0.
  const float hx = w * 0.5f - 0.5f, hy = h * 0.5f - 0.5f;
  const float qx = std::fabs(x - w * 0.5f) - (hx - radius), qy = std::fabs(y - h * 0.5f) - (hy - radius);
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Gives a one pixel soft edge: full at distance -0.5, half at 0, none at 0.5.
float RoundedCoverage(float x, float y, int w, int h, float radius) { return 0.5f - RoundedDistance(x, y, w, h, radius); }

// A soft shadow: alpha fades over `param` pixels outside a rounded box inset by that much.
float ShadowCoverage(float x, float y, int w, int h, float spread) {
  // Adding spread moves the zero line inwards, so the fade starts at the texture's edge. With
  // spread 24, a point 12 pixels inside has d 12, t 0.5 and alpha 0.5 * 0.55 = 0.275.
  const float d = RoundedDistance(x, y, w, h, spread + 8) + spread;
  const float t = Clamp01(1 - d / spread);
  return t * t * (3 - 2 * t) * 0.55f;
}

float CircleCoverage(float x, float y, int w, int h, float) {
  const float r = w * 0.5f - 1;
  return r - std::hypot(x - w * 0.5f, y - h * 0.5f) + 0.5f;
}

float RingCoverage(float x, float y, int w, int h, float thickness) {
  // Keeps the ring's outer edge on the circle sprite's: at width 64 and thickness 6, r is 28 and
  // the band runs from 25 to 31.
  const float r = w * 0.5f - 1 - thickness * 0.5f;
  return thickness * 0.5f - std::fabs(std::hypot(x - w * 0.5f, y - h * 0.5f) - r) + 0.5f;
}

float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  const float vx = bx - ax, vy = by - ay;
  // Clamping t to the segment rounds the stroke's ends. The two end points must differ, because
  // the squared length is the divisor.
  const float t = Clamp01(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy));
  return std::hypot(px - (ax + vx * t), py - (ay + vy * t));
}

float CheckCoverage(float x, float y, int w, int, float thickness) {
  // The tick's points are laid out on a 64 unit grid and scaled to the texture, while thickness
  // stays in pixels.
  const float s = w / 64.0f;
  const float d = std::min(SegmentDistance(x, y, 14 * s, 33 * s, 27 * s, 19 * s),
                           SegmentDistance(x, y, 27 * s, 19 * s, 51 * s, 46 * s));
  return thickness * 0.5f - d + 0.5f;
}

}  // namespace

UiSystem::UiSystem(World& world) : world_(world) {}
UiSystem::~UiSystem() = default;

bool UiSystem::Attach(ShaderLibrary& shaders, std::string* error) {
  auto sprite = Material::Create(shaders, "sprite", error);
  if (!sprite) return false;
  auto text = Material::Create(shaders, "text", error);
  if (!text) return false;
  MakeBuiltinSprites();
  // Must follow MakeBuiltinSprites, which creates the "white" texture passed here. Setting
  // painter_ last means a failed first attach leaves IsAttached() false.
  painter_ = std::make_unique<UiPainter>(std::move(sprite), std::move(text), BuiltinSprite("white").texture);
  return true;
}

bool UiSystem::AttachTo(RenderSystem& render, std::string* error, int overlayOrder) {
  if (!render.Shaders()) {
    if (error) *error = "the render system has no shaders yet: attach it to the graphics context first";
    return false;
  }
  if (!Attach(*render.Shaders(), error)) return false;
  // Found again at each draw, so neither system has to outlive the other.
  World* world = &world_;
  // Registered only after Attach succeeds. The World pointer is captured, so the World itself must
  // still exist whenever the overlay runs.
  render.AddOverlay([world](Vector2Int screen) {
    if (UiSystem* ui = world->FindSystem<UiSystem>()) ui->Render(screen);
  }, overlayOrder);
  return true;
}

void UiSystem::MakeBuiltinSprites() {
  // Lets a repeated Attach rebuild the list instead of adding duplicate names.
  builtins_.clear();
  auto add = [&](std::string name, std::shared_ptr<Texture> texture, float border) {
    builtins_.push_back({std::move(name), UiSprite{{}, std::move(texture), {}, {border, border, border, border}, 1}});
  };
  add("white", MakeTexture(4, 4, [](float, float, int, int, float) { return 1.0f; }, 0), 0);
  // The border of 26 holds the whole 24 pixel corner and leaves 64 - 52 = 12 pixels in the middle
  // to stretch.
  add("rounded", MakeTexture(64, 64, RoundedCoverage, 24), 26);
  add("rounded_small", MakeTexture(32, 32, RoundedCoverage, 12), 13);
  add("shadow", MakeTexture(96, 96, ShadowCoverage, 24), 46);
  add("circle", MakeTexture(64, 64, CircleCoverage, 0), 0);
  add("ring", MakeTexture(64, 64, RingCoverage, 6), 0);
  add("check", MakeTexture(64, 64, CheckCoverage, 8), 0);
}

UiSprite UiSystem::BuiltinSprite(std::string_view name) const {
  for (const Builtin& b : builtins_)
    if (b.name == name) return b.sprite;
  // Before Attach the list is empty and an empty sprite is returned without logging; afterwards an
  // unknown name is an error.
  if (!builtins_.empty()) Log::Error("UI: no built-in sprite named '" + std::string(name) + "'");
  return {};
}

std::shared_ptr<Font> UiSystem::DefaultFont() {
  // The failed flag means loading is tried, and the error logged, just once. Later calls return
  // null straight away.
  if (!font_ && !fontFailed_) {
    std::string error;
    font_ = Font::Load(Font::kDefaultPath, &error);
    if (!font_) fontFailed_ = true, Log::Error("UI: labels cannot draw without a font: " + error);
  }
  return font_;
}

std::shared_ptr<Font> UiSystem::DefaultBoldFont() {
  if (!boldFont_ && !boldFailed_) {
    std::string error;
    boldFont_ = Font::Load(Font::kDefaultBoldPath, &error);
    if (!boldFont_) boldFailed_ = true, Log::Warning("UI: bold text uses the regular font: " + error);
  }
  // Null when the bold font failed to load; the switch to the regular font is left to the caller.
  return boldFont_;
}

Vector2Int UiSystem::ScreenSize() const {
  return screenSize_.x > 0 && screenSize_.y > 0 ? screenSize_ : Screen::Size();
}

void UiSystem::AddCanvas(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
  std::erase(canvases_, &canvas);
  // sorted_ keeps its own copy of the pointer until the next layout pass, so a raycast in between
  // would otherwise follow a dead canvas.
  std::erase(sorted_, &canvas);
}

void UiSystem::AddScrollView(ScrollView& view) {
  if (std::find(scrollViews_.begin(), scrollViews_.end(), &view) == scrollViews_.end()) scrollViews_.push_back(&view);
}

void UiSystem::RemoveScrollView(ScrollView& view) { std::erase(scrollViews_, &view); }

void UiSystem::SortCanvases() {
  sorted_.clear();
  // Nested canvases are left out because they are painted and hit as part of their root's tree.
  for (Canvas* c : canvases_)
    if (c->IsRootCanvas()) sorted_.push_back(c);
  auto before = [this](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    int pa[kMaxDepth + 1], pb[kMaxDepth + 1];
    const int na = HierarchyPath(world_, a->Owner(), pa), nb = HierarchyPath(world_, b->Owner(), pb);
    return std::lexicographical_compare(pa, pa + na, pb, pb + nb);
  };
  // Insertion sort: stable, and unlike std::stable_sort it needs no buffer (a screen has few canvases).
  for (size_t i = 1; i < sorted_.size(); ++i)
    for (size_t j = i; j > 0 && before(sorted_[j], sorted_[j - 1]); --j) std::swap(sorted_[j], sorted_[j - 1]);
}

void UiSystem::UpdateLayout() {
  SortCanvases();
  for (Canvas* canvas : sorted_) {
    // Placement comes before the subtree's layout, which measures against the canvas.
    canvas->PlaceOnScreen();
    LayoutSubtree(canvas->Owner());
  }
  // Runs after all subtrees are laid out, so the limits come from the new content sizes.
  for (ScrollView* view : scrollViews_) view->Clamp();
}

int UiSystem::Render(Vector2Int screenSize) {
  // Stored before the layout pass, because ScreenSize() prefers this value to the platform's.
  SetScreenSize(screenSize);
  UpdateLayout();
  if (!painter_) return 0;
  painter_->Begin(screenSize);
  for (Canvas* canvas : sorted_) {
    PaintContext context{*painter_, 1, canvas->ScaleFactor()};
    PaintTree(canvas->Owner(), GroupState{}, context, *painter_);
  }
  return painter_->End();
}

UiHit UiSystem::Raycast(Vector2 point) const {
  // Walks from the front canvas to the back and stops at the first with a hit. Each canvas starts
  // with a fresh UiHit, so no state leaks between them.
  for (auto it = sorted_.rbegin(); it != sorted_.rend(); ++it) {
    UiHit hit;
    RaycastTree((*it)->Owner(), GroupState{}, point, hit);
    if (hit) {
      hit.canvas = *it;
      return hit;
    }
  }
  return {};
}

}  // namespace engine
