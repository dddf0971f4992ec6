// Nodes, pages and the app, as a hot fix sees them.

using System;

namespace Pelmora {

public class Node : Component {
  public virtual void Init() { Runtime.Send("Node.Init", this); }
  public virtual void Open() { Runtime.Send("Node.Open", this); }
  public virtual void Close(bool isActiveClose) { Runtime.Send("Node.Close", this, isActiveClose); }
}

public class Page : Component {
  public virtual void Init() { Runtime.Send("Page.Init", this); }
  public virtual void Open() { Runtime.Send("Page.Open", this); }
  public virtual void Close() { Runtime.Send("Page.Close", this); }
}

/// A node of the hot fix has its template under its class's name, without the namespace.
public static class NodeManager {
  public static Node OpenNode(string name) { return Runtime.Ask<Node>("NodeManager.Open", name, true); }
  public static Node OpenFloatNode(string name) { return Runtime.Ask<Node>("NodeManager.Open", name, false); }
  public static T OpenNode<T>() where T : Node { return Runtime.Ask<T>("NodeManager.Open", typeof(T).Name, true); }
  public static Node GetNode(string name) { return Runtime.Ask<Node>("NodeManager.Get", name); }
}

public static class PageManager {
  public static T OpenPage<T>() where T : Page { return Runtime.Ask<T>("PageManager.Open", typeof(T).Name); }
}

/// A server's envelope, still encoded.
public sealed class Message {
  public readonly byte[] bytes;
  internal Message(byte[] bytes) { this.bytes = bytes; }
}

public sealed class WebResponse {
  /// Empty on success.
  public readonly string error;
  public readonly byte[] body;
  internal WebResponse(string error, byte[] body) { this.error = error; this.body = body; }
}

public static class App {
  public static void Log(string message) { Runtime.Send("App.Log", message); }
  public static void Notice(string text) { Runtime.Send("App.Notice", text); }
  public static void Fetch(string url, Action<WebResponse> done) { Runtime.Send("App.Fetch", url, done); }
  public static Action<bool> onApplicationFocusListener { set { Runtime.Send("App.OnFocus", value); } }
}

}
