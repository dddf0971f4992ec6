/*
 * Shows the poses of animation tracks on a target: ValueAt turns an interval and a progress into a
 * value, which is set as the track's property. Init has to come before PlayAnimation, since it
 * takes the target and, if there are keys, already shows the start pose. Colour and fill tracks
 * without their component do nothing, while an alpha track adds the canvas group it lacks.
 */
#include "ui/widgets/animation_tracks.h"

using keyframes::ValueAt;

void CommonAnimationBase::Init(const Ref<SceneObject>& target) {
  currentGameObject = target;
  if (GetAnimationListCount() > 0) PlayAnimation(GetCurrentStartIndex(), start().progress);
}

void CommonAnimationPoint::PlayAnimation(int startIndex, float progress) {
  keyframes::SetPoint(rtf(), caSpace, ValueAt(pointList, {startIndex, progress}));
}

void CommonAnimationAngle::PlayAnimation(int startIndex, float progress) {
  rtf().SetEulerAngles(ValueAt(angleList, {startIndex, progress}));
}

void CommonAnimationScale::PlayAnimation(int startIndex, float progress) {
  rtf().SetLocalScale(ValueAt(scaleList, {startIndex, progress}));
}

void CommonAnimationColor::Init(const Ref<SceneObject>& target) {
  // Looked up before the base Init, which already plays the start pose and would otherwise colour
  // the graphic of an earlier target or none.
  graphic = target->Get<Graphic>();
  CommonAnimationBase::Init(target);
}

void CommonAnimationColor::PlayAnimation(int startIndex, float progress) {
  if (graphic) graphic->SetColor(ValueAt(colorList, {startIndex, progress}));
}

void CommonAnimationAlpha::Init(const Ref<SceneObject>& target) {
  const Ref<CanvasGroup> found = target->Get<CanvasGroup>();
  // A group left by an interrupted play is still the track's own.
  if (!found || found != cg) hadCanvas = static_cast<bool>(found);
  cg = found;
  CommonAnimationBase::Init(target);
}

void CommonAnimationAlpha::PlayAnimation(int startIndex, float progress) {
  // Added only when a pose is shown, so a track without keys leaves the object as it was.
  if (!cg) cg = currentGameObject->GetOrAdd<CanvasGroup>();
  cg->SetAlpha(ValueAt(alphaList, {startIndex, progress}));
}

void CommonAnimationAlpha::PlayEndAction() {
  // The added group goes before the end action runs, so that the action finds the object without
  // it.
  if (cg && !hadCanvas) cg->RemoveNow();
  CommonAnimationBase::PlayEndAction();
}

void CommonAnimationSize::PlayAnimation(int startIndex, float progress) {
  rtf().SetSizeDelta(ValueAt(sizeList, {startIndex, progress}));
}

void CommonAnimationFillAmount::Init(const Ref<SceneObject>& target) {
  image = target->Get<Image>();
  CommonAnimationBase::Init(target);
}

void CommonAnimationFillAmount::PlayAnimation(int startIndex, float progress) {
  if (image) image->SetFillAmount(ValueAt(fillAmountList, {startIndex, progress}));
}
