// The reference side of the record-file interoperability tests: the runtime's own binary formatter
// writes and reads the game's record classes, declared here with the names and shapes of the game's files.
// Usage: Myco.exe write DIR | dump FILE... | roundtrip (IN OUT)... | bench N FILE
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[assembly: AssemblyVersion("1.0.0.0")]

[Serializable]
public abstract class SavedData {
  private string SaveFileName;
  public string FileName { get { return SaveFileName; } set { SaveFileName = value; } }
}

[Serializable]
public class SerializableVector2 {
  public float x;
  public float y;
  public SerializableVector2(float x_, float y_) { x = x_; y = y_; }
}

[Serializable]
public class OptionsSaveData : SavedData {
  public bool EnableSound;
  public SerializableVector2 randomGenericErrorCountInterval;
  public SerializableVector2 randomSpecificErrorCountInterval;
}

[Serializable]
public class PlayerSaveData {
  public string PlayerName;
  public DateTime LastSaveDate;
  public int MaxLevelReached;
  public int CoinsCount;
  public OptionsSaveData options;
  public bool HasAlreadyLaunchApp;
}

[Serializable]
public class LevelAnalytics {
  public enum State { None = 0, Started = 1, Failed = 2, Completed = 3 }
  public int Index;
  public State Status;
  public LevelAnalytics(int index, State status) { Index = index; Status = status; }
}

[Serializable]
public class AnalyticsSavedData : SavedData {
  public DateTime FirstAppLaunchDate;
  public bool HasAlreadyLaunchedOnce;
  public List<LevelAnalytics> Levels;
}

[Serializable]
public class ExampleSaveData : SavedData {
  public string Name;
  public DateTime CreationDate;
}

// Shapes the game's classes never use, so the generic reader meets every array and value record.
[Serializable]
public class MiscShapes {
  public string Same;
  public string Again;
  public object Boxed;
  public string[] Strings;
  public int[] Ints;
  public double[] Doubles;
  public object[] Objects;
  public int[,] Grid;
  public int[][] Jagged;
  public char Letter;
  public decimal Money;
  public TimeSpan Span;
  public long Big;
  public ulong Huge;
  public short Small;
  public sbyte Tiny;
  public byte Octet;
  public ushort Word;
  public uint Dword;
}

public static class Peer {
  static DateTime Local(long ticks) { return new DateTime(ticks, DateTimeKind.Local); }

  static PlayerSaveData Player(string name, OptionsSaveData options) {
    var p = new PlayerSaveData();
    p.PlayerName = name;
    p.LastSaveDate = Local(637507105250000000L);
    p.MaxLevelReached = 12;
    p.CoinsCount = -3;
    p.options = options;
    p.HasAlreadyLaunchApp = true;
    return p;
  }

  static AnalyticsSavedData Analytics(int capacity, int count) {
    var a = new AnalyticsSavedData();
    a.FirstAppLaunchDate = new DateTime(630822816000000000L, DateTimeKind.Utc);
    a.HasAlreadyLaunchedOnce = true;
    a.Levels = new List<LevelAnalytics>(capacity);
    for (int i = 0; i < count; ++i) a.Levels.Add(new LevelAnalytics(i * 7, (LevelAnalytics.State)(i % 4)));
    a.FileName = "AppAnalyticsPersistentData";
    return a;
  }

  static void Write(string dir) {
    var options = new OptionsSaveData();
    options.EnableSound = true;
    options.randomGenericErrorCountInterval = new SerializableVector2(4f, 7f);
    options.randomSpecificErrorCountInterval = new SerializableVector2(1f, -0.1f);
    options.FileName = "OptionsSettings";

    var shared = new OptionsSaveData();
    shared.randomGenericErrorCountInterval = new SerializableVector2(float.MaxValue, float.Epsilon);
    shared.randomSpecificErrorCountInterval = shared.randomGenericErrorCountInterval;

    var example = new ExampleSaveData();
    example.Name = "Zo\u00eb \ud83c\udf44 \"q\"\\";
    example.CreationDate = new DateTime(3155378975999999999L, DateTimeKind.Unspecified);
    example.FileName = example.Name;

    var nullList = Analytics(0, 0);
    nullList.Levels = null;

    var records = new Dictionary<string, object>();
    records["player"] = Player("Ann", new OptionsSaveData());
    records["player_nulls"] = Player(null, null);
    records["player_unicode"] = Player("\u00c5sa \u043c\u0438\u0440", options);
    records["options"] = options;
    records["options_shared"] = shared;
    records["analytics"] = Analytics(4, 3);
    records["analytics_many"] = Analytics(300, 2);
    records["analytics_empty"] = Analytics(0, 0);
    records["analytics_nulllist"] = nullList;
    records["example"] = example;

    foreach (var kv in records) {
      Save(Path.Combine(dir, kv.Key + ".typed.bin"), kv.Value, FormatterTypeStyle.TypesAlways);
      Save(Path.Combine(dir, kv.Key + ".untyped.bin"), kv.Value, FormatterTypeStyle.TypesWhenNeeded);
    }
    Save(Path.Combine(dir, "misc.typed.bin"), Misc(), FormatterTypeStyle.TypesAlways);
  }

  static MiscShapes Misc() {
    var m = new MiscShapes();
    m.Same = "same";
    m.Again = m.Same;
    m.Boxed = 42;
    m.Strings = new string[] { "a", null, null, m.Same, null };
    m.Ints = new int[] { 1, -2, 3 };
    m.Doubles = new double[] { 0.5, -1e300 };
    m.Objects = new object[] { 1.5f, "x", null, m.Strings, true };
    m.Grid = new int[2, 3];
    m.Grid[1, 2] = 9;
    m.Jagged = new int[][] { new int[] { 5 }, null };
    m.Letter = '\u00e9';
    m.Money = 12.345m;
    m.Span = TimeSpan.FromSeconds(3);
    m.Big = long.MinValue;
    m.Huge = ulong.MaxValue;
    m.Small = -5;
    m.Tiny = -7;
    m.Octet = 200;
    m.Word = 65535;
    m.Dword = 4000000000;
    return m;
  }

  static void Save(string path, object graph, FormatterTypeStyle style) {
    var f = new BinaryFormatter();
    f.TypeFormat = style;
    using (var s = File.Create(path)) f.Serialize(s, graph);
  }

  static object Load(string path) {
    using (var s = File.OpenRead(path)) return new BinaryFormatter().Deserialize(s);
  }

  // One line per field, in a form the C++ side prints identically: strings as UTF-8 with escapes,
  // floats as their bits, dates as ticks and kind.
  static string Str(string s) {
    if (s == null) return "null";
    var sb = new StringBuilder("\"");
    foreach (byte b in Encoding.UTF8.GetBytes(s)) {
      if (b >= 0x20 && b < 0x7f && b != (byte)'"' && b != (byte)'\\') sb.Append((char)b);
      else sb.Append("\\x").Append(b.ToString("x2"));
    }
    return sb.Append('"').ToString();
  }
  static string F(float v) { return "f:" + BitConverter.ToUInt32(BitConverter.GetBytes(v), 0).ToString("x8"); }
  static string D(DateTime d) { return "t:" + d.Ticks.ToString(CultureInfo.InvariantCulture) + ":" + (int)d.Kind; }
  static string B(bool b) { return b ? "true" : "false"; }
  static string I(int i) { return i.ToString(CultureInfo.InvariantCulture); }

  static void Vec(StringBuilder o, string path, SerializableVector2 v) {
    if (v == null) { o.Append(path).Append(" null\n"); return; }
    o.Append(path).Append(".x ").Append(F(v.x)).Append('\n');
    o.Append(path).Append(".y ").Append(F(v.y)).Append('\n');
  }

  static void Options(StringBuilder o, string path, OptionsSaveData r) {
    if (r == null) { o.Append(path).Append(" null\n"); return; }
    o.Append(path == "" ? "" : path + " ").Append("OptionsSaveData\n");
    o.Append(path).Append(".EnableSound ").Append(B(r.EnableSound)).Append('\n');
    Vec(o, path + ".randomGenericErrorCountInterval", r.randomGenericErrorCountInterval);
    Vec(o, path + ".randomSpecificErrorCountInterval", r.randomSpecificErrorCountInterval);
    o.Append(path).Append(".SaveFileName ").Append(Str(r.FileName)).Append('\n');
  }

  static string Dump(object root) {
    var o = new StringBuilder();
    if (root is PlayerSaveData) {
      var r = (PlayerSaveData)root;
      o.Append("PlayerSaveData\n");
      o.Append(".PlayerName ").Append(Str(r.PlayerName)).Append('\n');
      o.Append(".LastSaveDate ").Append(D(r.LastSaveDate)).Append('\n');
      o.Append(".MaxLevelReached ").Append(I(r.MaxLevelReached)).Append('\n');
      o.Append(".CoinsCount ").Append(I(r.CoinsCount)).Append('\n');
      Options(o, ".options", r.options);
      o.Append(".HasAlreadyLaunchApp ").Append(B(r.HasAlreadyLaunchApp)).Append('\n');
    } else if (root is OptionsSaveData) {
      Options(o, "", (OptionsSaveData)root);
    } else if (root is AnalyticsSavedData) {
      var r = (AnalyticsSavedData)root;
      o.Append("AnalyticsSavedData\n");
      o.Append(".FirstAppLaunchDate ").Append(D(r.FirstAppLaunchDate)).Append('\n');
      o.Append(".HasAlreadyLaunchedOnce ").Append(B(r.HasAlreadyLaunchedOnce)).Append('\n');
      if (r.Levels == null) {
        o.Append(".Levels null\n");
      } else {
        var version = typeof(List<LevelAnalytics>).GetField("_version", BindingFlags.NonPublic | BindingFlags.Instance);
        o.Append(".Levels count=").Append(I(r.Levels.Count)).Append(" capacity=").Append(I(r.Levels.Capacity))
         .Append(" version=").Append(I((int)version.GetValue(r.Levels))).Append('\n');
        for (int i = 0; i < r.Levels.Count; ++i) {
          var l = r.Levels[i];
          o.Append(".Levels[").Append(I(i)).Append("] ").Append(I(l.Index)).Append(' ').Append(I((int)l.Status)).Append('\n');
        }
      }
      o.Append(".SaveFileName ").Append(Str(r.FileName)).Append('\n');
    } else if (root is ExampleSaveData) {
      var r = (ExampleSaveData)root;
      o.Append("ExampleSaveData\n");
      o.Append(".Name ").Append(Str(r.Name)).Append('\n');
      o.Append(".CreationDate ").Append(D(r.CreationDate)).Append('\n');
      o.Append(".SaveFileName ").Append(Str(r.FileName)).Append('\n');
    } else {
      o.Append("unknown ").Append(root == null ? "null" : root.GetType().FullName).Append('\n');
    }
    return o.ToString();
  }

  // Times the formatter on the record in FILE: N saves into memory, then N loads from memory.
  static void Bench(int n, string path) {
    object record = Load(path);
    var f = new BinaryFormatter();
    byte[] bytes;
    using (var m = new MemoryStream()) { f.Serialize(m, record); bytes = m.ToArray(); }
    for (int i = 0; i < n / 10 + 1; ++i) { using (var m = new MemoryStream()) f.Serialize(m, record); }
    var watch = System.Diagnostics.Stopwatch.StartNew();
    for (int i = 0; i < n; ++i) { using (var m = new MemoryStream()) f.Serialize(m, record); }
    double save = watch.Elapsed.TotalMilliseconds * 1000.0 / n;
    for (int i = 0; i < n / 10 + 1; ++i) { using (var m = new MemoryStream(bytes)) f.Deserialize(m); }
    watch = System.Diagnostics.Stopwatch.StartNew();
    for (int i = 0; i < n; ++i) { using (var m = new MemoryStream(bytes)) f.Deserialize(m); }
    double load = watch.Elapsed.TotalMilliseconds * 1000.0 / n;
    Console.WriteLine("peer_save_us: " + save.ToString("0.###", CultureInfo.InvariantCulture));
    Console.WriteLine("peer_load_us: " + load.ToString("0.###", CultureInfo.InvariantCulture));
  }

  public static int Main(string[] args) {
    try {
      if (args.Length == 2 && args[0] == "write") { Write(args[1]); return 0; }
      if (args.Length >= 2 && args[0] == "dump") {
        // Several files in one run: mono's start-up dominates the test time otherwise.
        for (int i = 1; i < args.Length; ++i) {
          Console.Out.Write("== " + Path.GetFileName(args[i]) + "\n");
          try { Console.Out.Write(Dump(Load(args[i]))); }
          catch (Exception e) { Console.Out.Write("error " + e.GetType().Name + "\n"); }
        }
        return 0;
      }
      if (args.Length >= 3 && args.Length % 2 == 1 && args[0] == "roundtrip") {
        for (int i = 1; i < args.Length; i += 2) Save(args[i + 1], Load(args[i]), FormatterTypeStyle.TypesAlways);
        return 0;
      }
      if (args.Length == 3 && args[0] == "bench") { Bench(int.Parse(args[1]), args[2]); return 0; }
      Console.Error.WriteLine("usage: write DIR | dump FILE... | roundtrip (IN OUT)... | bench N FILE");
      return 2;
    } catch (Exception e) {
      Console.Error.WriteLine("peer: " + e.GetType().Name + ": " + e.Message);
      return 1;
    }
  }
}
