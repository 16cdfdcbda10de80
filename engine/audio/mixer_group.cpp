// Mixer group chain: names for routing, volumes multiplied down the chain.
#include "engine/audio/mixer_group.h"

#include <algorithm>
#include <utility>

namespace engine {

// Groups link upwards through a parent fixed at construction, and paths and volumes are worked out
// by walking that chain on each call.
MixerGroup::MixerGroup(std::string name, MixerGroupPtr parent) : name_(std::move(name)), parent_(std::move(parent)) {}

MixerGroupPtr MixerGroup::Create(std::string name, MixerGroupPtr parent) {
  return std::make_shared<MixerGroup>(std::move(name), std::move(parent));
}

std::string MixerGroup::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

void MixerGroup::SetVolume(float volume) { volume_ = std::max(volume, 0.0f); }

// Music at 0.8 under Master at 0.5 gives 0.4; a 0 anywhere up the chain silences the group.
float MixerGroup::EffectiveVolume() const {
  float v = volume_;
  for (const MixerGroup* g = parent_.get(); g != nullptr; g = g->parent_.get()) v *= g->volume_;
  return v;
}

}  // namespace engine
