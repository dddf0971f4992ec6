// Chores of the interface: making and attaching objects, delays, clock digits and screenshots.
// Its routines run on the root object, and outlive the screen that started them.
#pragma once

#include <boost/core/demangle.hpp>

#include "engine/prelude.h"

class UIUtils {
 public:
  using Picture = engine::Picture;
  using PictureAction = Callback<const Picture&>;
  using Objects = std::vector<Ref<SceneObject>>;

  // Objects.

  /// Without a name, it is named after its class.
  static Ref<SceneObject> CreateGameObject(const Ref<SceneObject>& parent, const std::string& name = "",
                                           Vec3 position = Vec3(0), Vec3 angle = Vec3(0));
  template <std::derived_from<Component> T>
  static Ref<T> CreateGameObject(const Ref<SceneObject>& parent, const std::string& name = "",
                                 Vec3 position = Vec3(0), Vec3 angle = Vec3(0)) {
    const std::string given = name.empty() ? boost::core::demangle(typeid(T).name()) : name;
    return CreateGameObject(parent, given, position, angle)->Add<T>();
  }
  /// With the size and the place of `model`, or else with none.
  static void AttachAndReset(const Ref<SceneObject>& go, const Ref<SceneObject>& parent,
                             const Ref<SceneObject>& model = nullptr);
  static void DestroyChildren(const Ref<SceneObject>& parent);
  static void SetAllChildrenActive(const Ref<SceneObject>& trans, bool active);
  /// At the sprite's own size.
  static Ref<Image> AddImage(const Ref<SceneObject>& target, SpritePtr sprite);
  template <class T>
  static Ref<T> GetOrCreate(const Ref<SceneObject>& go) {
    return go->GetOrAdd<T>();
  }
  static Vec2 AngleToVector2D(float angle);

  // Canvases.

  /// In the local space of `canvas`. Throws `std::runtime_error` when that is scaled to nothing.
  static Rect GetRectInCanvas(const Ref<SceneObject>& canvas, const Ref<SceneObject>& rectTrans);
  /// In canvas units.
  static Vec2 GetMouseCenterPosInCanvas();
  /// Draws and hits the object by `layer`, and no longer by its place in the tree.
  static void AttachCanvas(const Ref<SceneObject>& go, int layer);
  static void DetachCanvas(const Ref<SceneObject>& go);
  static void SetCanvasRaycaster(const Ref<SceneObject>& canvasTransform, bool isEnable);
  /// Of the object and its children, but no deeper. A layer is a number for code to sort objects by.
  static void SetAllChildrenLayer(const Ref<SceneObject>& tf, int layer);
  static int LayerOf(const Ref<SceneObject>& go);

  // Time.

  /// After `delayTime` seconds of real time, or at once without any. What `ua` throws goes to the debug log.
  static RoutineHandle DelayExecuteAction(double delayTime, Action ua);
  /// Destroys or hides `target` after `delayTime`, over which it may fade.
  static void DelayDesOrDisObject(const Ref<SceneObject>& target, float delayTime, bool isDestroy,
                                  bool isFadeOut, Action ua = nullptr);
  /// Creeps upwards until it is `endPos` from its anchor.
  static Routine MoveAnim(Ref<SceneObject> content, float endPos);
  /// Grows or shrinks `target` from its present scale to `to`, at `speed` whole changes a second; at once
  /// without a speed.
  static Routine ScaleAnim(Ref<SceneObject> target, Vec3 to, float speed);
  static std::string GetTimeStrToMS(int time);
  static std::string GetTimeStrToHMS(int time);

  // Screenshots. Areas are in canvas units, an empty one is the whole screen, and pictures have the
  // window's resolution.

  /// The picture has the area's size, and what was read lies at `dest` from its lower left corner.
  static Picture PrintScreen(const Rect& rect, Vec2 dest = Vec2(0));
  static Routine CameraScreenShot(PictureAction ua, Rect rect = {});
  /// All of a scrolling `content`, in slices that are read from the bottom of the screen, while `hides` are
  /// hidden. The content stays where the last slice needed it. Without content, it is the screen.
  static void PrintScreenLong(const Ref<SceneObject>& content, float startPosY, float cutHeight,
                              PictureAction ua, Objects hides = {});
  /// The slices for a length of `rectLong`. Throws `std::invalid_argument` for slices without height.
  static std::vector<Rect> SpritTexture(float rectLong, float cutHeight);
  /// `isHide` true shows them.
  static void OnScreenShotHide(const Objects& hides, bool isHide);
  /// Stacks pictures that are given top first.
  static Picture JointScreen(std::vector<Picture> pictures);
  /// Stacks pictures that are given bottom first, at the left edge.
  static Picture MergeImage(const std::vector<Picture>& pictures);
};
