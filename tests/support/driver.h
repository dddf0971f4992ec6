// Plays the app as a player would: every tap goes through the real hit test.
//
// A path such as "MainNode/btnMenu" names shown objects from the outside in; each name may lie any depth
// below the one before. Where several match, the topmost wins.
#pragma once

#include <string>
#include <string_view>

#include "support/test_engine.h"

class Driver : public TestEngine {
 public:
  /// Empty unless it is shown.
  Ref<SceneObject> find(std::string_view path) const;
  bool isShown(std::string_view path) const { return static_cast<bool>(find(path)); }
  Ref<SceneObject> waitFor(std::string_view path, double seconds = 10);
  void waitUntilGone(std::string_view path, double seconds = 10);
  template <class T>
  Ref<T> get(std::string_view path) {
    return waitFor(path)->Get<T>();
  }
  /// Of the first shown text at or below `path`.
  std::string textOf(std::string_view path);

  /// Waits until the object rests and nothing covers it, turning the wheel if it is out of view. Throws,
  /// naming what covers it, when that does not happen.
  Vec2 reach(std::string_view path);
  void tap(std::string_view path) { tapAt(reach(path)); }
  void tapAt(Vec2 point);
  /// Holds still for `pauseFrames` before letting go; without a pause it is a flick.
  void drag(std::string_view path, Vec2 by, int pauseFrames = 0);
  void dragBetween(Vec2 from, Vec2 to, int frames = 10, int pauseFrames = 0);
  void press(Vec2 point);
  void moveTo(Vec2 point);
  void release();
  /// Taps the input field and types over what it holds.
  void type(std::string_view path, const std::string& text);
  void back();

  /// Lets animations settle, and fails the test if a shown text overflows or is a raw text id. With
  /// PELMORA_SHOTS=FOLDER it saves NAME.png there; with PELMORA_SHAPES=1 too, at 9:21 and 3:4 as well.
  void screenshot(const std::string& name, double settleSeconds = 0.5);
};
