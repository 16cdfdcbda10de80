// Named volume groups that sources route into, chained to parents ("Master/Music", "Master/SFX").
#pragma once

#include <memory>
#include <string>

namespace engine {

class MixerGroup;
using MixerGroupPtr = std::shared_ptr<MixerGroup>;

/// - A group's effective volume is the product of its own volume and every ancestor's.
/// - Sources read it when the device updates, so a change reaches playing sources within a frame.
/// - A group keeps its parent alive; a parent does not know its children.
class MixerGroup {
 public:
  [[nodiscard]] static MixerGroupPtr Create(std::string name, MixerGroupPtr parent = nullptr);

  [[nodiscard]] const std::string& Name() const { return name_; }
  /// "Master/Music": the names from the root down.
  [[nodiscard]] std::string Path() const;
  [[nodiscard]] const MixerGroupPtr& Parent() const { return parent_; }

  [[nodiscard]] float Volume() const { return volume_; }
  /// Negative volumes read as 0; above 1 amplifies.
  void SetVolume(float volume);
  [[nodiscard]] float EffectiveVolume() const;

  MixerGroup(std::string name, MixerGroupPtr parent);

 private:
  std::string name_;
  MixerGroupPtr parent_;
  float volume_ = 1;
};

}  // namespace engine
