// The tracks of a CommonAnimationNew: each is a list of keys for one property, with a time and a delay.
#pragma once

#include "ui/widgets/keyframes.h"

class CommonAnimationBase {
 public:
  virtual ~CommonAnimationBase() = default;

  /// Takes `target` and shows the start pose on it.
  virtual void Init(const Ref<SceneObject>& target);
  /// In intervals between keys a second.
  virtual float GetSpeed() const { return keyframes::SpeedOf(GetAnimationListCount(), playTime); }
  virtual int GetCurrentStartIndex() const { return start().interval; }
  virtual int GetAnimationListCount() const = 0;
  /// Shows the pose at `progress` of the way from key `startIndex` to the next. There must be keys.
  virtual void PlayAnimation(int startIndex, float progress) = 0;
  virtual void PlayEndAction() { endAction(); }

  /// Each complete play turns `foward` round.
  bool pingPong = false;
  bool foward = true;
  /// Plays when an animator without `isAutoPlay` is enabled.
  bool autoPlay = false;
  /// Game time for all the keys.
  float playTime = 1;
  /// Real time before it starts.
  float delayTime = 0;
  Ref<SceneObject> currentGameObject;
  Action endAction;

 protected:
  LayoutRect& rtf() const { return currentGameObject->rect(); }

 private:
  keyframes::Place start() const { return keyframes::StartOf(GetAnimationListCount(), foward); }

  TEMPLATE_STRUCT(CommonAnimationBase, pingPong, foward, autoPlay, playTime, delayTime)
};

class CommonAnimationPoint : public CommonAnimationBase {
 public:
  using CASpace = keyframes::CASpace;

  int GetAnimationListCount() const override { return static_cast<int>(pointList.size()); }
  void PlayAnimation(int startIndex, float progress) override;

  std::vector<Vec3> pointList;
  CASpace caSpace = CASpace::TransformSelf;

  TEMPLATE_FIELDS(CommonAnimationPoint, CommonAnimationBase, pointList, caSpace)
};

class CommonAnimationAngle : public CommonAnimationBase {
 public:
  int GetAnimationListCount() const override { return static_cast<int>(angleList.size()); }
  void PlayAnimation(int startIndex, float progress) override;

  /// Plain numbers: from 0 to 360 is a whole turn.
  std::vector<Vec3> angleList;

  TEMPLATE_FIELDS(CommonAnimationAngle, CommonAnimationBase, angleList)
};

class CommonAnimationScale : public CommonAnimationBase {
 public:
  int GetAnimationListCount() const override { return static_cast<int>(scaleList.size()); }
  void PlayAnimation(int startIndex, float progress) override;

  std::vector<Vec3> scaleList;

  TEMPLATE_FIELDS(CommonAnimationScale, CommonAnimationBase, scaleList)
};

class CommonAnimationColor : public CommonAnimationBase {
 public:
  void Init(const Ref<SceneObject>& target) override;
  int GetAnimationListCount() const override { return static_cast<int>(colorList.size()); }
  void PlayAnimation(int startIndex, float progress) override;

  std::vector<Color> colorList;
  Ref<Graphic> graphic;

  TEMPLATE_FIELDS(CommonAnimationColor, CommonAnimationBase, colorList)
};

/// A canvas group that the track had to add goes when it ends, and the object is opaque again.
class CommonAnimationAlpha : public CommonAnimationBase {
 public:
  void Init(const Ref<SceneObject>& target) override;
  int GetAnimationListCount() const override { return static_cast<int>(alphaList.size()); }
  void PlayAnimation(int startIndex, float progress) override;
  void PlayEndAction() override;

  std::vector<float> alphaList;
  Ref<CanvasGroup> cg;
  bool hadCanvas = false;

  TEMPLATE_FIELDS(CommonAnimationAlpha, CommonAnimationBase, alphaList)
};

class CommonAnimationSize : public CommonAnimationBase {
 public:
  int GetAnimationListCount() const override { return static_cast<int>(sizeList.size()); }
  void PlayAnimation(int startIndex, float progress) override;

  std::vector<Vec2> sizeList;

  TEMPLATE_FIELDS(CommonAnimationSize, CommonAnimationBase, sizeList)
};

class CommonAnimationFillAmount : public CommonAnimationBase {
 public:
  void Init(const Ref<SceneObject>& target) override;
  int GetAnimationListCount() const override { return static_cast<int>(fillAmountList.size()); }
  void PlayAnimation(int startIndex, float progress) override;

  std::vector<float> fillAmountList;
  Ref<Image> image;

  TEMPLATE_FIELDS(CommonAnimationFillAmount, CommonAnimationBase, fillAmountList)
};
