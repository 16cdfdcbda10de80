// The one switch that turns player input on and off, and the owner of the touch manager.
#pragma once

#include <string>
#include <vector>

#include "engine/data/reflection.h"
#include "engine/scene/component.h"
#include "game/input/touch_manager.h"

namespace game {

class UserInput : public engine::Component {
 public:
  enum class CursorMode { NAV3D = 0, MENU = 1 };

  static inline engine::Handle<UserInput> INSTANCE;
  static inline bool USE_CURSOR_MODE = false;
  /// The touch manager, made on first use from the resource "touchSettings"; null without it.
  static TouchManager* TOUCH_MANAGER();

  [[nodiscard]] bool IsInputActive() const { return isInputActive_; }
  [[nodiscard]] bool PlayerControllerReady() const { return true; }

  virtual void Initialise();
  virtual void ResetControls() {}
  void SetActive(bool value);
  void SetActiveWithDelay(bool value, float delay);
  [[nodiscard]] std::vector<std::string> UpdateStatus() const { return {"Nothing to check, continue."}; }
  static void SetCursorMode(CursorMode mode);

  /// Forgets the touch manager (tests start each case from nothing).
  static void ResetTouchManagerForTests();

  static void Describe(engine::TypeBuilder<UserInput>& t);
  [[nodiscard]] std::string_view TypeName() const override { return "UserInput"; }

 protected:
  void OnCreated() override;
  void OnFrame() override;

 private:
  engine::Routine DelayInputActivation(bool value, float delay);
  void CancelPending();

  bool isInputActive_ = false;
  engine::RoutineHandle pending_;
};

}  // namespace game
