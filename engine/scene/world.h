// The World: every loaded scene and object, the component lifecycle, routines, and one frame's order.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/routine_scheduler.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace engine {

class Clock;

/// Where systems outside the scene module (physics, tweens, rendering, input) join the frame.
enum class FrameHook : uint8_t {
  BeginFrame,   // after the clock advanced, before any physics step: read input
  BeforeSimulation,  // in each physics step, after the components' step and physics routines: physics tweens
  PhysicsStep,  // in each physics step, after BeforeSimulation: simulate and report contacts
  AfterRoutines,// after the frame step and the routines: frame-stepped tweens
  Render,       // after the after-frame step
  EndOfFrame,   // after the end-of-frame routines and destruction
  Count
};

/// One frame, in this order:
///   clock; BeginFrame hooks; first runs; physics steps as the scaled time asks (each: first runs,
///   OnPhysicsStep, physics-step routines, BeforeSimulation hooks, PhysicsStep hooks); first runs; OnFrame; routines;
///   AfterRoutines hooks; OnAfterFrame; Render hooks; end-of-frame routines; destruction of what was
///   destroyed during the frame; activation of a finished background load; EndOfFrame hooks.
class World {
 public:
  explicit World(Clock& clock);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The newest World alive; game code reaches the scene through it.
  [[nodiscard]] static World* Current();

  [[nodiscard]] Clock& GetClock() const { return clock_; }
  [[nodiscard]] RoutineScheduler& Routines() { return routines_; }

  // --- Objects -------------------------------------------------------------------------------------
  /// A new active object at the scene root (or under `parent`), in the active scene.
  SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
  SceneObject* CreateObjectIn(Scene& scene, std::string name);
  /// During play the object stays until the end of the frame; outside play it goes at once.
  void Destroy(SceneObject* object);
  void Destroy(Component* component);
  void DestroyImmediate(SceneObject* object);
  /// Moves a root object into the persistent scene, which no scene load unloads.
  void KeepAcrossLoads(SceneObject* object);

  template <class T>
  [[nodiscard]] T* FindObjectOfType() const {
    T* found = nullptr;
    ForEachActiveObject([&](SceneObject& o) {
      if (!found) found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out) const {
    ForEachActiveObject([&](SceneObject& o) { o.GetComponents(out); return true; });
  }
  [[nodiscard]] SceneObject* FindWithTag(std::string_view tag) const;
  void FindObjectsWithTag(std::string_view tag, std::vector<SceneObject*>& out) const;
  /// An active object by name, or by path "Root/Child" from a root.
  [[nodiscard]] SceneObject* FindObject(std::string_view nameOrPath) const;
  /// Visits active, running objects of the loaded scenes depth first; stop by returning false.
  void ForEachActiveObject(const std::function<bool(SceneObject&)>& visit) const;

  // --- Scenes --------------------------------------------------------------------------------------
  void SetBuildList(std::vector<BuildEntry> entries) { buildList_ = std::move(entries); }
  [[nodiscard]] const std::vector<BuildEntry>& BuildList() const { return buildList_; }
  [[nodiscard]] int BuildIndexOf(std::string_view name) const;
  [[nodiscard]] Scene& ActiveScene() const { return *active_; }
  [[nodiscard]] Scene& PersistentScene() const { return *persistent_; }
  [[nodiscard]] const std::vector<std::unique_ptr<Scene>>& Scenes() const { return scenes_; }
  /// An empty scene made in code, which becomes the active scene.
  Scene& CreateScene(std::string name);
  /// Replaces every scene but the persistent one. During play it happens at the end of the frame;
  /// false (and the error logged) when the index is unknown or, outside play, the scene fails to build.
  bool LoadScene(int buildIndex);
  bool LoadScene(std::string_view name);
  /// Builds the scene at the end of this frame with its objects held back; they start when
  /// `allowSceneActivation` is true, at the end of a frame.
  std::shared_ptr<SceneLoad> LoadSceneInBackground(int buildIndex);

  /// While one is alive, objects created (and the components added to them) wait: no lifecycle call
  /// reaches them until Release(), which then runs OnCreated and OnEnabled in creation order.
  class Hold {
   public:
    explicit Hold(World& world);
    ~Hold() { Release(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    void Release();

   private:
    friend class World;
    World* world_;
    std::vector<Handle<SceneObject>> objects_;
    bool onStack_ = true;
    void Detach();  // stops collecting new objects, keeps the held ones
  };

  // --- Frames --------------------------------------------------------------------------------------
  /// Runs one frame of `unscaledDeltaTime` seconds (capped by maximumDeltaTime).
  void RunFrame(float unscaledDeltaTime);
  [[nodiscard]] bool IsPlaying() const { return playing_; }
  void SetPlaying(bool playing) { playing_ = playing; }
  float maximumDeltaTime = 1.0f / 3.0f;

  using HookId = uint32_t;
  /// Hooks of one moment run in the order added; one added while its moment runs starts next time.
  HookId AddHook(FrameHook hook, std::function<void()> fn);
  void RemoveHook(HookId id);

  void SendAppPause(bool paused);
  void SendAppQuit();

  [[nodiscard]] size_t LiveComponentCount() const { return live_.size() - liveHoles_; }

  // --- Systems -------------------------------------------------------------------------------------
  /// A service another module keeps once per World (the plane physics, for one). Systems are
  /// destroyed after every object of the World, in the reverse order they were made, so components
  /// can still reach theirs while they are torn down.
  class System {
   public:
    virtual ~System() = default;
  };
  /// The system of type T, made with T(World&) on first use.
  template <class T>
  T& GetSystem() {
    static_assert(std::is_base_of_v<System, T>, "A World system derives from World::System");
    if (T* found = FindSystem<T>()) return *found;
    auto owned = std::make_unique<T>(*this);
    T& made = *owned;
    systems_.push_back({&kSystemKey<T>, std::move(owned)});
    return made;
  }
  /// The system of type T if it has been made, else null.
  template <class T>
  [[nodiscard]] T* FindSystem() const {
    for (const auto& s : systems_)
      if (s.key == &kSystemKey<T>) return static_cast<T*>(s.system.get());
    return nullptr;
  }

 private:
  friend class SceneObject;
  friend class Component;

  // Lifecycle plumbing used by SceneObject and Component.
  void ComponentActivated(Component& c);    // object active (or component enabled) and not held
  void ComponentDeactivated(Component& c, bool stopRoutines);
  void ObjectAdded(SceneObject& o);
  template <class Fn>
  void CallSafely(Component& c, Fn&& fn);

  static bool VisitActive(SceneObject& o, const std::function<bool(SceneObject&)>& visit);
  void RunFirstRuns();
  void DispatchLive(void (Component::*step)());
  void CompactLive();
  void PhysicsStep();
  void FlushDestroyed();
  void DestroyNow(SceneObject& object);
  void DetachFromParentOrScene(SceneObject& object);
  void RemoveObject(SceneObject& object);
  void RunHooks(FrameHook hook);
  bool BuildScene(int buildIndex, Scene& into, std::string& error);
  void UnloadAllScenesBut(const Scene* keep);
  void ProcessSceneRequests();

  Clock& clock_;
  RoutineScheduler routines_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* persistent_ = nullptr;
  Scene* active_ = nullptr;
  std::vector<BuildEntry> buildList_;
  std::vector<std::unique_ptr<SceneObject>> objects_;

  std::vector<Component*> live_;
  size_t liveHoles_ = 0;
  int dispatchDepth_ = 0;
  std::vector<Component*> firstRuns_;

  std::vector<Handle<SceneObject>> destroyQueue_;
  std::vector<Handle<Component>> componentDestroyQueue_;
  std::vector<Hold*> holdStack_;

  struct Hook {
    HookId id;
    std::function<void()> fn;
    bool removed = false;
  };
  std::vector<Hook> hooks_[static_cast<int>(FrameHook::Count)];
  std::vector<std::pair<FrameHook, Hook>> hooksAddedWhileRunning_;
  int runningHooks_ = 0;
  HookId nextHookId_ = 1;

  struct PendingLoad {
    int buildIndex;
    std::shared_ptr<SceneLoad> load;  // null for a plain LoadScene
    std::unique_ptr<Scene> scene;
    std::unique_ptr<Hold> hold;
  };
  std::vector<PendingLoad> pendingLoads_;

  template <class T>
  static constexpr char kSystemKey = 0;  // its address names the system type
  struct SystemSlot {
    const void* key;
    std::unique_ptr<System> system;
  };
  std::vector<SystemSlot> systems_;

  double physicsAccumulator_ = 0;
  bool playing_ = false;
  World* previous_ = nullptr;
};

}  // namespace engine
