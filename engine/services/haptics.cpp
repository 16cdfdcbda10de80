// Local haptics over SDL: controller rumble first (the common case on desktop), else a haptic device.
#include "engine/services/haptics.h"

#include <SDL.h>

#include "engine/core/log.h"

namespace engine {
namespace {

// Finds one device that can rumble and plays short pulses on it, recording each request. Prepare
// fills at most one of controller_ and haptic_, LightImpact plays on whichever is set, and Release
// closes it and resets the state so that Prepare can search again. These methods hold lock_
// throughout, so a pulse cannot meet a device that is being closed.
constexpr Uint16 kLightStrength = 0x3000;
constexpr Uint32 kLightMs = 20;

}  // namespace

LocalHaptics::~LocalHaptics() { Release(); }

void LocalHaptics::Prepare() {
  std::lock_guard guard(lock_);
  if (prepared_) return;
  // Set before SDL is tried, so a failed start also counts as prepared and is not retried until
  // Release.
  prepared_ = true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) != 0) {
    Log::Info(std::string("haptics: no rumble devices (") + SDL_GetError() + ")");
    return;
  }
  subsystemUp_ = true;
  for (int i = 0; i < SDL_NumJoysticks() && !controller_ && !haptic_; ++i) {
    if (SDL_IsGameController(i)) {
      SDL_GameController* c = SDL_GameControllerOpen(i);
      if (c && SDL_GameControllerHasRumble(c)) {
        controller_ = c;
      } else if (c) {
        SDL_GameControllerClose(c);
      }
    }
  }
  // A controller found above makes this condition false at once, so haptic devices are only a
  // fallback.
  for (int i = 0; i < SDL_NumHaptics() && !controller_ && !haptic_; ++i) {
    SDL_Haptic* h = SDL_HapticOpen(i);
    if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
      haptic_ = h;
    } else if (h) {
      SDL_HapticClose(h);
    }
  }
}

void LocalHaptics::Release() {
  std::lock_guard guard(lock_);
  if (controller_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
  if (haptic_) SDL_HapticClose(static_cast<SDL_Haptic*>(haptic_));
  controller_ = haptic_ = nullptr;
  // SDL counts the users of a subsystem, so this must run only after an init that succeeded.
  if (subsystemUp_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
  subsystemUp_ = false;
  prepared_ = false;
}

void LocalHaptics::LightImpact() {
  std::lock_guard guard(lock_);
  bool rumbled = false;
  if (controller_) {
    rumbled = SDL_GameControllerRumble(static_cast<SDL_GameController*>(controller_), kLightStrength, kLightStrength,
                                       kLightMs) == 0;
  } else if (haptic_) {
    // 0.2 of full strength is close to the controller's 0x3000, which is 12288 of 65535, or about
    // 0.19.
    rumbled = SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(haptic_), 0.2f, kLightMs) == 0;
  }
  if (pulses_.size() == kMemoryLimit) pulses_.pop_front();
  pulses_.push_back({HapticPulse::Kind::LightImpact, prepared_, rumbled});
  // Keeps rising once old pulses are evicted: after 1025 calls pulses_ holds 1024 and count_ is
  // 1025.
  ++count_;
}

bool LocalHaptics::IsPrepared() const {
  std::lock_guard guard(lock_);
  return prepared_;
}

bool LocalHaptics::HasDevice() const {
  std::lock_guard guard(lock_);
  return controller_ || haptic_;
}

std::deque<HapticPulse> LocalHaptics::Pulses() const {
  std::lock_guard guard(lock_);
  return pulses_;
}

uint64_t LocalHaptics::PulseCount() const {
  std::lock_guard guard(lock_);
  return count_;
}

}  // namespace engine
