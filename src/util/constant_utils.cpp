/*
 * Looks everything up at the time of the call: the paths are built on the engine's data folder,
 * and the alive flag is a reference into shared state, false until set.
 */
#include "util/constant_utils.h"

#include "engine/device/device.h"
#include "engine/engine.h"

using engine::Engine;

std::string ConstantUtils::TUMOPackageName() { return engine::Device::ApplicationIdentifier(); }

std::filesystem::path ConstantUtils::PrintScreenPath() {
  return Engine::Current().dataFolder() / "PrintScreen/shareImg.jpg";
}

std::filesystem::path ConstantUtils::LogErrorPath() { return Engine::Current().dataFolder() / "LogError/"; }

bool& Constant::AppAlive() {
  struct Alive {
    bool value = false;
  };
  return engine::Shared<Alive>().value;
}
