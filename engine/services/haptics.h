// The haptics service: prepare, release and a light-impact pulse. The local service rumbles a game
// controller or haptic device when SDL finds one that can (none in CI is fine) and records every pulse.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>

namespace engine {

class Haptics {
 public:
  virtual ~Haptics() = default;
  virtual void Prepare() = 0;
  virtual void Release() = 0;
  virtual void LightImpact() = 0;
};

struct HapticPulse {
  enum class Kind : uint8_t { LightImpact };
  Kind kind = Kind::LightImpact;
  bool prepared = false;  ///< whether Prepare had run (and Release not since)
  bool rumbled = false;   ///< whether a device actually played it
};

class LocalHaptics final : public Haptics {
 public:
  LocalHaptics() = default;
  ~LocalHaptics() override;
  LocalHaptics(const LocalHaptics&) = delete;
  LocalHaptics& operator=(const LocalHaptics&) = delete;

  /// Opens the first device that can rumble. Safe to call again.
  void Prepare() override;
  void Release() override;
  /// Plays a short, light pulse when prepared with a device; always recorded.
  void LightImpact() override;

  [[nodiscard]] bool IsPrepared() const;
  [[nodiscard]] bool HasDevice() const;
  /// The latest pulses (up to kMemoryLimit), oldest first, and how many there were in all.
  [[nodiscard]] std::deque<HapticPulse> Pulses() const;
  [[nodiscard]] uint64_t PulseCount() const;

  static constexpr size_t kMemoryLimit = 1024;

 private:
  mutable std::mutex lock_;
  bool prepared_ = false;
  bool subsystemUp_ = false;
  void* controller_ = nullptr;  // SDL_GameController*, kept out of this header
  void* haptic_ = nullptr;      // SDL_Haptic*
  std::deque<HapticPulse> pulses_;
  uint64_t count_ = 0;
};

}  // namespace engine
