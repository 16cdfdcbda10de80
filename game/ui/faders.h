// The three faders of the game: a UI image, a whole panel through its canvas group, and the shared
// material colour of a renderer.
#pragma once

#include <string_view>

#include "engine/core/math.h"
#include "game/ui/fader.h"

namespace engine {
class CanvasGroup;
class UiImage;
class Material;
class Renderer;
}  // namespace engine

namespace game {

/// Fades the image's colour; its red, green and blue stay as Initialise found them.
class ImageFader : public Fader<engine::UiImage> {
 public:
  [[nodiscard]] engine::Color GetColorFromRenderer() override;
  void SetColorToRenderer(engine::Color c) override;
  [[nodiscard]] std::string_view TypeName() const override { return "ImageFader"; }
  static void Describe(engine::TypeBuilder<ImageFader>& type);
};

/// Fades a canvas group's alpha, and so a whole panel; of the colour only the alpha is used.
class CanvasFader : public Fader<engine::CanvasGroup> {
 public:
  /// Always opaque white: a group has no colour of its own.
  [[nodiscard]] engine::Color GetColorFromRenderer() override;
  void SetColorToRenderer(engine::Color c) override;
  [[nodiscard]] std::string_view TypeName() const override { return "CanvasFader"; }
  static void Describe(engine::TypeBuilder<CanvasFader>& type);
};

/// Fades "_Color" of the renderer's shared material, so every renderer that shares the material fades
/// with it (two such faders fight over one colour). A renderer with no shared material fails the
/// fade with an error: fading the engine's default material would fade every renderer that has none.
class RendererFader : public Fader<engine::Renderer> {
 public:
  [[nodiscard]] engine::Color GetColorFromRenderer() override;
  void SetColorToRenderer(engine::Color c) override;
  [[nodiscard]] std::string_view TypeName() const override { return "RendererFader"; }
  static void Describe(engine::TypeBuilder<RendererFader>& type);

 private:
  [[nodiscard]] engine::Material& SharedMaterial() const;
};

}  // namespace game
