// Steps the audio device once a frame from the World's end-of-frame hook.
#include "engine/audio/world_audio.h"

#include "engine/core/time.h"

namespace engine {

WorldAudio::WorldAudio(World& world)
    : world_(world),
      hook_(world.AddHook(FrameHook::EndOfFrame,
                          [this] { device_.Update(world_.GetClock().unscaledDeltaTime()); })) {}

WorldAudio::~WorldAudio() { world_.RemoveHook(hook_); }

}  // namespace engine
