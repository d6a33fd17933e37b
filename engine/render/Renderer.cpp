#include "engine/render/Renderer.h"

#include "engine/core/Transform.h"
#include "engine/render/EnabledList.h"

namespace sf {
namespace {

// Never destroyed: a renderer that outlives the program's static objects still leaves it safely.
EnabledList<Renderer>& EnabledRenderers() {
  static auto* list = new EnabledList<Renderer>(1 << 14);
  return *list;
}

}  // namespace

Renderer::~Renderer() { EnabledRenderers().Leave(_enabledPlace, &Renderer::_enabledPlace); }

const std::vector<Renderer*>& Renderer::Enabled() { return EnabledRenderers().members(); }

void Renderer::OnEnable() { EnabledRenderers().Join(this, _enabledPlace); }

void Renderer::OnDisable() { EnabledRenderers().Leave(_enabledPlace, &Renderer::_enabledPlace); }

// A copied renderer (an object template's instance) gets a copy of the original's own
// material, never the same one, or the two would change each other's colour.
Renderer::Renderer(const Renderer& other)
    : Component(other),
      _shared(other._shared),
      _own(other._own ? std::make_unique<Material>(*other._own) : nullptr) {}

void Renderer::SetSharedMaterial(Material* material) {
  _shared = material;
  _own.reset();
}

Material& Renderer::material() {
  if (!_own) _own = _shared ? std::make_unique<Material>(*_shared) : std::make_unique<Material>();
  return *_own;
}

Bounds Renderer::bounds() const {
  return localBounds().Transformed(transform().localToWorldMatrix());
}

}  // namespace sf
