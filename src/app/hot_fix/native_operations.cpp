/*
 * Serves the calls that hot-fix script code makes into native code. ServeHotFix looks an operation
 * up by its text name in a single table and runs it on a list of script values, which are told
 * apart by position alone; where an operation works on an object or component, that comes first.
 * The result goes back as a ScriptValue. Calls the other way, for handlers, new adaptors and
 * enumerator steps, reach the script domain under the names "Run", "Attach" and "Step". Wrong
 * arguments and unknown names are reported by exceptions that leave ServeHotFix.
 */
#include "app/hot_fix/native_operations.h"

#include "app/eternal_game_object.h"
#include "app/hot_fix/adaptors.h"
#include "engine/web/web_request.h"
#include "framework/class_name.h"
#include "framework/page_manager.h"
#include "framework/tips.h"
#include "net/message_event_pool_manager.h"
#include "protocol/envelope.pb.h"
#include "ui/widgets/scroll_rect_child_center.h"

namespace {

using engine::ScriptObjectPtr, engine::ScriptValue;

/// One call's arguments, by position.
struct Call {
  // The reference can be empty, which is what the Alive operation reports and AddManaged tests
  // for.
  template <class T>
  Ref<T> Target(size_t index = 0) const {
    return arguments.at(index).AsRef<T>();
  }
  const std::string& Text(size_t index) const { return arguments.at(index).As<std::string>(); }
  bool Flag(size_t index) const { return arguments.at(index).As<bool>(); }
  const ScriptObjectPtr& Managed(size_t index) const { return arguments.at(index).As<ScriptObjectPtr>(); }

  /// A managed node or page that asks for one of its own operations means its base's.
  bool IsManaged() const { return dynamic_cast<ScriptBinding*>(Target<Tracked>().get()) != nullptr; }

  /// A managed delegate as a native callback that takes `Args`.
  template <class... Args>
  Callback<Args...> Handler(size_t index) const {
    // An empty value in place of a delegate gives an empty callback. Where a handler is assigned
    // and not added, as in PointerListener.OnClick, this takes the previous handler away.
    if (std::holds_alternative<std::monostate>(arguments.at(index).value)) return nullptr;
    // The delegate is captured by value, so it stays held for as long as the callback exists, long
    // after the Call is gone. "Run" receives two things, the delegate and a list of its arguments:
    // a toggle switched on sends a list with the single value true.
    return Unowned([action = Managed(index)](Args... args) {
      CallHotFix(action->domain(), "Run", {action, HotFixArguments{ScriptValue(args)...}});
    });
  }

  // This only refers to the caller's list, so a Call must not outlive its operation. Whatever runs
  // later has to copy what it needs first.
  const ScriptValue::List& arguments;
};

/// An operation may give a result or none.
struct Operation {
  // Left implicit so that the table can list lambdas and function pointers directly.
  template <class Function>
  Operation(Function function)
      : run([function](const Call& call) -> ScriptValue {
          // Decided at compile time by the callable's return type: Object.SetActive answers with
          // an empty value, Object.Name with its string converted to a ScriptValue.
          if constexpr (std::is_void_v<decltype(function(call))>) {
            function(call);
            return {};
          } else {
            return function(call);
          }
        }) {}

  std::function<ScriptValue(const Call&)> run;
};

// The type is looked up before the target is touched, so an unknown name throws and leaves the
// object as it was.
Ref<Component> AddNative(const Call& call) {
  const engine::ComponentType* type = engine::ComponentType::Named(call.Text(1));
  if (!type) throw std::invalid_argument("there is no component " + call.Text(1));
  return call.Target<SceneObject>()->Add(type->create());
}

/// Bound before it joins the object, so that the instance hears of its own creation.
void AddManaged(const Call& call) {
  const Ref<SceneObject> object = call.Target<SceneObject>();
  // Tested before anything is bound. Otherwise a dead target would come to light only at the last
  // step, after the script instance had been told of its adaptor.
  if (!object) throw engine::DeadReference(typeid(SceneObject*));
  std::unique_ptr<Component> adaptor = engine::ComponentType::Named(call.Text(1))->create();
  const ScriptObjectPtr& instance = call.Managed(2);
  // Casting to a reference throws std::bad_cast when the named component is not a script adaptor.
  dynamic_cast<ScriptBinding&>(*adaptor).SetInstance(instance);
  // The script side gets a plain reference here while the unique_ptr still owns the adaptor;
  // ownership passes to the object in the next step.
  instance->domain().Call("Attach", {instance, Ref(adaptor.get())});
  object->Add(std::move(adaptor));
}

// Accepts subclasses of T too, unlike the comparison by class name in GetNative.
template <class T>
bool Is(const Component& component) {
  return dynamic_cast<const T*>(&component) != nullptr;
}

// Gives the first match in the order of the owned components, or an empty reference. The four
// names in kBases also match derived classes, so "Page" finds a StartPage, while "Image" finds
// only a component whose own class has that name.
Ref<Component> GetNative(const Call& call) {
  static const std::map<std::string, bool (*)(const Component&)> kBases{
      {"Node", Is<Node>}, {"Page", Is<Page>}, {"Text", Is<Text>}, {"PointerListener", Is<PointerListener>}};
  const auto base = kBases.find(call.Text(1));
  for (const auto& owned : call.Target<SceneObject>()->ownedComponents()) {
    Component& component = *owned;
    if (base != kBases.end() ? base->second(component) : ClassName(typeid(component)) == call.Text(1))
      return component;
  }
  return nullptr;
}

// Native components are skipped, so an object without adaptors gives an empty list.
std::vector<ScriptObjectPtr> ManagedComponents(const Call& call) {
  std::vector<ScriptObjectPtr> instances;
  for (const auto& component : call.Target<SceneObject>()->ownedComponents()) {
    if (const auto* binding = dynamic_cast<const ScriptBinding*>(component.get()))
      instances.push_back(binding->ILInstance());
  }
  return instances;
}

/// Each step of the enumerator gives the seconds to wait, or false at its end.
Routine RunEnumerator(ScriptObjectPtr steps) {
  while (true) {
    // The enumerator is a by-value parameter and therefore lives in the coroutine's frame, which
    // keeps it held across the waits.
    const ScriptValue next = CallHotFix(steps->domain(), "Step", {steps});
    // Whatever is not a number ends the routine, an empty value as well as false. A step that
    // gives 0.5 is followed by the next one half a second later.
    if (!std::holds_alternative<double>(next.value)) co_return;
    co_yield Wait::Seconds(next.As<double>());
  }
}

void ListenForMessage(const Call& call) {
  // Script numbers arrive as double. The id is checked as an int before it becomes a ProtoId, and
  // the listener is tied to the component's object, not to the component.
  const auto id = static_cast<int>(call.arguments.at(1).As<double>());
  if (!protocol::ProtoId_IsValid(id)) throw std::invalid_argument("there is no such message id");
  MessageEventPoolManager::AddMessageListener(call.Target<Component>()->object(),
                                              static_cast<protocol::ProtoId>(id),
                                              call.Handler<const protocol::Msg_S2C&>(2));
}

void Fetch(const Call& call) {
  engine::WebRequest::Get(call.Text(0))
      .Send(Unowned([done = call.Handler<ScriptValue>(1)](const engine::WebResponse& response) {
        // The delegate gets one value, a list of the error text and the body's bytes, and must
        // look at the error itself to tell failure from success.
        done(ScriptValue::List{response.error, engine::ScriptBytes{response.body}});
      }));
}

void ShowPicture(const Call& call) {
  std::optional<engine::Picture> picture =
      engine::Picture::Decode(call.arguments.at(1).As<engine::ScriptBytes>().bytes);
  // Thrown before the image is looked up, so it keeps the sprite it had.
  if (!picture) throw std::invalid_argument("the bytes are no picture");
  call.Target<Image>()->SetSprite(engine::Sprite::FromPicture(*std::move(picture)));
}

const std::map<std::string, Operation>& Operations() {
  using C = const Call&;
  // Built once, on the first call. Events joined with += keep their earlier handlers, whereas
  // PointerListener.OnClick and App.OnFocus assign and so hold one at a time.
  static const std::map<std::string, Operation> kOperations{
      {"Alive", [](C c) { return static_cast<bool>(c.Target<Tracked>()); }},

      {"Object.Create", [](C c) { return SceneObject::Create(c.Text(0), c.Target<SceneObject>(1)); }},
      {"Object.Name", [](C c) { return c.Target<SceneObject>()->name(); }},
      {"Object.Parent", [](C c) { return c.Target<SceneObject>()->parent(); }},
      {"Object.Find", [](C c) { return c.Target<SceneObject>()->Find(c.Text(1)); }},
      {"Object.Active", [](C c) { return c.Target<SceneObject>()->activeSelf(); }},
      {"Object.SetActive", [](C c) { c.Target<SceneObject>()->SetActive(c.Flag(1)); }},
      {"Object.Copy", [](C c) { return Instantiate(*c.Target<SceneObject>(), c.Target<SceneObject>(1)); }},
      {"Object.Destroy", [](C c) { c.Target<SceneObject>()->Destroy(); }},
      {"Object.AddNative", &AddNative},
      {"Object.AddManaged", &AddManaged},
      {"Object.GetNative", &GetNative},
      {"Object.ManagedComponents", &ManagedComponents},

      {"Component.Object", [](C c) { return Ref(&c.Target<Component>()->object()); }},
      {"Component.StartRoutine",
       [](C c) { c.Target<Component>()->StartRoutine(RunEnumerator(c.Managed(1))); }},
      {"Component.Listen", &ListenForMessage},

      {"Text.Get", [](C c) { return c.Target<Text>()->text(); }},
      {"Text.Set", [](C c) { c.Target<Text>()->SetText(c.Text(1)); }},
      {"Image.Show", &ShowPicture},
      {"Button.OnClick", [](C c) { c.Target<Button>()->onClick += c.Handler<>(1); }},
      {"Toggle.OnChange", [](C c) { c.Target<Toggle>()->onValueChanged += c.Handler<bool>(1); }},
      {"InputField.OnChange",
       [](C c) { c.Target<InputField>()->onValueChanged += c.Handler<std::string>(1); }},
      {"PointerListener.Get", [](C c) { return PointerListener::Get(c.Target<SceneObject>(), c.Text(1)); }},
      {"PointerListener.OnClick",
       [](C c) { c.Target<PointerListener>()->onClick = c.Handler<Ref<SceneObject>>(1); }},
      {"ScrollRectChildCenter.OnItemChanged",
       [](C c) {
         c.Target<ScrollRectChildCenter>()->onItemChanged += c.Handler<Ref<SceneObject>, float>(1);
       }},

      {"Node.Init", [](C c) { c.IsManaged() ? c.Target<Node>()->Node::Init() : c.Target<Node>()->Init(); }},
      {"Node.Open", [](C c) { c.IsManaged() ? c.Target<Node>()->Node::Open() : c.Target<Node>()->Open(); }},
      {"Node.Close",
       [](C c) {
         // Naming the class in Node::Close turns off virtual dispatch, so a managed node's call
         // reaches the base implementation and not an override. Init, Open and the page operations
         // do the same.
         c.IsManaged() ? c.Target<Node>()->Node::Close(c.Flag(1)) : c.Target<Node>()->Close(c.Flag(1));
       }},
      {"NodeManager.Open",
       [](C c) { return NodeManager::OpenNode(c.Text(0), {.isAddToRecord = c.Flag(1)}); }},
      {"NodeManager.Get", [](C c) { return NodeManager::GetNode(c.Text(0)); }},
      {"Page.Init", [](C c) { c.IsManaged() ? c.Target<Page>()->Page::Init() : c.Target<Page>()->Init(); }},
      {"Page.Open", [](C c) { c.IsManaged() ? c.Target<Page>()->Page::Open() : c.Target<Page>()->Open(); }},
      {"Page.Close",
       [](C c) { c.IsManaged() ? c.Target<Page>()->Page::Close() : c.Target<Page>()->Close(); }},
      {"PageManager.Open", [](C c) { return PageManager::Instance()->OpenPage(c.Text(0)); }},

      {"App.Log", [](C c) { engine::LogInfo(c.Text(0)); }},
      {"App.Notice", [](C c) { tips::Notice(c.Text(0)); }},
      {"App.Fetch", &Fetch},
      {"App.OnFocus",
       [](C c) { EternalGameObject::Instance()->onApplicationFocusListener = c.Handler<bool>(0); }},
  };
  return kOperations;
}

}  // namespace

// An operation name that is not in the table throws std::out_of_range.
ScriptValue ServeHotFix(const std::string& operation, const ScriptValue::List& arguments) {
  return Operations().at(operation).run({arguments});
}
