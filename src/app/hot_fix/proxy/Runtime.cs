// The managed end of the one call each way, and the conversion of what crosses.

using System;
using System.Collections;
using System.Collections.Generic;
using System.Reflection;
using System.Runtime.CompilerServices;
using System.Threading;

namespace Pelmora {

static class Runtime {
  const BindingFlags Members = BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Instance;
  const BindingFlags Statics = BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Static;

  static readonly Thread mainThread = Thread.CurrentThread;
  // What native code holds, by the number it knows it under.
  static readonly Dictionary<int, object> held = new Dictionary<int, object>();
  static int lastHeld;
  static Assembly hotFix;

  [MethodImpl(MethodImplOptions.InternalCall)]
  static extern object SendNative(string operation, object[] arguments);

  internal static object Send(string operation, params object[] arguments) {
    if (Thread.CurrentThread != mainThread) throw new InvalidOperationException("only the main thread may touch the game");
    return SendNative(operation, Array.ConvertAll(arguments, ToNative));
  }

  internal static T Ask<T>(string operation, params object[] arguments) {
    return (T)FromNative(Send(operation, arguments), typeof(T));
  }

  static object Receive(string operation, object[] a) {
    switch (operation) {
      case "Load": Load((byte[])a[0], (byte[])a[1]); return null;
      case "Release": return held.Remove((int)(double)a[0]);
      case "CreateReplacement": return ToNative(CreateReplacement(hotFix.GetType((string)a[0]), a[1]));
      case "CreateComponent": return Hold(FromNative(a[1], hotFix.GetType((string)a[0], true), true));
      case "Attach": ((NativeObject)held[(int)a[0]]).id = (long)a[1]; return null;
      case "HasMethod": return FindMethod(held[(int)a[0]].GetType(), (string)a[1], (int)(double)a[2], Members) != null;
      case "HasStaticMethod": return FindMethod(hotFix.GetType((string)a[0]), (string)a[1], null, Statics) != null;
      case "Invoke": return Invoke(held[(int)a[0]], (string)a[1], (object[])a[2]);
      case "InvokeStatic": return InvokeStatic(hotFix.GetType((string)a[0]), (string)a[1], (object[])a[2]);
      case "Run": return Call(held[(int)a[0]].GetType().GetMethod("Invoke"), held[(int)a[0]], (object[])a[1]);
      case "Step": return Step((IEnumerator)held[(int)a[0]]);
      default: throw new ArgumentException(operation);
    }
  }

  static void Load(byte[] assembly, byte[] symbols) {
    hotFix = symbols.Length > 0 ? Assembly.Load(assembly, symbols) : Assembly.Load(assembly);
    hotFix.GetTypes();  // Fails now, and not in mid-game, if it was built against something we lack.
  }

  static object CreateReplacement(Type type, object native) {
    if (type == null) return null;
    object replacement = Activator.CreateInstance(type, true);
    FieldInfo field = type.GetField("instance", Members);
    if (field != null) field.SetValue(replacement, FromNative(native, field.FieldType));
    return replacement;
  }

  // Only the hot fix's own methods count: the proxy's would lead straight back to native code.
  static MethodInfo FindMethod(Type type, string name, int? parameterCount, BindingFlags kind) {
    for (; type != null && type.Assembly == hotFix; type = type.BaseType) {
      foreach (MethodInfo method in type.GetMethods(kind | BindingFlags.DeclaredOnly)) {
        if (method.Name == name && method.GetParameters().Length == (parameterCount ?? method.GetParameters().Length)) return method;
      }
    }
    return null;
  }

  static object Invoke(object target, string name, object[] arguments) {
    return Call(FindMethod(target.GetType(), name, arguments.Length, Members), target, arguments);
  }

  static object InvokeStatic(Type type, string name, object[] arguments) {
    if (type == null) return false;
    MethodInfo method = FindMethod(type, name, arguments.Length, Statics) ?? FindMethod(type, name, null, Statics);
    return method == null ? null : Call(method, null, arguments);
  }

  static object Call(MethodInfo method, object target, object[] arguments) {
    ParameterInfo[] parameters = method.GetParameters();
    for (int i = 0; i < Math.Min(parameters.Length, arguments.Length); i++) {
      arguments[i] = FromNative(arguments[i], parameters[i].ParameterType);
    }
    return ToNative(method.Invoke(target, arguments));
  }

  // A routine yields null to wait a frame, or a number of seconds.
  static object Step(IEnumerator routine) {
    if (!routine.MoveNext()) return false;
    return Convert.ToDouble(routine.Current);
  }

  internal static object Hold(object managed) {
    held[++lastHeld] = managed;
    return lastHeld;
  }

  static object ToNative(object value) {
    if (value == null || value is bool || value is string || value is byte[]) return value;
    if (value is NativeObject) return ((NativeObject)value).id;
    if (value is Held) return Hold(((Held)value).managed);
    return value is IConvertible ? Convert.ToDouble(value) : Hold(value);
  }

  internal static object FromNative(object value, Type wanted, bool wrapAnew = false) {
    if (value is int) return held[(int)value];
    if (value is long) return Wrap((long)value, wanted, wrapAnew);
    if (value is double && wanted.IsEnum) return Enum.ToObject(wanted, (long)(double)value);
    if (value is double && wanted.IsPrimitive) return Convert.ChangeType(value, wanted);
    if (value is byte[] && wanted == typeof(Message)) return new Message((byte[])value);
    var list = value as object[];
    if (list != null && wanted == typeof(WebResponse)) return new WebResponse((string)list[0], (byte[])list[1]);
    if (list == null || !wanted.IsArray) return value;

    Array array = Array.CreateInstance(wanted.GetElementType(), list.Length);
    for (int i = 0; i < list.Length; i++) array.SetValue(FromNative(list[i], wanted.GetElementType()), i);
    return array;
  }

  static NativeObject Wrap(long id, Type wanted, bool anew) {
    if (!typeof(NativeObject).IsAssignableFrom(wanted)) wanted = typeof(NativeObject);
    // A class of the hot fix has one instance for each native object, and that one lives on its adaptor.
    if (wanted.Assembly == hotFix && !anew) return new Component { id = id }.sceneObject.GetComponent(wanted);
    var wrapper = (NativeObject)Activator.CreateInstance(wanted, true);
    wrapper.id = id;
    return wrapper;
  }
}

// Sends a managed component as itself, and not as the native object that it stands for.
struct Held {
  internal object managed;
}

}
