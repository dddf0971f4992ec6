// Scene objects and components, as a hot fix sees them.

using System;
using System.Collections;

namespace Pelmora {

/// Stands for a native object. Using one that is gone throws a NullReferenceException.
public class NativeObject {
  internal long id;

  public bool alive { get { return Runtime.Ask<bool>("Alive", this); } }
  public override bool Equals(object other) { return other is NativeObject && ((NativeObject)other).id == id; }
  public override int GetHashCode() { return id.GetHashCode(); }
}

public sealed class SceneObject : NativeObject {
  public static SceneObject Create(string name, SceneObject parent) { return Runtime.Ask<SceneObject>("Object.Create", name, parent); }

  public string name { get { return Runtime.Ask<string>("Object.Name", this); } }
  public SceneObject parent { get { return Runtime.Ask<SceneObject>("Object.Parent", this); } }
  public bool activeSelf { get { return Runtime.Ask<bool>("Object.Active", this); } }
  public void SetActive(bool active) { Runtime.Send("Object.SetActive", this, active); }
  public SceneObject Find(string path) { return Runtime.Ask<SceneObject>("Object.Find", this, path); }
  public SceneObject CopyTo(SceneObject parent) { return Runtime.Ask<SceneObject>("Object.Copy", this, parent); }
  public void Destroy() { Runtime.Send("Object.Destroy", this); }

  /// T is one of the game's components, or a class of the hot fix.
  public T AddComponent<T>() where T : Component, new() {
    if (IsNative(typeof(T))) return Runtime.Ask<T>("Object.AddNative", this, typeof(T).Name);
    var added = new T();
    string adaptor = added is Node ? "NodeAdapter" : added is Page ? "PageAdapter" : "ComponentAdapter";
    Runtime.Send("Object.AddManaged", this, adaptor, new Held { managed = added });
    return added;
  }

  public T GetComponent<T>() where T : Component { return (T)GetComponent(typeof(T)); }

  public Component GetComponent(Type type) {
    if (IsNative(type)) return (Component)Runtime.FromNative(Runtime.Send("Object.GetNative", this, type.Name), type);
    return Array.Find(Runtime.Ask<Component[]>("Object.ManagedComponents", this), each => each != null && each.GetType() == type);
  }

  static bool IsNative(Type type) { return type.Assembly == typeof(SceneObject).Assembly; }
}

/// A class of the hot fix that derives from this hears those of OnCreate, OnEnable, Start, Update,
/// FixedUpdate, LateUpdate, OnFocus(bool), OnDisable and OnDestroy that it declares.
public class Component : NativeObject {
  public SceneObject sceneObject { get { return Runtime.Ask<SceneObject>("Component.Object", this); } }

  /// The routine yields null to wait a frame, or a number of seconds.
  public void StartRoutine(IEnumerator routine) { Runtime.Send("Component.StartRoutine", this, routine); }
  public void AddListenerS2C(int protoId, Action<Message> handler) { Runtime.Send("Component.Listen", this, protoId, handler); }
}

public class Text : Component {
  public string text {
    get { return Runtime.Ask<string>("Text.Get", this); }
    set { Runtime.Send("Text.Set", this, value); }
  }
}

public class Image : Component {
  /// The bytes of a PNG or JPEG file.
  public void Show(byte[] picture) { Runtime.Send("Image.Show", this, picture); }
}

public class Button : Component {
  public void AddListener(Action onClick) { Runtime.Send("Button.OnClick", this, onClick); }
}

public class Toggle : Component {
  public void AddListener(Action<bool> onValueChanged) { Runtime.Send("Toggle.OnChange", this, onValueChanged); }
}

public class InputField : Component {
  public void AddListener(Action<string> onValueChanged) { Runtime.Send("InputField.OnChange", this, onValueChanged); }
}

public class PointerListener : Component {
  public static PointerListener Get(SceneObject go, string clickAudio = "") {
    return Runtime.Ask<PointerListener>("PointerListener.Get", go, clickAudio);
  }

  public Action<SceneObject> onClick { set { Runtime.Send("PointerListener.OnClick", this, value); } }
}

public class ScrollRectChildCenter : Component {
  public void AddListener(Action<SceneObject, float> onItemChanged) {
    Runtime.Send("ScrollRectChildCenter.OnItemChanged", this, onItemChanged);
  }
}

}
