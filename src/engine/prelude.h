// The engine's everyday vocabulary, as game code spells it. Rarer things keep their own header and prefix.
#pragma once

#include "engine/assets/bundle.h"
#include "engine/callback.h"
#include "engine/clock.h"
#include "engine/geometry.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene/component.h"
#include "engine/shared.h"
#include "engine/utf8.h"

using engine::Action, engine::Bind, engine::Callback, engine::Event, engine::Unowned;
using engine::AudioClipPtr, engine::BundlePtr, engine::SpritePtr;
using engine::Clamp01, engine::Color, engine::Lerp, engine::Rect, engine::Vec2, engine::Vec3;
using engine::Clock, engine::Random;
using engine::Component, engine::LayoutRect, engine::SceneObject;
using engine::OptionalRef, engine::Ref, engine::Shared, engine::Tracked;
using engine::Routine, engine::RoutineHandle, engine::Wait;
namespace utf8 = engine::utf8;
