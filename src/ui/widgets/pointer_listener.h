// How screens hear their buttons: pointer events as plain callbacks, with a click sound and a long press.
#pragma once

#include <concepts>
#include <source_location>
#include <string>

#include "engine/prelude.h"

class PointerListener : public Component, public PointerHandler {
 public:
  using VoidDelegate = Event<Ref<SceneObject>>;

  /// The listener of `go`, which gets one if need be. The last caller's sound wins.
  static Ref<PointerListener> Get(const Ref<SceneObject>& go, std::string clickAudio = "");

  PointerListener();

  void OnPointerClick(const PointerEvent& event) override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnPointerEnter(const PointerEvent& event) override { onEnter(object()); }
  void OnPointerExit(const PointerEvent& event) override;

  std::string mAudioType;
  VoidDelegate onClick, onDown, onEnter, onExit, onUp, onLongPress;

 protected:
  PointerListener(std::initializer_list<PointerAction> actions) : PointerHandler(actions) { Rest(); }
  void Update() override;
  double NextWork() const override;
  void OnDisable() override { isDown_ = false; }

 private:
  bool IsInteractable() const;

  bool isDown_ = false;
  double time_ = 0;

  TEMPLATE_FIELDS(PointerListener, Component, mAudioType)
};

/// For the object of a scroll view. A plain listener leaves drags to whatever lies around it.
class PointerListenerContainDrag : public PointerListener {
 public:
  using VoidDelegateDrag = Event<Ref<SceneObject>, const PointerEvent&>;

  static Ref<PointerListenerContainDrag> Get(const Ref<SceneObject>& go, std::string clickAudio = "");

  PointerListenerContainDrag();

  void OnBeginDrag(const PointerEvent& event) override { onDragStart(object(), event); }
  void OnDrag(const PointerEvent& event) override { onDrag(object(), event); }
  void OnEndDrag(const PointerEvent& event) override { onDragEnd(object(), event); }

  VoidDelegateDrag onDragStart, onDrag, onDragEnd;

  TEMPLATE_FIELDS(PointerListenerContainDrag, PointerListener)
};

/// Makes `handler` the one click handler of `button`. A button that is not there, such as a reference that no
/// template set, is an error that names the caller's line: the player would find it dead without a word.
void OnClick(const Ref<SceneObject>& button, PointerListener::VoidDelegate::Handler handler,
             std::source_location caller = std::source_location::current());
/// The same for a button that a template may leave out, which is then passed by. Only an `OptionalRef` itself
/// picks this one: an object converts to both.
template <std::same_as<OptionalRef<SceneObject>> Optional>
void OnClick(const Optional& button, PointerListener::VoidDelegate::Handler handler) {
  if (button) PointerListener::Get(button)->onClick = std::move(handler);
}
