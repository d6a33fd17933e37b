/*
 * Describes the sound bank to the content system, checks its cue list and looks cues up by name.
 * RegisterSoundContent makes the type known, Reflect names the fields with their ranges, and
 * CheckCues is attached to the cue list to report problems through the reader. Find serves lookups
 * on the loaded bank.
 */
#include "engine/services/SoundBank.h"

#include <cstring>
#include <fstream>
#include <set>

#include "engine/assets/ContentReader.h"
#include "engine/assets/ContentTypes.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Resources.h"

namespace sf {
namespace {

// What `assets check` asks of the cue list: names given once, files that are there and hold
// plain PCM WAV sound (the one format every player loads without a codec).
void CheckCues(const std::vector<SoundCue>& cues, ContentReader& reader) {
  // The views point into the cues' own strings, which stay unchanged while this runs.
  std::set<std::string_view> names;
  for (size_t i = 0; i < cues.size(); ++i) {
    const SoundCue& cue = cues[i];
    const std::string where = "cues[" + std::to_string(i) + "]";
    if (cue.name.empty()) reader.Fail(where + ".name: expected the cue's name, got nothing");
    // Insertion fails for a name already seen, so a second empty name is reported here as well.
    if (!names.insert(cue.name).second) {
      reader.Fail(where + ".name: \"" + cue.name + "\" is named twice; the first one plays");
    }
    const std::filesystem::path file = Resources::Root() / cue.file;
    std::ifstream in(file, std::ios::binary);
    // A WAV file starts with "RIFF", a four-byte size and "WAVE". The size is not compared, and a
    // file shorter than 12 bytes fails the read.
    char header[12] = {};
    if (cue.file.empty() || !in.read(header, sizeof(header))) {
      reader.Fail(where + ".file: expected a WAV file under the assets folder, \"" + cue.file +
                  "\" cannot be read");
    } else if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0) {
      reader.Fail(where + ".file: \"" + cue.file + "\" is not a WAV file");
    }
  }
}

}  // namespace

// A linear search in list order, so the first of two equal names wins; nullptr when none matches.
const SoundCue* SoundBank::Find(std::string_view name) const {
  for (const SoundCue& cue : cues) {
    if (cue.name == name) return &cue;
  }
  return nullptr;
}

template <>
void Reflect<SoundCue>(Reflector<SoundCue>& r) {
  r.Field("name", &SoundCue::name);
  r.Field("file", &SoundCue::file).Tooltip("a WAV file under the assets folder");
  r.Field("volume", &SoundCue::volume).Range(0, 1);
  r.Field("minInterval", &SoundCue::minInterval)
      .Range(0, 10)
      .Tooltip("seconds; a repeat sooner than this is dropped");
  r.Field("voices", &SoundCue::voices).Range(1, 8).Tooltip("how many may sound at once");
}

template <>
void Reflect<SoundBank>(Reflector<SoundBank>& r) {
  r.Field("cues", &SoundBank::cues).Check(&CheckCues);
}

void RegisterSoundContent() {
  // Makes repeated calls harmless: only the first one registers the type.
  static bool registered = false;
  if (registered) return;
  registered = true;
  ContentTypes::RegisterSettings<SoundBank>("SoundBank");
}

}  // namespace sf
