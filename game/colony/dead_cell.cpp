// Dead-cell splash, colour and placement.
#include "game/colony/dead_cell.h"

#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"

namespace game {

void DeadCell::PlaySplash() {
  if (engine::ParticleSystem* system = splash.Get()) system->Play();
}

void DeadCell::SetColor(engine::Color c) {
  if (engine::SpriteRenderer* sprite = rnd.Get()) sprite->GetMaterial().SetColor("_Color", c);
}

void DeadCell::TakePlace(engine::Vector3 position, engine::Quaternion rotation) {
  engine::Transform& t = transform();
  // The first hand-over sees the template's size; later ones may find it shrunk to nothing.
  if (!restScaleKnown_) {
    restScale_ = t.LocalScale();
    restScaleKnown_ = true;
  } else {
    t.SetLocalScale(restScale_);
  }
  t.SetPositionAndRotation(position, rotation);
}

void DeadCell::Describe(engine::TypeBuilder<DeadCell>& t) {
  t.Base<PooledObject>();
  t.Field("rnd", &DeadCell::rnd);
  t.Field("splash", &DeadCell::splash);
  t.Operation("PlaySplash", &DeadCell::PlaySplash);
}

}  // namespace game
