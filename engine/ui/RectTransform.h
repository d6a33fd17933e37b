#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/services/ScreenRect.h"

namespace sf {

// The rectangle of an interface element, next to the object's Transform (which it does not
// replace). Anchors are fractions of the parent's rectangle; offsets are the distances, in canvas
// units, from those anchor points to this rectangle's lower-left and upper-right corners; the
// pivot is the point of the rectangle (as fractions of its size) that sits at the Transform's
// position.
//
// The canvas's layout pass owns the Transform's local x and y: it writes the pivot's place in
// the parent's rectangle there. Code may still move the Transform (an aim marker does, in
// screen pixels): the next layout notices that the local position is not what it wrote and moves
// both offsets by the difference, so the element stays where it was put. Local z, rotation and
// scale stay the Transform's own.
class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 offsetMin{-50.0f, -50.0f};
  glm::vec2 offsetMax{50.0f, 50.0f};
  glm::vec2 pivot{0.5f, 0.5f};

  // The pivot's distance from the anchors' reference point (the anchors' box at the pivot).
  glm::vec2 anchoredPosition() const { return offsetMin + pivot * sizeDelta(); }
  void SetAnchoredPosition(const glm::vec2& position);
  // How much larger the rectangle is than the anchors' box.
  glm::vec2 sizeDelta() const { return offsetMax - offsetMin; }
  void SetSizeDelta(const glm::vec2& size);
  // Anchors and offsets that make the rectangle fill its parent exactly.
  void Stretch();

  // The rectangle from the last layout, in this object's local units, the pivot at (0, 0).
  const Rect& rect() const { return _rect; }
  // Its corners in world space (for a screen-space canvas: screen pixels), bottom-left first,
  // counter-clockwise.
  void GetWorldCorners(glm::vec3 (&corners)[4]) const;

  // Places the rectangle inside the parent's (in the parent's local units) and writes the
  // Transform's local x and y.
  void Layout(const Rect& parentRect);
  // For a rectangle with no parent rectangle (a canvas in the world): its size is sizeDelta and
  // the Transform is left alone.
  void LayoutFree();

 private:
  Rect _rect;
  glm::vec2 _writtenPosition{0};
  bool _laidOut = false;
};

}  // namespace sf
