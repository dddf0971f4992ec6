// The engine's everyday vocabulary, as game code spells it. Rarer things keep their own header and prefix.
#pragma once

#include "engine/assets/bundle.h"
#include "engine/callback.h"
#include "engine/clock.h"
#include "engine/geometry.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/render/screen.h"
#include "engine/scene/component.h"
#include "engine/shared.h"
#include "engine/templates/register.h"
#include "engine/templates/template.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/utf8.h"

using engine::Action, engine::Bind, engine::Callback, engine::Event, engine::Unowned;
using engine::AudioClipPtr, engine::BundlePtr, engine::SpritePtr;
using engine::Button, engine::InputField, engine::Selectable, engine::Slider, engine::Toggle,
    engine::ToggleGroup;
using engine::CanvasGroup, engine::Graphic, engine::Image, engine::Text;
using engine::Clamp01, engine::Color, engine::Lerp, engine::Rect, engine::Vec2, engine::Vec3;
using engine::Clock, engine::Random;
using engine::Component, engine::LayoutRect, engine::SceneObject;
using engine::ForceLayout, engine::GridLayout, engine::HorizontalLayout, engine::VerticalLayout;
using engine::Instantiate, engine::Spawn;
using engine::OptionalRef, engine::Ref, engine::Shared, engine::Tracked;
using engine::PointerAction, engine::PointerEvent, engine::PointerHandler;
using engine::RecyclingList, engine::Screen, engine::ScrollView;
using engine::Routine, engine::RoutineHandle, engine::Wait;
namespace utf8 = engine::utf8;
