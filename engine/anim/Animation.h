#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationEvents.h"
#include "engine/anim/ClipPlayback.h"
#include "engine/core/Component.h"

namespace sf {

// A component that plays one of its named clips at a time, without a state machine. Disabling
// it pauses the clip where it is; enabling it again goes on from there.
class Animation : public Component {
 public:
  std::vector<AnimationClip> clips;
  // The clip that Play() and playAutomatically start.
  std::string clip;
  // Start `clip` whenever the component becomes active and nothing is playing.
  bool playAutomatically = true;

  // Starts `clip` from its beginning; false (with a warning) when there is no such clip.
  bool Play();
  bool Play(std::string_view name);
  void Stop();

  // A clip is running: a loop always, a single play until its end.
  bool isPlaying() const;
  bool IsPlaying(std::string_view name) const;
  // nullptr when stopped.
  const AnimationClip* currentClip() const;
  double time() const { return _playback.time(); }
  float normalizedTime() const;

  AnimationEvents& animationEvents() { return _events; }

  void OnEnable() override;
  void OnUpdate() override;

 private:
  // An index, not a pointer, so that a copied component plays its own clips.
  int _playing = -1;
  ClipPlayback _playback;
  AnimationEvents _events;
};

}  // namespace sf
