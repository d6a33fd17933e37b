/*
 * Turns anchors and offsets into a rectangle around the pivot and a Transform position. The
 * setters change only anchors and offsets, so rect() and the corners keep their old values until
 * the next Layout or LayoutFree.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Transform.h"

namespace sf {

void RectTransform::SetAnchoredPosition(const glm::vec2& position) {
  const glm::vec2 delta = position - anchoredPosition();
  offsetMin += delta;
  offsetMax += delta;
}

void RectTransform::SetSizeDelta(const glm::vec2& size) {
  const glm::vec2 keep = anchoredPosition();
  // Puts the anchored position at zero before the kept one is restored: pivot 0.5 and size 100
  // give -50 and 50.
  offsetMin = -pivot * size;
  offsetMax = offsetMin + size;
  SetAnchoredPosition(keep);
}

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  offsetMin = {0, 0};
  offsetMax = {0, 0};
}

void RectTransform::GetWorldCorners(glm::vec3 (&corners)[4]) const {
  const Transform& t = transform();
  corners[0] = t.TransformPoint({_rect.x, _rect.y, 0});
  corners[1] = t.TransformPoint({_rect.xMax(), _rect.y, 0});
  corners[2] = t.TransformPoint({_rect.xMax(), _rect.yMax(), 0});
  corners[3] = t.TransformPoint({_rect.x, _rect.yMax(), 0});
}

void RectTransform::Layout(const Rect& parentRect) {
  Transform& t = transform();
  const glm::vec3 local = t.localPosition();
  // Written x 10, now 15: both offsets gain 5, so the position computed below agrees with the
  // move.
  if (_laidOut && glm::vec2(local) != _writtenPosition) {
    SetAnchoredPosition(anchoredPosition() + glm::vec2(local) - _writtenPosition);
  }
  const glm::vec2 parentMin = parentRect.min();
  const glm::vec2 parentSize = parentRect.size();
  const glm::vec2 min = parentMin + anchorMin * parentSize + offsetMin;
  const glm::vec2 max = parentMin + anchorMax * parentSize + offsetMax;
  const glm::vec2 size = max - min;
  const glm::vec2 pivotAt = min + pivot * size;
  _rect = Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  if (glm::vec2(local) != pivotAt) t.SetLocalPosition({pivotAt.x, pivotAt.y, local.z});
  _writtenPosition = pivotAt;
  _laidOut = true;
}

void RectTransform::LayoutFree() {
  const glm::vec2 size = sizeDelta();
  _rect = Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  // Without a reset, a later Layout would compare against an outdated written position and shift
  // the offsets.
  _laidOut = false;
}

}  // namespace sf
