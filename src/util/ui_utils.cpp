/*
 * Makes, attaches, marks and hides scene objects, runs delayed work and small animations, and
 * formats clock digits. DelayExecuteAction and DelayDesOrDisObject hand their routines to the root
 * host, while MoveAnim and ScaleAnim return theirs to the caller. A delayed removal waits or
 * fades, then destroys or hides the target, and calls its action last.
 */
#include "util/ui_utils.h"

#include <numbers>

#include <fmt/format.h>

#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "util/global_variable_utils.h"
#include "util/log_utils.h"
#include "util/root_host.h"

namespace {

// With the pause below, MoveAnim rises by about one unit a second.
constexpr float kCreepStep = 0.1f;
constexpr double kCreepSeconds = 0.1;

// Holds the number that SetAllChildrenLayer writes and LayerOf reads; an object without this
// component counts as layer 0.
struct ObjectLayer : Component {
  int layer = 0;
};

Routine RunLater(double seconds, Action action) {
  if (seconds > 0) co_yield Wait::RealSeconds(seconds);
  try {
    action();
  } catch (const std::exception& error) {
    LogUtils::Log(error.what());
  }
}

Routine FadeOut(Ref<CanvasGroup> group, float seconds) {
  // Stops the group from catching the pointer while it is still partly visible.
  group->SetBlocksRaycasts(false);
  while (group && group->alpha() > 0) {
    // Takes off the frame's share: 0.1 s of a 0.5 s fade lowers alpha by 0.2. A group that starts
    // at half alpha is done in half the time. Without a duration it drops to 0 at once, which
    // avoids dividing by zero.
    group->SetAlpha(seconds > 0 ? Clamp01(group->alpha() - Clock::DeltaTime() / seconds) : 0);
    co_yield Wait::EndOfFrame();
  }
}

Routine RemoveLater(Ref<SceneObject> target, float seconds, bool destroy, bool fade, Action action) {
  // Must be read before GetOrAdd below, which would make the answer true whenever it fades.
  const bool hadGroup = target && target->Get<CanvasGroup>();
  const Ref<CanvasGroup> group = fade && target ? target->GetOrAdd<CanvasGroup>() : nullptr;
  if (group) {
    co_yield FadeOut(group, seconds);
  } else {
    co_yield Wait::RealSeconds(seconds);
  }
  if (target && destroy) {
    target->Destroy();
  } else if (target) {
    target->SetActive(false);
    // A hidden object may be shown again, so its alpha is restored, and a group added just for the
    // fade is taken off.
    if (group) group->SetAlpha(1);
    if (group && !hadGroup) group->RemoveNow();
  }
  action();
}

}  // namespace

Ref<SceneObject> UIUtils::CreateGameObject(const Ref<SceneObject>& parent, const std::string& name,
                                           Vec3 position, Vec3 angle) {
  const Ref<SceneObject> object = SceneObject::Create(name.empty() ? "engine::SceneObject" : name, parent);
  object->rect().SetLocalPosition(position);
  object->rect().SetEulerAngles(angle);
  return object;
}

void UIUtils::AttachAndReset(const Ref<SceneObject>& go, const Ref<SceneObject>& parent,
                             const Ref<SceneObject>& model) {
  FrameworkNecessaryUtils::AttachAndReset(*go, parent, model);
}

void UIUtils::DestroyChildren(const Ref<SceneObject>& parent) {
  // Counts down so that the indices still to be visited stay valid even if a destroyed child
  // leaves the list at once.
  for (int i = parent->childCount() - 1; i >= 0; --i) parent->child(i)->Destroy();
}

void UIUtils::SetAllChildrenActive(const Ref<SceneObject>& trans, bool active) {
  for (const Ref<SceneObject>& child : trans->children()) {
    if (child) child->SetActive(active);
  }
}

Ref<Image> UIUtils::AddImage(const Ref<SceneObject>& target, SpritePtr sprite) {
  // Inactive while the image is set up, so it comes to life with its sprite and size in place. The
  // target ends up active even if it was hidden before.
  target->SetActive(false);
  const Ref<Image> image = target->GetOrAdd<Image>();
  image->SetSprite(std::move(sprite));
  image->SetNativeSize();
  target->SetActive(true);
  return image;
}

Vec2 UIUtils::AngleToVector2D(float angle) {
  const float radians = angle * std::numbers::pi_v<float> / 180;
  return {std::cos(radians), std::sin(radians)};
}

Rect UIUtils::GetRectInCanvas(const Ref<SceneObject>& canvas, const Ref<SceneObject>& rectTrans) {
  const std::optional<engine::Transform> toCanvas = canvas->rect().toWorld().Inverse();
  if (!toCanvas) throw std::runtime_error("Getting the rectangle in the canvas failed.");
  return rectTrans->rect().bounds().Moved(toCanvas->Point(rectTrans->rect().position()));
}

// Measured from the middle of the screen: on 1920 by 1080, the point (100, 100) gives (-860,
// -440).
Vec2 UIUtils::GetMouseCenterPosInCanvas() { return engine::Input::Position() - Screen::Size() / 2.0f; }

void UIUtils::AttachCanvas(const Ref<SceneObject>& go, int layer) {
  go->GetOrAdd<engine::Canvas>()->SetSortingOrder(layer);
}

void UIUtils::DetachCanvas(const Ref<SceneObject>& go) {
  if (const auto canvas = go->Get<engine::Canvas>()) canvas->RemoveNow();
}

void UIUtils::SetCanvasRaycaster(const Ref<SceneObject>& canvasTransform, bool isEnable) {
  if (const auto canvas = canvasTransform->Get<engine::Canvas>()) canvas->SetTakesPointer(isEnable);
}

void UIUtils::SetAllChildrenLayer(const Ref<SceneObject>& tf, int layer) {
  tf->GetOrAdd<ObjectLayer>()->layer = layer;
  for (const Ref<SceneObject>& child : tf->children()) child->GetOrAdd<ObjectLayer>()->layer = layer;
}

int UIUtils::LayerOf(const Ref<SceneObject>& go) {
  const Ref<ObjectLayer> mark = go->Get<ObjectLayer>();
  return mark ? mark->layer : 0;
}

RoutineHandle UIUtils::DelayExecuteAction(double delayTime, Action ua) {
  return RootHost().StartRoutine(RunLater(delayTime, std::move(ua)));
}

void UIUtils::DelayDesOrDisObject(const Ref<SceneObject>& target, float delayTime, bool isDestroy,
                                  bool isFadeOut, Action ua) {
  RootHost().StartRoutine(RemoveLater(target, delayTime, isDestroy, isFadeOut, std::move(ua)));
}

Routine UIUtils::MoveAnim(Ref<SceneObject> content, float endPos) {
  while (content && std::abs(content->rect().anchoredPosition().y) < endPos) {
    content->rect().SetAnchoredPosition(content->rect().anchoredPosition() + Vec2(0, kCreepStep));
    co_yield Wait::Seconds(kCreepSeconds);
  }
}

Routine UIUtils::ScaleAnim(Ref<SceneObject> target, Vec3 to, float speed) {
  const Vec3 from = target->rect().localScale();
  // Speed 2 takes half a second. Without the test of speed, a speed of zero would never advance
  // time and the loop would not end.
  for (float time = 0; speed > 0 && time < 1;) {
    time += Clock::DeltaTime() * speed;
    target->rect().SetLocalScale(Lerp(from, to, time));
    co_yield Wait::EndOfFrame();
  }
  // Frames rarely land on exactly 1, so the final scale is set outright.
  target->rect().SetLocalScale(to);
}

// Minutes do not wrap at an hour: 125 is "02:05" and 3600 is "60:00".
std::string UIUtils::GetTimeStrToMS(int time) { return fmt::format("{:02}:{:02}", time / 60, time % 60); }

std::string UIUtils::GetTimeStrToHMS(int time) {
  // The remainder keeps the minutes below 60, so 3725 is "01:02:05"; hours run on past a day.
  return fmt::format("{:02}:{}", time / 3600, GetTimeStrToMS(time % 3600));
}
