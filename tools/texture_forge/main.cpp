// texture_forge FOLDER: writes the colony's tiling textures into FOLDER (assets/textures). Each
// channel carries one ingredient that the shaders mix with the palette's colours, so the pictures
// themselves stay colourless and every palette can use them.
//   slime.png    R soft blotches, G bubbles with a bright rim, B fine grain
//   spots.png    R round cap spots, G fibre streaks, B soft blotches
//   backdrop.png R soil mottling, G pebbles, B fine grain
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "engine/render/image.h"
#include "tools/texture_forge/noise.h"

namespace {

constexpr int kSize = 256;

struct Rgb {
  float r, g, b;
};

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

bool Write(const std::string& path, const std::function<Rgb(float u, float v)>& texel) {
  engine::Image image;
  image.width = kSize;
  image.height = kSize;
  image.rgba.resize(static_cast<size_t>(kSize * kSize * 4));
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const Rgb c = texel((static_cast<float>(x) + 0.5f) / kSize, (static_cast<float>(y) + 0.5f) / kSize);
      uint8_t* p = &image.rgba[static_cast<size_t>((y * kSize + x) * 4)];
      p[0] = Byte(c.r);
      p[1] = Byte(c.g);
      p[2] = Byte(c.b);
      p[3] = 255;
    }
  std::string error;
  if (!engine::SavePng(image, path, &error)) {
    std::fprintf(stderr, "texture_forge: %s\n", error.c_str());
    return false;
  }
  std::printf("wrote %s\n", path.c_str());
  return true;
}

// Bubbles sit in some of the cells of a jittered grid: a thin bright rim and a highlight dot.
float Bubbles(float u, float v) {
  const forge::Worley w = forge::WorleyNoise(u * 9, v * 9, 9, 0.7f, 11);
  if (w.id > 0.45f) return 0;
  const float radius = 0.1f + 0.16f * (w.id / 0.45f);
  const float rim = forge::SmoothStep(radius * 0.55f, radius * 0.95f, w.nearest) *
                    (1 - forge::SmoothStep(radius * 0.95f, radius * 1.1f, w.nearest));
  const float fill = 1 - forge::SmoothStep(0, radius, w.nearest);
  return std::clamp(rim * 0.9f + fill * 0.25f, 0.0f, 1.0f);
}

Rgb Slime(float u, float v) {
  const float blotch = forge::SmoothStep(0.3f, 0.75f, forge::Fbm(u * 4, v * 4, 4, 4, 3));
  const float grain = forge::Fbm(u * 32, v * 32, 32, 2, 5);
  return {blotch, Bubbles(u, v), grain};
}

// Irregular round spots of varied size, their edges nudged by noise so they look hand-dabbed.
Rgb Spots(float u, float v) {
  const float du = (forge::Fbm(u * 8, v * 8, 8, 2, 21) - 0.5f) * 0.08f;
  const float dv = (forge::Fbm(u * 8, v * 8, 8, 2, 22) - 0.5f) * 0.08f;
  const forge::Worley w = forge::WorleyNoise((u + du) * 5, (v + dv) * 5, 5, 0.5f, 17);
  const float radius = w.id < 0.12f ? 0 : 0.1f + 0.13f * w.id;
  const float spot = 1 - forge::SmoothStep(radius - 0.035f, radius + 0.02f, w.nearest);
  const float fibre = forge::Fbm(u * 48, v * 6, 48, 2, 29);
  const float soft = forge::Fbm(u * 3, v * 3, 3, 3, 31);
  return {spot, fibre, soft};
}

Rgb Backdrop(float u, float v) {
  const float mottle = forge::Fbm(u * 4, v * 4, 4, 5, 41);
  const forge::Worley w = forge::WorleyNoise(u * 12, v * 12, 12, 0.8f, 43);
  const float radius = 0.08f + 0.2f * w.id * w.id;
  const float pebble = w.id > 0.6f ? 0 : 1 - forge::SmoothStep(radius - 0.03f, radius, w.nearest);
  const float grain = forge::Fbm(u * 64, v * 64, 64, 2, 47);
  return {mottle, pebble, grain};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: texture_forge FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  const bool ok = Write(folder + "/slime.png", Slime) && Write(folder + "/spots.png", Spots) &&
                  Write(folder + "/backdrop.png", Backdrop);
  return ok ? 0 : 1;
}
