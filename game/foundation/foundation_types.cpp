// Registration of the shared foundation's classes under the names designers write.
#include "game/foundation/foundation_types.h"

#include "engine/data/reflection.h"
#include "game/foundation/chronometer.h"
#include "game/foundation/delayed_call_runner.h"
#include "game/foundation/game_event.h"
#include "game/foundation/game_event_listener.h"
#include "game/foundation/references.h"
#include "game/foundation/variables.h"

namespace game {

// The strings are separate from the C++ names: renaming a class changes nothing for data files,
// while changing a string breaks the data that uses it.
void RegisterFoundationTypes() {
  engine::RegisterType<BoolVariable>("BoolVariable");
  engine::RegisterType<IntVariable>("IntVariable");
  engine::RegisterType<FloatVariable>("FloatVariable");
  engine::RegisterType<StringVariable>("StringVariable");
  engine::RegisterType<Vector3Variable>("Vector3Variable");
  // Float, int and bool have a reference class to go with their variable; the string and Vector3
  // variables are registered without one.
  engine::RegisterType<FloatReference>("FloatReference");
  engine::RegisterType<IntReference>("IntReference");
  engine::RegisterType<BoolReference>("BoolReference");
  engine::RegisterType<GameEvent>("GameEvent");
  engine::RegisterType<GameEventListener>("GameEventListener");
  // Type of the timerMode field that TimeEvents describes. Enumerators are listed by hand, so one
  // added in the header needs its own entry here.
  engine::RegisterEnum<TimeEvents::TimerMode>("TimeEvents.TimerMode",
                                              {{"FromStart", TimeEvents::TimerMode::FromStart},
                                               {"FromEnd", TimeEvents::TimerMode::FromEnd},
                                               {"WholeDurationRatioFromStart", TimeEvents::TimerMode::WholeDurationRatioFromStart},
                                               {"WholeDurationRatioFromEnd", TimeEvents::TimerMode::WholeDurationRatioFromEnd}});
  engine::RegisterType<TimeEvents>("TimeEvents");
  engine::RegisterType<Chronometer>("Chronometer");
  // Its description offers only EndAll and no fields, so a wait has to be started from code.
  engine::RegisterType<DelayedCallRunner>("DelayedCallRunner");
}

}  // namespace game
