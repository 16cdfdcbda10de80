// RIFF/WAVE with one fmt and one data chunk, little-endian whatever the host.
#include "tools/sound_synth/wav_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace synth {

namespace {

// Builds the whole WAV in a byte vector, header first and samples after, then hands it to the file
// stream in one write. The chunk sizes come from the sample count before anything is appended, so
// no header field needs patching later. Numbers go through Put, low byte first, and chunk names
// through PutTag, which copies exactly four characters.
void Put(std::vector<unsigned char>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>((value >> (8 * i)) & 0xFF));
}

void PutTag(std::vector<unsigned char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

bool WriteWav(const std::string& path, const Audio& audio, std::string& error) {
  const uint32_t dataBytes = static_cast<uint32_t>(audio.samples.size() * 2);
  const uint32_t blockAlign = static_cast<uint32_t>(audio.channels * 2);
  std::vector<unsigned char> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes: 100 samples
  // give 236.
  Put(out, 36 + dataBytes, 4);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put(out, 16, 4);
  Put(out, 1, 2);  // PCM
  Put(out, static_cast<uint32_t>(audio.channels), 2);
  Put(out, static_cast<uint32_t>(audio.rate), 4);
  Put(out, static_cast<uint32_t>(audio.rate) * blockAlign, 4);
  Put(out, blockAlign, 2);
  Put(out, 16, 2);
  PutTag(out, "data");
  Put(out, dataBytes, 4);
  for (float s : audio.samples) {
    // Clamping must come before the conversion, or loud samples would not fit 16 bits; 1.0 becomes
    // 32767 and -1.0 becomes -32767.
    const auto v = static_cast<int16_t>(std::lrint(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    Put(out, static_cast<uint16_t>(v), 2);
  }

  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    error = "cannot open " + path + " for writing";
    return false;
  }
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  if (!file) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace synth
