// The native side of a managed component, node or page: each passes what it hears on to its managed instance.
//
//   <NodeAdapter name="GiftNode" style="dialog" script="VurnHotFix.GiftNode">
#pragma once

#include <map>
#include <string>

#include "framework/page.h"

/// The managed instance behind an adaptor.
class ScriptBinding {
 public:
  const engine::ScriptObjectPtr& ILInstance() const { return instance_; }
  void SetInstance(engine::ScriptObjectPtr instance) { instance_ = std::move(instance); }

 protected:
  ~ScriptBinding() = default;

  /// Makes an instance of the class `typeName`, unless there is one.
  void Instantiate(const std::string& typeName, Component& self);
  /// Runs the managed method of that name. False when there is none, or when it is running already.
  bool Forward(const std::string& methodName, const HotFixArguments& arguments = {});

 private:
  engine::ScriptObjectPtr instance_;
  std::map<std::string, bool> available_;
};

template <class Base>
class ScriptAdaptor : public Base, public ScriptBinding {
 protected:
  void OnCreate() override {
    Instantiate(script_, *this);
    Forward("OnCreate");
  }
  void OnEnable() override {
    this->StartRoutine(FixedSteps());
    Forward("OnEnable");
  }
  void Start() override { Forward("Start"); }
  void Update() override { Forward("Update"); }
  void LateUpdate() override { Forward("LateUpdate"); }
  void OnFocus(bool hasFocus) override { Forward("OnFocus", {hasFocus}); }
  void OnDisable() override { Forward("OnDisable"); }
  void OnDestroy() override { Forward("OnDestroy"); }

 private:
  Routine FixedSteps() {
    do {
      co_yield Wait::FixedStep();
    } while (Forward("FixedUpdate"));
  }

  std::string script_;  ///< The managed class's full name.

  TEMPLATE_FIELDS(ScriptAdaptor, Base, script_)
};

using ComponentAdapter = ScriptAdaptor<Component>;

class NodeAdapter : public ScriptAdaptor<Node> {
 public:
  void Init() override;
  void Open() override;
  void Close(bool isActiveClose) override;

  TEMPLATE_FIELDS(NodeAdapter, ScriptAdaptor<Node>)
};

class PageAdapter : public ScriptAdaptor<Page> {
 public:
  void Init() override;
  void Open() override;
  void Close() override;

  TEMPLATE_FIELDS(PageAdapter, ScriptAdaptor<Page>)
};
