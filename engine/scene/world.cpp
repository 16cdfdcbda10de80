// The frame loop, the component lifecycle, destruction at the end of the frame and scene loads.
#include "engine/scene/world.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {
// Drives components through their lifecycle and frames. The World owns its objects in one flat
// list, while scenes and parents refer to them by plain pointer. Activation puts a component in
// the live list, which the frame passes walk, and in a queue for its first run; deactivation
// leaves a null slot, so indices held elsewhere stay valid. During play, Destroy and scene loads
// only queue work, which RunFrame carries out near its end. A Hold keeps a scene under
// construction silent until the old scenes are gone.
World* currentWorld = nullptr;
constexpr int kMaxPhysicsStepsPerFrame = 16;
constexpr double kStepSlack = 1e-7;  // frame times summed in floats land a hair under a whole step
}  // namespace

World::World(Clock& clock) : clock_(clock), routines_(clock) {
  scenes_.push_back(std::make_unique<Scene>("Untitled", -1));
  active_ = scenes_.back().get();
  // The persistent scene stays last in the list: new scenes are inserted just before it, and the
  // code that looks them up at end() - 2 depends on that.
  scenes_.push_back(std::make_unique<Scene>("KeptAcrossLoads", -1));
  persistent_ = scenes_.back().get();
  previous_ = currentWorld;
  currentWorld = this;
}

World::~World() {
  // With play off, a Destroy call made by a callback during teardown acts at once; queued, it
  // would wait for a flush that no longer comes.
  playing_ = false;
  routines_.StopAll();
  for (auto& scene : scenes_)
    while (!scene->roots_.empty()) DestroyNow(*scene->roots_.back());
  while (!systems_.empty()) systems_.pop_back();
  if (currentWorld == this) currentWorld = previous_;
}

World* World::Current() { return currentWorld; }

// An exception derived from std::exception is logged and swallowed, so one failing callback does
// not stop the pass for the other components. Anything else thrown passes through.
template <class Fn>
void World::CallSafely(Component& c, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Exception(std::string(c.TypeName()) + " on '" + c.Owner().Path() + "': " + e.what());
  }
}

// --- Objects ----------------------------------------------------------------------------------------

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
  SceneObject* o = CreateObjectIn(parent ? *parent->GetScene() : *active_, std::move(name));
  if (parent) o->SetParent(parent, false);
  return o;
}

SceneObject* World::CreateObjectIn(Scene& scene, std::string name) {
  auto owned = std::unique_ptr<SceneObject>(new SceneObject(*this, &scene, std::move(name)));
  SceneObject* o = owned.get();
  // The object remembers its place in objects_, so RemoveObject can take it out without a search.
  o->slabIndex_ = static_cast<int>(objects_.size());
  objects_.push_back(std::move(owned));
  scene.roots_.push_back(o);
  ObjectAdded(*o);
  o->activeInHierarchy_ = true;  // a new root is active; nothing is attached yet to hear of it
  return o;
}

void World::ObjectAdded(SceneObject& o) {
  // Only the innermost Hold collects the object; with none on the stack it is free to run at once.
  if (holdStack_.empty()) return;
  o.held_ = true;
  holdStack_.back()->objects_.push_back(&o);
}

void World::Destroy(SceneObject* object) {
  if (!object) return;
  if (!playing_) {
    DestroyImmediate(object);
    return;
  }
  // The flag makes a second Destroy in the same frame a no-op, so the object is queued once.
  if (object->destroyQueued_) return;
  object->destroyQueued_ = true;
  destroyQueue_.push_back(object);
}

void World::Destroy(Component* component) {
  if (!component) return;
  if (!playing_) {
    ComponentDeactivated(*component, true);
    if (component->created_) CallSafely(*component, [&] { component->OnDestroyed(); });
    auto& list = component->owner_->components_;
    std::erase_if(list, [&](const auto& c) { return c.get() == component; });
    return;
  }
  if (component->destroyQueued_) return;
  component->destroyQueued_ = true;
  componentDestroyQueue_.push_back(component);
}

void World::DestroyImmediate(SceneObject* object) {
  if (object) DestroyNow(*object);
}

void World::KeepAcrossLoads(SceneObject* object) {
  if (!object) return;
  if (object->parent_) {
    Log::Warning("KeepAcrossLoads works on root objects only; '" + object->Path() + "' has a parent");
    return;
  }
  // Must run while scene_ still names the old scene, because that is whose root list the object is
  // taken from.
  DetachFromParentOrScene(*object);
  persistent_->roots_.push_back(object);
  object->SetSceneRecursive(persistent_);
}

void World::DetachFromParentOrScene(SceneObject& object) {
  auto& list = object.parent_ ? object.parent_->children_ : object.scene_->roots_;
  auto it = std::find(list.begin(), list.end(), &object);
  if (it != list.end()) list.erase(it);
  object.parent_ = nullptr;
}

// Disabled callbacks first for the whole subtree, then destroyed callbacks, then the memory.
void World::DestroyNow(SceneObject& object) {
  // The list grows while it is walked, which puts parents ahead of their children. The reverse
  // walk at the end therefore frees children before parents.
  std::vector<SceneObject*> subtree{&object};
  for (size_t i = 0; i < subtree.size(); ++i)
    for (SceneObject* child : subtree[i]->children_) subtree.push_back(child);

  const Handle<SceneObject> alive(&object);
  for (SceneObject* o : subtree)
    for (size_t i = 0; i < o->components_.size(); ++i) ComponentDeactivated(*o->components_[i], true);
  for (SceneObject* o : subtree)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.created_) {
        // Cleared before the call, so a nested DestroyNow started by the callback does not send
        // OnDestroyed a second time.
        c.created_ = false;
        CallSafely(c, [&] { c.OnDestroyed(); });
      }
    }
  if (!alive) return;  // a callback destroyed it already
  DetachFromParentOrScene(object);
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) RemoveObject(**it);
}

void World::RemoveObject(SceneObject& object) {
  for (auto& c : object.components_) {
    // Catches a component that a callback switched on again after DestroyNow had disabled the
    // subtree.
    ComponentDeactivated(*c, true);
    if (c->firstRunIndex_ >= 0) {
      // The slot is nulled rather than erased: RunFirstRuns may be walking the list by index, and
      // other components store their own positions in it.
      firstRuns_[static_cast<size_t>(c->firstRunIndex_)] = nullptr;
      c->firstRunIndex_ = -1;
    }
  }
  object.children_.clear();
  const int index = object.slabIndex_;
  // Swap with the last entry and pop, so removal costs the same for any list size. Removing index
  // 2 of 5 gives the object at 4 the index 2, and the pop then frees the removed one. The order of
  // objects_ is not kept.
  auto& last = objects_.back();
  last->slabIndex_ = index;
  std::swap(objects_[static_cast<size_t>(index)], last);
  objects_.pop_back();
}

SceneObject* World::FindWithTag(std::string_view tag) const {
  SceneObject* found = nullptr;
  ForEachActiveObject([&](SceneObject& o) {
    if (o.tag_ == tag) found = &o;
    return found == nullptr;
  });
  return found;
}

void World::FindObjectsWithTag(std::string_view tag, std::vector<SceneObject*>& out) const {
  ForEachActiveObject([&](SceneObject& o) {
    if (o.tag_ == tag) out.push_back(&o);
    return true;
  });
}

SceneObject* World::FindObject(std::string_view nameOrPath) const {
  const size_t slash = nameOrPath.find('/');
  // Only the first slash splits: "A/B/C" looks for active roots named "A" and asks each for "B/C".
  // A root without an active match does not end the search, so a later root of the same name can
  // still supply it.
  if (slash != std::string_view::npos) {
    const std::string_view rootName = nameOrPath.substr(0, slash);
    SceneObject* found = nullptr;
    for (const auto& scene : scenes_) {
      if (!scene->loaded_) continue;
      for (SceneObject* root : scene->roots_)
        if (!found && root->activeInHierarchy_ && root->name_ == rootName) {
          SceneObject* o = root->Find(nameOrPath.substr(slash + 1));
          if (o && o->activeInHierarchy_) found = o;
        }
    }
    return found;
  }
  SceneObject* found = nullptr;
  ForEachActiveObject([&](SceneObject& o) {
    if (o.name_ == nameOrPath) found = &o;
    return found == nullptr;
  });
  return found;
}

// Depth first without a stack of its own, so a search every physics step allocates nothing.
bool World::VisitActive(SceneObject& o, const std::function<bool(SceneObject&)>& visit) {
  // True here means "skip this subtree and carry on"; false is kept for a visitor that wants the
  // whole search to end.
  if (!o.activeInHierarchy_ || o.held_) return true;
  if (!visit(o)) return false;
  for (SceneObject* child : o.children_)
    if (!VisitActive(*child, visit)) return false;
  return true;
}

void World::ForEachActiveObject(const std::function<bool(SceneObject&)>& visit) const {
  for (const auto& scene : scenes_) {
    if (!scene->loaded_) continue;
    for (SceneObject* root : scene->roots_)
      if (!VisitActive(*root, visit)) return;
  }
}

// --- Lifecycle --------------------------------------------------------------------------------------

void World::ComponentActivated(Component& c) {
  if (!c.created_) {
    // Set before the callback, so activation re-entered from OnCreated does not create the
    // component twice. OnCreated also reaches a disabled component on an active object, as
    // enabled_ is tested only afterwards.
    c.created_ = true;
    CallSafely(c, [&] { c.OnCreated(); });
    if (!c.owner_->activeInHierarchy_) return;  // OnCreated deactivated its object
  }
  // live_ is tested again because OnCreated may itself have led to the component being enabled.
  if (!c.enabled_ || c.live_ || c.destroyQueued_) return;
  c.live_ = true;
  c.activeIndex_ = static_cast<int>(live_.size());
  live_.push_back(&c);
  // A component switched off and on before its first run keeps its existing place in the queue
  // instead of getting a second one.
  if (!c.firstRunDone_ && c.firstRunIndex_ < 0) {
    c.firstRunIndex_ = static_cast<int>(firstRuns_.size());
    firstRuns_.push_back(&c);
  }
  CallSafely(c, [&] { c.OnEnabled(); });
}

void World::ComponentDeactivated(Component& c, bool stopRoutines) {
  if (c.live_) {
    c.live_ = false;
    // Leaves a hole instead of erasing, so a pass in progress keeps its position and the other
    // components' activeIndex_ stay true.
    live_[static_cast<size_t>(c.activeIndex_)] = nullptr;
    c.activeIndex_ = -1;
    ++liveHoles_;
    CallSafely(c, [&] { c.OnDisabled(); });
  }
  if (stopRoutines) c.StopAllRoutines();
  // Compacting moves entries, so it waits until no pass is running, and until holes exceed both 64
  // and half the list. With 150 slots, 70 holes are left alone and 76 trigger it.
  if (dispatchDepth_ == 0 && liveHoles_ > 64 && liveHoles_ > live_.size() / 2) CompactLive();
}

void World::CompactLive() {
  size_t out = 0;
  for (Component* c : live_) {
    if (!c) continue;
    // Survivors slide down in their old order, so dispatch order does not change, and each gets
    // its new index for later deactivation.
    c->activeIndex_ = static_cast<int>(out);
    live_[out++] = c;
  }
  live_.resize(out);
  liveHoles_ = 0;
}

void World::RunFirstRuns() {
  for (size_t i = 0; i < firstRuns_.size(); ++i) {  // first runs may queue more first runs
    Component* c = firstRuns_[i];
    if (!c) continue;
    firstRuns_[i] = nullptr;
    c->firstRunIndex_ = -1;
    if (!c->live_ || c->firstRunDone_) continue;  // queued again when it comes back
    // Set before the call, so a first run that throws is logged once and not repeated.
    c->firstRunDone_ = true;
    CallSafely(*c, [&] { c->OnFirstRun(); });
  }
  firstRuns_.clear();
}

void World::DispatchLive(void (Component::*step)()) {
  ++dispatchDepth_;
  const size_t count = live_.size();  // components enabled during the pass start next time
  for (size_t i = 0; i < count; ++i) {
    Component* c = live_[i];
    // A component enabled in the middle of a frame is skipped until RunFirstRuns has reached it,
    // so no step callback comes before OnFirstRun.
    if (!c || !c->firstRunDone_) continue;
    CallSafely(*c, [&] { (c->*step)(); });
  }
  if (--dispatchDepth_ == 0 && liveHoles_ > 0) CompactLive();
}

World::Hold::Hold(World& world) : world_(&world) { world.holdStack_.push_back(this); }

void World::Hold::Detach() {
  if (!onStack_) return;
  onStack_ = false;
  auto& stack = world_->holdStack_;
  assert(!stack.empty() && stack.back() == this && "Holds must end in the reverse order they began");
  std::erase(stack, this);
}

void World::Hold::Release() {
  Detach();
  // Taken out of the member first, so the Release in the destructor finds nothing left after an
  // explicit one.
  std::vector<Handle<SceneObject>> objects = std::move(objects_);
  objects_.clear();
  // All objects are let go before any callback runs, so the first OnCreated can already find the
  // others through the searches, which skip held objects.
  for (auto& h : objects)
    if (SceneObject* o = h.Get()) o->held_ = false;
  for (auto& h : objects) {
    // Resolved again for each object, since a callback of an earlier one may have destroyed it.
    SceneObject* o = h.Get();
    if (!o || !o->activeInHierarchy_ || o->held_) continue;
    for (size_t i = 0; i < o->components_.size() && o->activeInHierarchy_; ++i)
      world_->ComponentActivated(*o->components_[i]);
  }
}

// --- Frames -----------------------------------------------------------------------------------------

void World::RunFrame(float unscaledDeltaTime) {
  playing_ = true;
  clock_.BeginFrame(std::min(unscaledDeltaTime, maximumDeltaTime));
  routines_.BeginFrame();
  RunHooks(FrameHook::BeginFrame);
  RunFirstRuns();

  const double step = clock_.fixedDeltaTime();
  // Time that does not fill a whole step carries over: a scaled frame of 0.05 s with a 0.02 s step
  // runs two steps and leaves 0.01 s for the next frame.
  physicsAccumulator_ += clock_.deltaTime();
  int steps = 0;
  while (physicsAccumulator_ + kStepSlack >= step && steps < kMaxPhysicsStepsPerFrame) {
    PhysicsStep();
    physicsAccumulator_ -= step;
    ++steps;
  }
  // At the cap, the backlog is cut to one step at most, so slow frames do not pile up ever more
  // physics work. With a 0.01 s step and 0.3 s to cover, 16 steps use 0.16 s and the remaining
  // 0.14 s becomes 0.01 s.
  if (steps == kMaxPhysicsStepsPerFrame) physicsAccumulator_ = std::min(physicsAccumulator_, step);

  // Runs again because physics callbacks may have enabled components that should take part in this
  // frame's OnFrame.
  RunFirstRuns();
  DispatchLive(&Component::OnFrame);
  routines_.ResumeFrame();
  RunHooks(FrameHook::AfterRoutines);
  DispatchLive(&Component::OnAfterFrame);
  RunHooks(FrameHook::Render);
  routines_.ResumeEndOfFrame();
  FlushDestroyed();
  ProcessSceneRequests();
  RunHooks(FrameHook::EndOfFrame);
}

void World::PhysicsStep() {
  clock_.BeginPhysicsStep();
  routines_.BeginPhysicsStep();
  // Lets components enabled during an earlier step of the same frame join this one.
  RunFirstRuns();
  DispatchLive(&Component::OnPhysicsStep);
  routines_.ResumePhysicsStep();
  RunHooks(FrameHook::BeforeSimulation);
  RunHooks(FrameHook::PhysicsStep);
  clock_.EndPhysicsStep();
}

void World::FlushDestroyed() {
  // Destroyed callbacks may destroy more; keep going until the queues are empty.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    // The batch is moved to a local, so callbacks can queue more without disturbing the loop; the
    // outer loop picks those up.
    auto components = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& h : components) {
      Component* c = h.Get();
      if (!c) continue;
      ComponentDeactivated(*c, true);
      if (c->created_) CallSafely(*c, [&] { c->OnDestroyed(); });
      // The slot would otherwise keep pointing at a component that the erase below frees.
      if (c->firstRunIndex_ >= 0) firstRuns_[static_cast<size_t>(c->firstRunIndex_)] = nullptr;
      auto& list = c->owner_->components_;
      std::erase_if(list, [&](const auto& owned) { return owned.get() == c; });
    }
    auto objects = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& h : objects)
      if (SceneObject* o = h.Get()) DestroyNow(*o);
  }
}

World::HookId World::AddHook(FrameHook hook, std::function<void()> fn) {
  const HookId id = nextHookId_++;
  // A system made on first use inside a hook must not move the list that is running.
  if (runningHooks_ > 0)
    hooksAddedWhileRunning_.push_back({hook, {id, std::move(fn)}});
  else
    hooks_[static_cast<int>(hook)].push_back({id, std::move(fn)});
  return id;
}

void World::RemoveHook(HookId id) {
  // Marked, not erased: removal may happen from inside a running hook, even the hook itself.
  for (auto& list : hooks_)
    for (Hook& h : list)
      if (h.id == id) h.removed = true;
  // Hooks still waiting to be merged are in no running list, so they can be erased right away.
  std::erase_if(hooksAddedWhileRunning_, [&](const auto& p) { return p.second.id == id; });
  if (runningHooks_ == 0)
    for (auto& list : hooks_) std::erase_if(list, [](const Hook& h) { return h.removed; });
}

void World::RunHooks(FrameHook hook) {
  auto& list = hooks_[static_cast<int>(hook)];
  ++runningHooks_;
  for (size_t i = 0; i < list.size(); ++i)
    if (!list[i].removed) list[i].fn();
  // Only the outermost run merges and erases, because an enclosing RunHooks is still walking one
  // of these lists.
  if (--runningHooks_ > 0) return;
  for (auto& [at, h] : hooksAddedWhileRunning_) hooks_[static_cast<int>(at)].push_back(std::move(h));
  hooksAddedWhileRunning_.clear();
  for (auto& l : hooks_) std::erase_if(l, [](const Hook& h) { return h.removed; });
}

void World::SendAppPause(bool paused) {
  std::vector<Component*> live(live_.begin(), live_.end());
  for (Component* c : live)
    if (c && c->live_) CallSafely(*c, [&] { c->OnAppPause(paused); });
}

void World::SendAppQuit() {
  std::vector<Component*> live(live_.begin(), live_.end());
  for (Component* c : live)
    if (c && c->live_) CallSafely(*c, [&] { c->OnAppQuit(); });
}

// --- Scenes -----------------------------------------------------------------------------------------

int World::BuildIndexOf(std::string_view name) const {
  for (size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i].name == name) return static_cast<int>(i);
  return -1;
}

Scene& World::CreateScene(std::string name) {
  // [A, persistent] becomes [A, new, persistent], which puts the new scene at end() - 2.
  scenes_.insert(scenes_.end() - 1, std::make_unique<Scene>(std::move(name), -1));
  active_ = (scenes_.end() - 2)->get();
  return *active_;
}

bool World::LoadScene(std::string_view name) {
  const int index = BuildIndexOf(name);
  if (index < 0) {
    Log::Error("There is no scene named '" + std::string(name) + "' in the build list");
    return false;
  }
  return LoadScene(index);
}

bool World::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    Log::Error("There is no scene at build index " + std::to_string(buildIndex));
    return false;
  }
  if (playing_) {
    // True here means only that the load was queued. A build failure at the end of the frame
    // reaches the log, not this caller.
    pendingLoads_.push_back({buildIndex, nullptr, nullptr, nullptr});
    return true;
  }
  auto scene = std::make_unique<Scene>(buildList_[static_cast<size_t>(buildIndex)].name, buildIndex);
  auto hold = std::make_unique<Hold>(*this);
  std::string error;
  // The new scene is built while the old ones still stand, so a failed build leaves them loaded
  // and active.
  if (!BuildScene(buildIndex, *scene, error)) {
    hold->Detach();
    while (!scene->roots_.empty()) DestroyNow(*scene->roots_.back());
    return false;
  }
  // Collection stops before the unload, so objects created by the old scenes' teardown callbacks
  // are not held along with the new ones.
  hold->Detach();
  UnloadAllScenesBut(persistent_);
  scenes_.insert(scenes_.end() - 1, std::move(scene));
  active_ = (scenes_.end() - 2)->get();
  hold->Release();
  return true;
}

std::shared_ptr<SceneLoad> World::LoadSceneInBackground(int buildIndex) {
  auto load = std::make_shared<SceneLoad>();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    // A bad index still returns a load object, already done and carrying its error, so callers
    // need no null check.
    load->error_ = "There is no scene at build index " + std::to_string(buildIndex);
    load->done_ = true;
    Log::Error(load->error_);
    return load;
  }
  pendingLoads_.push_back({buildIndex, load, nullptr, nullptr});
  return load;
}

bool World::BuildScene(int buildIndex, Scene& into, std::string& error) {
  const BuildEntry& entry = buildList_[static_cast<size_t>(buildIndex)];
  bool ok = false;
  try {
    // An entry without a build function counts as a failure, and a std::exception ends the same
    // way. The scene may be left partly filled, so both callers destroy its roots when this
    // returns false.
    ok = entry.build && entry.build(*this, into, error);
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (!ok) {
    if (error.empty()) error = "it did not build";
    error = "Scene '" + entry.name + "' failed to load: " + error;
    Log::Error(error);
  }
  return ok;
}

void World::UnloadAllScenesBut(const Scene* keep) {
  for (auto& scene : scenes_) {
    if (scene.get() == keep || !scene->loaded_) continue;
    while (!scene->roots_.empty()) DestroyNow(*scene->roots_.back());
  }
  // The scenes themselves go only after the roots of all of them are destroyed, so objects do not
  // outlive the scene they point to.
  std::erase_if(scenes_, [&](const auto& s) { return s.get() != keep && s->loaded_; });
}

void World::ProcessSceneRequests() {
  for (size_t i = 0; i < pendingLoads_.size(); ++i) {
    PendingLoad& p = pendingLoads_[i];
    // A request is built once, on its first visit; on later frames it only waits for permission to
    // activate.
    if (!p.scene) {
      p.scene = std::make_unique<Scene>(buildList_[static_cast<size_t>(p.buildIndex)].name, p.buildIndex);
      p.scene->loaded_ = false;
      p.hold = std::make_unique<Hold>(*this);
      std::string error;
      const bool ok = BuildScene(p.buildIndex, *p.scene, error);
      // The Hold lives on in the request, perhaps for many frames, but must stop collecting now,
      // or objects the running game creates meanwhile would be held too.
      p.hold->Detach();
      if (!ok) {
        while (!p.scene->roots_.empty()) DestroyNow(*p.scene->roots_.back());
        if (p.load) {
          p.load->error_ = error;
          p.load->done_ = true;
        }
        // Stepping i back makes the loop visit the entry that slid into this place. At index 0 the
        // unsigned value wraps around and the loop's increment brings it back to 0.
        pendingLoads_.erase(pendingLoads_.begin() + static_cast<long>(i--));
        continue;
      }
      // 0.9 marks a scene that is built and waiting; 1 is set only after activation.
      if (p.load) p.load->progress_ = 0.9f;
    }
    // A plain LoadScene has no load object and so activates in the same pass that built it.
    if (p.load && !p.load->allowSceneActivation) continue;
    // Activation replaces every other scene, like a plain load.
    PendingLoad ready = std::move(p);
    // The request is moved to a local and erased first, because the callbacks run below may queue
    // further loads and reallocate the list. If two requests are ready in one pass, the second
    // unloads the scene the first just activated.
    pendingLoads_.erase(pendingLoads_.begin() + static_cast<long>(i--));
    UnloadAllScenesBut(persistent_);
    ready.scene->loaded_ = true;
    scenes_.insert(scenes_.end() - 1, std::move(ready.scene));
    active_ = (scenes_.end() - 2)->get();
    // Released only once the scene is listed and active, so OnCreated and OnEnabled see it in
    // place with the old scenes gone. Done is reported after that, when the held objects have been
    // activated.
    ready.hold->Release();
    if (ready.load) {
      ready.load->progress_ = 1;
      ready.load->done_ = true;
    }
  }
}

}  // namespace engine
