// A hot fix for the tests. It reports what happens by making objects with telling names.

using System.Collections;
using Pelmora;

namespace VurnHotFix {

static class Report {
#if FIRST
  const string Version = "first";
#else
  const string Version = "second";
#endif
  public static void That(string what) { SceneObject.Create(Version + " " + what, null); }
}

public class GuideNodeHotFix {
  public Node instance;

  static void OpenGuideNode(string version) {
    Report.That("guide for " + version);
    NodeManager.OpenFloatNode("GuideNode");
  }

  void Init() {
    instance.Init();
    Report.That("init of " + instance.sceneObject.name);
  }
}

public class LoadingPageHotFix {
  static void OpenLoadingPage() {
    Report.That("curtain");
    if (NodeManager.GetNode("MainNode") != null) NodeManager.OpenNode<GiftNode>().gifts = 2;
  }
}

public class GiftNode : Node {
  public int gifts;

  public override void Init() {
    base.Init();
    PointerListener.Get(sceneObject.Find("btnGift")).onClick = OnGift;
  }

  public override void Open() {
    base.Open();
    Counter added = sceneObject.AddComponent<Counter>();
    if (ReferenceEquals(added, sceneObject.GetComponent<Counter>())) Report.That("found " + added.heard);
  }

  public override void Close(bool isActiveClose) {
    Report.That("closing");
    base.Close(isActiveClose);
  }

  void OnGift(SceneObject button) {
    Report.That("click on " + button.name);
    if (--gifts == 0) StartRoutine(Leave());
    else button.Find("missing").SetActive(true);
  }

  IEnumerator Leave() {
    yield return 0.25;
    Close(true);
  }
}

public class Counter : Component {
  public string heard = "";
  void OnCreate() { heard += "created"; }
}

}
