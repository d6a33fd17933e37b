#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/EnabledList.h"
#include "engine/render/Material.h"

namespace sf {

// The base of what the front end draws: a mesh with a material. The material is shared until
// the game asks for the renderer's own copy; from then on this renderer draws its copy, and
// changing the copy changes this renderer alone. Drawn only while enabled and active.
class Renderer : public Component {
 public:
  Renderer() = default;
  Renderer(const Renderer& other);
  ~Renderer() override;

  // Every renderer that is active and enabled now, of every engine, in no fixed order (see
  // EnabledList): what the front end draws. A kind of renderer that overrides OnEnable or
  // OnDisable calls these too.
  static const std::vector<Renderer*>& Enabled();
  void OnEnable() override;
  void OnDisable() override;

  // What is drawn: the renderer's own copy once there is one, else the shared record.
  Material* sharedMaterial() const { return _own ? _own.get() : _shared; }
  // Draws `material` from now on; drops the renderer's own copy.
  void SetSharedMaterial(Material* material);
  // The renderer's own copy, made from the shared record on first use (one allocation per
  // renderer, when the game first changes its colour; a renderer with no material gets an
  // empty one).
  Material& material();
  bool hasOwnMaterial() const { return _own != nullptr; }

  // The box around the drawn mesh, in the mesh's space and in the world.
  virtual Bounds localBounds() const = 0;
  Bounds bounds() const;

 private:
  Material* _shared = nullptr;
  std::unique_ptr<Material> _own;
  EnabledPlace _enabledPlace;  // in Enabled()
};

}  // namespace sf
