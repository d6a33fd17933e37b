/*
 * Starting a clip finds its index in `clips` and restarts the playback, which each update then
 * advances by the frame's delta time, firing events into the component's own listeners. The
 * queries and the update go through currentClip(), which turns a stopped or out-of-range index
 * into nullptr. A single play that has ended keeps its index, so it is still current but no longer
 * playing.
 */
#include "engine/anim/Animation.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace sf {

bool Animation::Play() { return Play(clip); }

bool Animation::Play(std::string_view name) {
  for (size_t i = 0; i < clips.size(); ++i) {
    if (clips[i].name != name) continue;
    _playing = static_cast<int>(i);
    _playback.Restart();
    return true;
  }
  Log::Warning("Animation on '" + gameObject().name + "' has no clip '" + std::string(name) +
               "'");
  return false;
}

void Animation::Stop() { _playing = -1; }

const AnimationClip* Animation::currentClip() const {
  if (_playing < 0 || _playing >= static_cast<int>(clips.size())) return nullptr;
  return &clips[_playing];
}

bool Animation::isPlaying() const { return currentClip() != nullptr && !_playback.finished(); }

bool Animation::IsPlaying(std::string_view name) const {
  return isPlaying() && currentClip()->name == name;
}

float Animation::normalizedTime() const {
  const AnimationClip* playing = currentClip();
  return playing != nullptr ? _playback.NormalizedTime(*playing) : 0.0f;
}

void Animation::OnEnable() {
  // A clip paused by disabling is unfinished, so it goes on here; after an ended or stopped one,
  // `clip` starts afresh.
  if (playAutomatically && !isPlaying() && !clip.empty()) Play();
}

void Animation::OnUpdate() {
  const AnimationClip* playing = currentClip();
  if (playing == nullptr) return;
  _playback.Advance(*playing, engine().time.deltaTime(), _events);
}

}  // namespace sf
