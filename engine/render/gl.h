// Private to engine/render: the GL loader and small checks shared by the .cpp files.
#pragma once

#include <epoxy/gl.h>

#include <string>

namespace engine::detail {

/// Reads and clears the GL error flags; empty when there were none.
std::string TakeGlErrors();

/// The 1x1 white texture bound where a material names no texture; made with the context.
GLuint WhiteTextureId();
void CreateSharedGlResources();
void DestroySharedGlResources();

/// Texture units 0..kMaterialTextureUnits-1 belong to material properties; the last unit carries the
/// texture a primitive supplies itself (a sprite's image, a full-screen pass's source).
inline constexpr int kMaterialTextureUnits = 15;
inline constexpr int kOverrideTextureUnit = 15;

}  // namespace engine::detail
