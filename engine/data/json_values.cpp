// Each value kind's data form: how it reads from a file (strictly, with a message naming the field) and
// how it is written back.
#include "engine/data/detail/json_values.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/data/event_list.h"
#include "engine/scene/scene_object.h"

namespace engine::detail {
namespace {

// Restores a piece of the message path when a nested read returns.
class FieldScope {
 public:
  // size_ is set in the initialiser list, so it holds the length from before the body appends.
  // With field "Fader.keys" and piece "[2]", size_ is 10 and the path becomes "Fader.keys[2]".
  FieldScope(Where& where, const std::string& piece) : where_(where), size_(where.field.size()) {
    where_.field += piece;
  }
  // Runs during exception unwinding too; by then Fail has already built its message from the full
  // path. Scopes must close in reverse order, and field must not be cleared while one is open, or
  // resize would pad it with null characters.
  ~FieldScope() { where_.field.resize(size_); }
  // A copied scope would cut the path a second time, at a moment when the path may have moved on.
  FieldScope(const FieldScope&) = delete;
  FieldScope& operator=(const FieldScope&) = delete;

 private:
  Where& where_;
  size_t size_;
};

// "[3]", for a list element's place in a message.
std::string Indexed(size_t i) {
  std::string piece(1, '[');
  piece.append(std::to_string(i)).push_back(']');
  return piece;
}

// Never returns, so the readers below can use a value right after its check without an else
// branch.
[[noreturn]] void Expected(const Where& where, const std::string& what, const Json& got) {
  where.Fail("expected " + what + ", got " + Shown(got));
}

float ReadFloat(const Json& j, const Where& where) {
  if (!j.is_number()) Expected(where, "a number", j);
  const double d = j.get<double>();
  // 1e39 is finite as a double but beyond float's range, so it is refused before the cast. An
  // infinity or NaN skips this test: a copy passes live floats through Json in memory, and this
  // way they arrive unchanged.
  if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
    where.Fail("the number " + Shown(j) + " is too large");
  return static_cast<float>(d);
}

// Takes 3 and 3.0 but not 3.5, so a whole number written with a decimal point still fills an
// integer field.
int ReadInt(const Json& j, const Where& where) {
  if (!j.is_number()) Expected(where, "a whole number", j);
  const double d = j.get<double>();
  if (j.is_number_float() && d != std::floor(d)) Expected(where, "a whole number", j);
  // An unsigned value is compared as uint64_t, anything else as double, which holds every 32-bit
  // integer exactly: 2147483647 passes and 2147483648 fails. The casts in the return rely on this
  // test having run.
  if (j.is_number_unsigned() ? j.get<uint64_t>() > uint64_t(std::numeric_limits<int>::max())
                             : (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()))
    where.Fail("the number " + Shown(j) + " does not fit a 32-bit integer");
  return j.is_number_float() ? static_cast<int>(d) : static_cast<int>(j.get<int64_t>());
}

// [a, b, ...] of exactly `n` numbers.
template <class Element, class Read>
void ReadTuple(const Json& j, size_t n, const char* what, const Where& where, Element* out, Read read) {
  // The shape is checked before the first write, so a list of the wrong length leaves `out`
  // untouched.
  if (!j.is_array() || j.size() != n) Expected(where, what, j);
  // Callers pass the address of a struct's first member, so the members must lie side by side in
  // the order the file lists them. No index is added to the path, so a bad element is reported
  // under the whole field.
  for (size_t i = 0; i < n; ++i) out[i] = read(j[i], where);
}

// Curve tangents may be infinite (a step); JSON has no infinity, so they are written as text.
float ReadTangent(const Json& j, const Where& where) {
  // Any other text falls through to the number check and fails there with the accepted forms
  // listed.
  if (j.is_string()) {
    if (j == "Infinity") return std::numeric_limits<float>::infinity();
    if (j == "-Infinity") return -std::numeric_limits<float>::infinity();
  }
  if (!j.is_number()) Expected(where, "a number, \"Infinity\" or \"-Infinity\"", j);
  return ReadFloat(j, where);
}

// The two spellings must stay the ones ReadTangent compares with, or a saved step would not load
// again.
Json WriteTangent(float t) {
  if (std::isinf(t)) return t > 0 ? "Infinity" : "-Infinity";
  return t;
}

// Returns -1 for a character that is no hex digit; ReadColor tests for that before it joins two
// digits into a byte.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

Color ReadColor(const Json& j, const Where& where) {
  const char* what = "a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b] / [r, g, b, a] from 0 to 1)";
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      // Alpha starts at 255, so the six-digit form comes out opaque.
      uint8_t bytes[4] = {0, 0, 0, 255};
      bool ok = true;
      // Each pass takes the two digits after position i, which steps over the '#'. "#FF8000" runs
      // with i = 0, 2, 4 and gives 255, 128, 0; the nine-character form adds a pass at i = 6 for
      // alpha.
      for (size_t i = 0; i + 1 < s.size(); i += 2) {
        const int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
        // Once false, ok stays false, so nothing more is stored and the text ends at the error
        // below.
        ok = ok && hi >= 0 && lo >= 0;
        if (ok) bytes[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
      }
      if (ok) return Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    }
    Expected(where, what, j);
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) Expected(where, what, j);
  // Alpha is preset to 1 for the three-number form.
  float c[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < j.size(); ++i) c[i] = ReadFloat(j[i], where);
  return {c[0], c[1], c[2], c[3]};
}

Curve ReadCurve(const Json& j, DataContext& ctx) {
  Where& where = ctx.where;
  if (!j.is_array()) Expected(where, "a list of keys ({\"time\", \"value\", \"inTangent\", \"outTangent\"})", j);
  // Starts from an explicitly empty key list, so the curve holds the keys read here and no others.
  Curve curve{std::vector<Keyframe>{}};
  for (size_t i = 0; i < j.size(); ++i) {
    FieldScope scope(where, Indexed(i));
    const Json& k = j[i];
    if (!k.is_object()) Expected(where, "a key ({\"time\": t, \"value\": v})", k);
    CheckKeys(k, {"time", "value", "inTangent", "outTangent"}, where, "a curve key");
    // Has to come before the lookups below: operator[] on a const Json is undefined for an absent
    // key.
    if (!k.contains("time") || !k.contains("value")) where.Fail("a curve key needs \"time\" and \"value\"");
    Keyframe key;
    key.time = ReadFloat(k["time"], where);
    key.value = ReadFloat(k["value"], where);
    // A tangent left out keeps the value a new Keyframe starts with.
    if (k.contains("inTangent")) key.inTangent = ReadTangent(k["inTangent"], where);
    if (k.contains("outTangent")) key.outTangent = ReadTangent(k["outTangent"], where);
    // A negative result is taken to mean that the time is already in use, so a duplicate is an
    // error and does not silently replace or drop a key.
    if (curve.AddKey(key) < 0) where.Fail("two keys at time " + Shown(k["time"]));
  }
  return curve;
}

// Both tangents are written for every key, so reading the curve back does not depend on Keyframe's
// defaults.
Json WriteCurve(const Curve& curve) {
  Json keys = Json::array();
  for (const Keyframe& k : curve.keys())
    keys.push_back({{"time", k.time}, {"value", k.value}, {"inTangent", WriteTangent(k.inTangent)},
                    {"outTangent", WriteTangent(k.outTangent)}});
  return keys;
}

Gradient ReadGradient(const Json& j, DataContext& ctx) {
  Where& where = ctx.where;
  if (!j.is_object()) Expected(where, "a gradient ({\"colorKeys\": [...], \"alphaKeys\": [...]})", j);
  CheckKeys(j, {"mode", "colorKeys", "alphaKeys"}, where, "a gradient");
  Gradient g;
  // A new Gradient's own keys stand in for a list the file leaves out, so giving only "mode" or
  // only "colorKeys" is enough.
  std::vector<GradientColorKey> colors = g.colorKeys();
  std::vector<GradientAlphaKey> alphas = g.alphaKeys();
  if (j.contains("mode")) {
    const Json& m = j["mode"];
    if (m == "Blend") g.SetMode(GradientMode::Blend);
    else if (m == "Fixed") g.SetMode(GradientMode::Fixed);
    else Expected(where, "\"Blend\" or \"Fixed\"", m);
  }
  if (j.contains("colorKeys")) {
    const Json& list = j["colorKeys"];
    if (!list.is_array()) Expected(where, "a list of colour keys", list);
    // Cleared only when the file gives the list. An absent list keeps the defaults, while an
    // explicit [] stays empty and fails the count check below.
    colors.clear();
    for (const Json& k : list) {
      if (!k.is_object()) Expected(where, "a colour key ({\"color\": c, \"time\": t})", k);
      CheckKeys(k, {"color", "time"}, where, "a colour key");
      if (!k.contains("color") || !k.contains("time")) where.Fail("a colour key needs \"color\" and \"time\"");
      colors.push_back({ReadColor(k["color"], where), ReadFloat(k["time"], where)});
    }
  }
  if (j.contains("alphaKeys")) {
    const Json& list = j["alphaKeys"];
    if (!list.is_array()) Expected(where, "a list of alpha keys", list);
    alphas.clear();
    for (const Json& k : list) {
      if (!k.is_object()) Expected(where, "an alpha key ({\"alpha\": a, \"time\": t})", k);
      CheckKeys(k, {"alpha", "time"}, where, "an alpha key");
      if (!k.contains("alpha") || !k.contains("time")) where.Fail("an alpha key needs \"alpha\" and \"time\"");
      alphas.push_back({ReadFloat(k["alpha"], where), ReadFloat(k["time"], where)});
    }
  }
  // Checks the final lists, whether read or default, before SetKeys gets them. The 8 in the
  // message is typed by hand and has to follow Gradient::kMaxKeys.
  if (colors.empty() || alphas.empty() || colors.size() > Gradient::kMaxKeys || alphas.size() > Gradient::kMaxKeys)
    where.Fail("a gradient has 1 to 8 colour keys and 1 to 8 alpha keys");
  g.SetKeys(std::move(colors), std::move(alphas));
  return g;
}

// Written as floats and not as hex, because a byte per channel would round: 0.3 would become
// 77/255, about 0.302.
Json WriteColor(Color c) { return Json::array({c.r, c.g, c.b, c.a}); }

Json WriteGradient(const Gradient& g) {
  Json colors = Json::array(), alphas = Json::array();
  for (const auto& k : g.colorKeys()) colors.push_back({{"color", WriteColor(k.color)}, {"time", k.time}});
  for (const auto& k : g.alphaKeys()) alphas.push_back({{"alpha", k.alpha}, {"time", k.time}});
  // Whatever is not Fixed is written as "Blend", so a new mode needs a branch here as well as in
  // ReadGradient.
  return {{"mode", g.mode() == GradientMode::Fixed ? "Fixed" : "Blend"}, {"colorKeys", colors}, {"alphaKeys", alphas}};
}

// Dereferences refClass, so it may be called only for a type that has one, as reference types do
// here.
std::string RefTargetName(const ValueType& type) { return TypeNameOf(*type.refClass); }

// A file names an object by path; a component field then takes the first fitting component on it.
Object* ReadReference(const Json& j, const ValueType& type, DataContext& ctx) {
  if (j.is_null()) return nullptr;
  // What comes back depends on the context: a file's path yields a scene object, while a copy's
  // token can yield the exact component.
  Object* found = ctx.ReadRef(j, type.refTarget);
  if (!found) return nullptr;  // a copy of a reference that was already empty
  // Components are tried in the object's own order. When `found` is already a component, the cast
  // gives null and the check after this block decides.
  if (type.refTarget == RefTarget::Component) {
    if (auto* object = dynamic_cast<SceneObject*>(found)) {
      for (const auto& c : object->Components())
        if (type.acceptsRef(c.get())) return c.get();
      ctx.where.Fail("\"" + object->Name() + "\" has no " + RefTargetName(type) + " component");
    }
  }
  if (!type.acceptsRef(found)) ctx.where.Fail(Shown(j) + " is a " + TypeNameOf(*found) + ", not a " + RefTargetName(type));
  return found;
}

void ReadEventEntry(const Json& j, EventList& list, DataContext& ctx) {
  Where& where = ctx.where;
  if (!j.is_object()) Expected(where, "an event entry ({\"target\" or \"asset\", \"call\": \"Type.Operation\"})", j);
  CheckKeys(j, {"target", "asset", "call", "argument"}, where, "an event entry");
  if (!j.contains("call") || !j["call"].is_string())
    where.Fail("an event entry needs \"call\": \"Type.Operation\"");
  // Splits at the last dot, so a type name may itself contain dots: "A.B.Go" gives type "A.B" and
  // operation "Go".
  const std::string& call = j["call"].get_ref<const std::string&>();
  const size_t dot = call.rfind('.');
  if (dot == std::string::npos) where.Fail("\"call\" is written \"Type.Operation\", got " + Shown(j["call"]));
  const std::string typeName = call.substr(0, dot), opName = call.substr(dot + 1);
  const TypeInfo* type = FindType(typeName);
  if (!type) where.Fail("unknown type \"" + typeName + "\" in \"call\"");
  const OperationInfo* op = type->FindOperation(opName);
  if (!op) {
    std::vector<std::string> names;
    for (const auto& o : type->operations) names.push_back(o.name);
    where.Fail(typeName + " has no operation \"" + opName + "\"" + Suggestion(opName, names));
  }
  // The two flags are equal when both keys are present or both are missing, so one comparison
  // refuses either mistake.
  if (j.contains("target") == j.contains("asset"))
    where.Fail("an event entry names either a \"target\" object or an \"asset\"");
  Object* target = nullptr;
  if (j.contains("asset")) {
    if (type->category != TypeCategory::Asset) where.Fail(typeName + " is not a shared asset: use \"target\"");
    // In a copy, null stands for a target that was already gone, so it is not looked up and the
    // entry keeps an empty target.
    if (!(ctx.exact && j["asset"].is_null())) target = ctx.ReadRef(j["asset"], RefTarget::Asset);
  } else {
    if (type->category == TypeCategory::Asset) where.Fail(typeName + " is a shared asset: use \"asset\"");
    if (!(ctx.exact && j["target"].is_null()))
      target = ctx.ReadRef(j["target"], type->category == TypeCategory::SceneObject ? RefTarget::SceneObject
                                                                                    : RefTarget::Component);
    // A path names an object, but the operation belongs to a component, so the first component the
    // type accepts replaces it. A copy's component token skips this block, as does a null target,
    // because the cast gives null.
    if (auto* object = dynamic_cast<SceneObject*>(target); object && type->category == TypeCategory::Component) {
      target = nullptr;
      for (const auto& c : object->Components())
        if (type->Cast(c.get())) { target = c.get(); break; }
      if (!target) where.Fail("\"" + object->Name() + "\" has no " + typeName + " component");
    }
  }
  // A copy keeps an entry whose target was already gone; a file must name a target.
  if (!target && !ctx.exact) where.Fail("the target of " + call + " no longer exists");
  if (target && !type->Cast(target)) where.Fail("the target of " + call + " is a " + TypeNameOf(*target) + ", not a " + typeName);

  EventArgument argument;
  // A null op->argument means the operation takes none; a stray argument is then an error, so that
  // a mistaken entry is not quietly accepted.
  if (!op->argument) {
    if (j.contains("argument")) where.Fail(call + " takes no argument");
  } else {
    if (!j.contains("argument")) where.Fail(call + " needs an \"argument\"");
    const Json& a = j["argument"];
    // Lengthens the path for errors inside the argument, for example "Door.onOpen[0].argument".
    FieldScope scope(where, ".argument");
    // Each kind has its own member in EventArgument, and WriteEventEntry has the matching switch;
    // a new argument kind must be added to both.
    switch (op->argument->kind) {
      case ValueKind::Bool: ReadValue(a, &argument.boolValue, *op->argument, ctx); break;
      case ValueKind::Int: ReadValue(a, &argument.intValue, *op->argument, ctx); break;
      case ValueKind::Float: ReadValue(a, &argument.floatValue, *op->argument, ctx); break;
      case ValueKind::String: ReadValue(a, &argument.stringValue, *op->argument, ctx); break;
      case ValueKind::Reference: argument.object = ReadReference(a, *op->argument, ctx); break;
      default: where.Fail(call + " takes an argument no file can give");
    }
  }
  // Added only after every check has passed, so a failing entry never enters the list, though
  // entries read before it stay there.
  list.MutableEntries().push_back({Handle<Object>(target), type, op, std::move(argument)});
}

Json WriteEventEntry(const EventList::Entry& e, DataContext& ctx) {
  Object* target = e.target.Get();
  // In a copy a vanished target is allowed and written as null below; a missing operation or type
  // is an error in both modes, since "call" is built from them.
  if ((!target && !ctx.exact) || !e.operation || !e.targetType)
    ctx.where.Fail("an event entry's target no longer exists");
  Json j;
  const bool asset = e.targetType->category == TypeCategory::Asset;
  j[asset ? "asset" : "target"] = target ? ctx.WriteRef(*target) : Json(nullptr);
  j["call"] = e.targetType->Name() + "." + e.operation->name;
  if (const ValueType* a = e.operation->argument) {
    switch (a->kind) {
      case ValueKind::Bool: j["argument"] = e.argument.boolValue; break;
      case ValueKind::Int: j["argument"] = e.argument.intValue; break;
      case ValueKind::Float: j["argument"] = e.argument.floatValue; break;
      case ValueKind::String: j["argument"] = e.argument.stringValue; break;
      case ValueKind::Reference: {
        Object* o = e.argument.object.Get();
        // An object argument that is gone becomes null, which ReadReference accepts in files and
        // copies alike.
        j["argument"] = o ? ctx.WriteRef(*o) : Json(nullptr);
        break;
      }
      default: break;
    }
  }
  return j;
}

// Counts the insertions, deletions and substitutions that turn a into b, ignoring case, with a
// single row of the usual table. "ab" against "b" starts with row {0, 1}, goes to {1, 1} and then
// {2, 1}, so the distance is 1.
size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t i = 0; i <= b.size(); ++i) row[i] = i;
  for (size_t i = 1; i <= a.size(); ++i) {
    // diag is the previous row's value one column to the left; the inner loop overwrites that
    // cell, so it has to be kept aside.
    size_t diag = row[0];
    row[0] = i;
    for (size_t k = 1; k <= b.size(); ++k) {
      // Saves the previous row's value before it is overwritten; it becomes diag for the next
      // column.
      const size_t up = row[k];
      const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) == std::tolower(static_cast<unsigned char>(b[k - 1]));
      row[k] = std::min({row[k] + 1, row[k - 1] + 1, diag + (same ? 0 : 1)});
      diag = up;
    }
  }
  return row[b.size()];
}

}  // namespace

// Joins the parts that are not empty with ": ", as in "menu.json: Canvas/Fader: Fader.speed:
// expected a number, got true".
std::string Where::Message(const std::string& what) const {
  std::string m = file;
  if (!object.empty()) m += (m.empty() ? "" : ": ") + object;
  if (!field.empty()) m += (m.empty() ? "" : ": ") + field;
  return m + (m.empty() ? "" : ": ") + what;
}

// Throws in every case; callers go on to use pointers and values on the strength of that.
void Where::Fail(const std::string& what) const { throw DataError(Message(what)); }

std::string Shown(const Json& j) {
  std::string s = j.dump();
  // Text over 48 characters is cut to 45 plus the three dots, so a large list or object cannot
  // flood the message.
  if (s.size() > 48) s = s.substr(0, 45) + "...";
  return s;
}

// Returns an empty string when nothing is close enough, so callers append it unconditionally. On a
// tie the earliest name wins, because only a smaller distance replaces the best.
std::string Suggestion(std::string_view typo, const std::vector<std::string>& known) {
  const std::string* best = nullptr;
  size_t bestDistance = 3;  // more than two edits away is no longer a typo
  for (const std::string& k : known) {
    const size_t d = EditDistance(typo, k);
    if (d < bestDistance) {
      bestDistance = d;
      best = &k;
    }
  }
  return best ? " (did you mean \"" + *best + "\"?)" : "";
}

// Stops at the first unknown key and says nothing about missing ones. Callers check for an object
// first, since items() on a list would offer its indices as keys.
void CheckKeys(const Json& object, std::initializer_list<std::string_view> allowed, const Where& where,
               std::string_view what) {
  for (const auto& [key, value] : object.items()) {
    if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
    std::vector<std::string> names(allowed.begin(), allowed.end());
    where.Fail("unknown key \"" + key + "\" in " + std::string(what) + Suggestion(key, names));
  }
}

// dst must point at a live value of exactly the C++ type that `type` describes, because the casts
// are unchecked. Lists and records recurse through here. A failure part way leaves the elements
// already read in place.
void ReadValue(const Json& j, void* dst, const ValueType& type, DataContext& ctx) {
  Where& where = ctx.where;
  switch (type.kind) {
    case ValueKind::Bool:
      if (!j.is_boolean()) Expected(where, "true or false", j);
      *static_cast<bool*>(dst) = j.get<bool>();
      return;
    case ValueKind::Int: *static_cast<int*>(dst) = ReadInt(j, where); return;
    case ValueKind::Float: *static_cast<float*>(dst) = ReadFloat(j, where); return;
    case ValueKind::String:
      if (!j.is_string()) Expected(where, "a string", j);
      *static_cast<std::string*>(dst) = j.get<std::string>();
      return;
    case ValueKind::Vector2: ReadTuple(j, 2, "[x, y]", where, &static_cast<Vector2*>(dst)->x, ReadFloat); return;
    case ValueKind::Vector3: ReadTuple(j, 3, "[x, y, z]", where, &static_cast<Vector3*>(dst)->x, ReadFloat); return;
    case ValueKind::Vector4: ReadTuple(j, 4, "[x, y, z, w]", where, &static_cast<Vector4*>(dst)->x, ReadFloat); return;
    case ValueKind::Vector2Int: ReadTuple(j, 2, "[x, y] in whole numbers", where, &static_cast<Vector2Int*>(dst)->x, ReadInt); return;
    case ValueKind::Vector3Int: ReadTuple(j, 3, "[x, y, z] in whole numbers", where, &static_cast<Vector3Int*>(dst)->x, ReadInt); return;
    case ValueKind::Rect: ReadTuple(j, 4, "[x, y, width, height]", where, &static_cast<Rect*>(dst)->x, ReadFloat); return;
    case ValueKind::Quaternion: {
      auto* q = static_cast<Quaternion*>(dst);
      // The count of numbers picks the form: four are the raw components, three are angles. Any
      // other shape goes to the second branch, whose message describes the angles.
      if (j.is_array() && j.size() == 4) {
        ReadTuple(j, 4, "", where, &q->x, ReadFloat);
      } else {
        Vector3 euler;
        ReadTuple(j, 3, "Euler angles in degrees [x, y, z]", where, &euler.x, ReadFloat);
        *q = Quaternion::Euler(euler);
      }
      return;
    }
    case ValueKind::Color: *static_cast<Color*>(dst) = ReadColor(j, where); return;
    case ValueKind::Curve: *static_cast<Curve*>(dst) = ReadCurve(j, ctx); return;
    case ValueKind::Gradient: *static_cast<Gradient*>(dst) = ReadGradient(j, ctx); return;
    case ValueKind::Ease: {
      // A value that is not text gives an empty optional too, so both mistakes end in the same
      // message.
      std::optional<Ease> ease = j.is_string() ? EaseFromName(j.get<std::string>()) : std::nullopt;
      if (!ease) Expected(where, "an easing name such as \"OutCubic\"", j);
      *static_cast<Ease*>(dst) = *ease;
      return;
    }
    case ValueKind::Enum: {
      const EnumInfo& info = *type.enumInfo;
      if (info.values.empty()) where.Fail("the field's enum type was never registered (RegisterEnum)");
      std::vector<std::string> names;
      for (const auto& [name, value] : info.values) {
        // The comparison is false for anything but equal text, so a number is refused even when it
        // matches an enum value.
        if (j == name) {
          type.setEnum(dst, value);
          return;
        }
        names.push_back(name);
      }
      std::string list;
      for (const auto& n : names) list += (list.empty() ? "" : ", ") + n;
      where.Fail("expected one of " + info.name + " (" + list + "), got " + Shown(j) +
                 (j.is_string() ? Suggestion(j.get<std::string>(), names) : ""));
    }
    case ValueKind::Reference: type.setRef(dst, ReadReference(j, type, ctx)); return;
    case ValueKind::List: {
      if (!j.is_array()) Expected(where, "a list [...]", j);
      const ValueType& element = type.element();
      // Resized before the loop so that elements are read in place. A record element whose entry
      // omits a field keeps what the element held after the resize.
      type.listResize(dst, j.size());
      for (size_t i = 0; i < j.size(); ++i) {
        // Lives for one pass, so "[0]" is gone from the path before "[1]" is added.
        FieldScope scope(where, Indexed(i));
        ReadValue(j[i], type.listAt(dst, i), element, ctx);
      }
      return;
    }
    case ValueKind::Record: {
      const TypeInfo& record = type.record();
      if (!j.is_object()) Expected(where, "a " + (record.name.empty() ? std::string("record") : record.name) + " {...}", j);
      ReadFields(j, dst, record, ctx);
      return;
    }
    case ValueKind::EventList: {
      if (!j.is_array()) Expected(where, "a list of event entries", j);
      auto& list = *static_cast<EventList*>(dst);
      // The list read replaces what was there; without this, entries already in the list would
      // stay ahead of the new ones.
      list.MutableEntries().clear();
      for (size_t i = 0; i < j.size(); ++i) {
        FieldScope scope(where, Indexed(i));
        ReadEventEntry(j[i], list, ctx);
      }
      return;
    }
  }
}

Json WriteValue(const void* src, const ValueType& type, DataContext& ctx) {
  switch (type.kind) {
    case ValueKind::Bool: return *static_cast<const bool*>(src);
    case ValueKind::Int: return *static_cast<const int*>(src);
    case ValueKind::Float: return *static_cast<const float*>(src);
    case ValueKind::String: return *static_cast<const std::string*>(src);
    case ValueKind::Vector2: { auto v = *static_cast<const Vector2*>(src); return Json::array({v.x, v.y}); }
    case ValueKind::Vector3: { auto v = *static_cast<const Vector3*>(src); return Json::array({v.x, v.y, v.z}); }
    case ValueKind::Vector4: { auto v = *static_cast<const Vector4*>(src); return Json::array({v.x, v.y, v.z, v.w}); }
    case ValueKind::Vector2Int: { auto v = *static_cast<const Vector2Int*>(src); return Json::array({v.x, v.y}); }
    case ValueKind::Vector3Int: { auto v = *static_cast<const Vector3Int*>(src); return Json::array({v.x, v.y, v.z}); }
    case ValueKind::Rect: { auto r = *static_cast<const Rect*>(src); return Json::array({r.x, r.y, r.width, r.height}); }
    case ValueKind::Quaternion: {
      const Quaternion q = *static_cast<const Quaternion*>(src);
      // A copy keeps the four components, so the rotation is not altered by a trip through angles.
      // Files get three angles, and ReadValue tells the two apart by their count.
      if (ctx.exact) return Json::array({q.x, q.y, q.z, q.w});
      const Vector3 e = q.EulerAngles();
      return Json::array({e.x, e.y, e.z});
    }
    case ValueKind::Color: return WriteColor(*static_cast<const Color*>(src));
    case ValueKind::Curve: return WriteCurve(*static_cast<const Curve*>(src));
    case ValueKind::Gradient: return WriteGradient(*static_cast<const Gradient*>(src));
    case ValueKind::Ease: return std::string(EaseName(*static_cast<const Ease*>(src)));
    case ValueKind::Enum: {
      const int64_t value = type.getEnum(src);
      // When two names share a value the first registered one is written. A value with no name
      // fails even for a copy, because enums travel by name.
      for (const auto& [name, v] : type.enumInfo->values)
        if (v == value) return name;
      ctx.where.Fail("the value " + std::to_string(value) + " has no name in " +
                     (type.enumInfo->name.empty() ? std::string("its unregistered enum") : type.enumInfo->name));
    }
    case ValueKind::Reference: {
      Object* o = type.getRef(src);
      return o ? ctx.WriteRef(*o) : Json(nullptr);
    }
    case ValueKind::List: {
      Json list = Json::array();
      const ValueType& element = type.element();
      void* mutableSrc = const_cast<void*>(src);  // listAt is shared by readers; nothing is written here
      for (size_t i = 0, n = type.listSize(src); i < n; ++i) {
        FieldScope scope(ctx.where, Indexed(i));
        list.push_back(WriteValue(type.listAt(mutableSrc, i), element, ctx));
      }
      return list;
    }
    // The cast is there because WriteFields takes a plain void* for field.address; the values are
    // only read.
    case ValueKind::Record: return WriteFields(const_cast<void*>(src), type.record(), ctx);
    case ValueKind::EventList: {
      Json list = Json::array();
      const auto& entries = static_cast<const EventList*>(src)->Entries();
      for (size_t i = 0; i < entries.size(); ++i) {
        FieldScope scope(ctx.where, Indexed(i));
        list.push_back(WriteEventEntry(entries[i], ctx));
      }
      return list;
    }
  }
  return nullptr;
}

void ReadFields(const Json& fields, void* self, const TypeInfo& type, DataContext& ctx) {
  Where& where = ctx.where;
  if (!fields.is_object()) Expected(where, "the fields of " + type.name + " as {\"name\": value}", fields);
  // An empty path means the outermost type, whose name opens it. Nested records add only ".name",
  // giving "Fader.range.min" and not the record's type name again.
  const bool top = where.field.empty();
  // Walks the keys given, not the type's fields, so a field that is not mentioned keeps its
  // current value. Template overrides depend on this.
  for (const auto& [key, value] : fields.items()) {
    const FieldInfo* field = type.FindField(key);
    if (!field) {
      std::vector<std::string> names;
      for (const auto& f : type.fields) names.push_back(f.name);
      // Puts the unknown key itself into the path, so the message shows where it stands as well as
      // the suggestion.
      FieldScope scope(where, (top ? type.name : std::string()) + "." + key);
      where.Fail("unknown field" + Suggestion(key, names));
    }
    FieldScope scope(where, (top ? type.name : std::string()) + "." + field->name);
    // self must already point at the object as `type` sees it, which is why callers pass the
    // result of Cast and not the base pointer.
    ReadValue(value, field->address(self), field->type(), ctx);
  }
}

Json WriteFields(void* self, const TypeInfo& type, DataContext& ctx) {
  Json out = Json::object();
  // Taken once before the loop, since each scope below makes the path non-empty while it is open.
  const bool top = ctx.where.field.empty();
  for (const FieldInfo& field : type.fields) {
    FieldScope scope(ctx.where, (top ? type.name : std::string()) + "." + field.name);
    // Every field is written, including those at their default, so a later change of a default
    // does not alter saved data.
    out[field.name] = WriteValue(field.address(self), field.type(), ctx);
  }
  return out;
}

}  // namespace engine::detail
