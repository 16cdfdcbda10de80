// Object entries to scene objects and back. Building runs in two passes: first every object and
// component of the subtree exists, then fields are read, so a reference may point anywhere in its file.
#include "engine/data/detail/object_builder.h"

#include <deque>
#include <unordered_map>

#include "engine/data/asset_database.h"
#include "engine/data/detail/assets.h"
#include "engine/scene/world.h"

namespace engine::detail {
namespace {

// Declared ahead because BuildNode points to the file it instantiates, while BuildFile in turn
// holds lists of nodes.
struct BuildFile;

// Carries a component from the first pass to the second. The component belongs to its scene
// object, and entry points into the parsed Json, which therefore has to outlive ReadAllFields.
struct BuiltComponent {
  Component* component;
  const TypeInfo* type;
  const Json* entry;
};

// A template instance has two nodes for one scene object: this one in the outer file, with no
// components or children of its own, and the root node of the file in instanceOf, which holds
// them.
struct BuildNode {
  std::string fileName;  // the name the file gives it (a template instance may be renamed)
  std::string path;      // for messages, relative to its file
  SceneObject* object = nullptr;
  std::vector<BuiltComponent> components;
  std::vector<BuildNode*> children;
  BuildFile* instanceOf = nullptr;  // a template instance: its template's own objects
};

// One file's (or one copy's) objects, and how references inside it are resolved.
struct BuildFile final : DataContext {
  std::vector<BuildNode*> roots;
  std::vector<BuildNode*> order;  // depth first, the order copy tokens count in

  // Tokens are tried first, whatever the target kind, because a copy can refer to an asset by id
  // too. Strings in a copy are asset paths and take the next branch.
  Object* ReadRef(const Json& value, RefTarget target) override {
    if (exact && value.is_object()) return ReadToken(value);
    if (target == RefTarget::Asset) return ReadAssetRef(value, where);
    if (!value.is_string()) where.Fail("expected an object path such as \"Canvas/Fader\", got " + Shown(value));
    // FindPath fails instead of returning null, so the dereference needs no check. Picking a
    // component on the object is left to the caller.
    return FindPath(value.get_ref<const std::string&>())->object;
  }
  Json WriteRef(Object&) override { where.Fail("internal: a file being read writes nothing"); }

  // Walks one step per '/'. "Canvas/Fader" first matches "Canvas" among the roots, then sets start
  // to 7 and matches "Fader" among its children. Names compared are those in the file, so renaming
  // the live object does not break a path.
  BuildNode* FindPath(std::string_view path) {
    const std::vector<BuildNode*>* among = &roots;
    BuildNode* at = nullptr;
    size_t start = 0;
    while (true) {
      const size_t slash = path.find('/', start);
      const std::string_view step = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
      BuildNode* next = nullptr;
      for (BuildNode* n : *among) {
        if (n->fileName != step) continue;
        // Looks through all siblings before going on, so an ambiguous step is an error and never
        // resolves to whichever came first.
        if (next) where.Fail("more than one object matches \"" + std::string(path.substr(0, slash)) + "\"; rename one");
        next = n;
      }
      if (!next) where.Fail("no object \"" + std::string(path) + "\" in this file");
      at = next;
      if (slash == std::string_view::npos) return at;
      start = slash + 1;
      // Inside a template instance, the path goes on among the template's own objects.
      const BuildNode* holder = at;
      while (holder->instanceOf) holder = holder->instanceOf->roots.front();
      among = &holder->children;
    }
  }

  Object* ReadToken(const Json& value) {
    if (value.contains("$live")) {
      const Json& id = value["$live"];
      // The pair is index and generation, in the order WriteRef puts them. A null result is passed
      // on as an empty reference.
      return ObjectRegistry::Resolve(ObjectId{id[0].get<uint32_t>(), id[1].get<uint32_t>()});
    }
    // The number fits because SubtreeWriter::Index counts parents before children in the same
    // order as AddNode fills `order`.
    BuildNode* node = order.at(value["$node"].get<size_t>());
    if (!value.contains("$component")) return node->object;
    // Counts components in creation order, which follows the "components" list and so the
    // original's own order.
    return node->components.at(value["$component"].get<size_t>()).component;
  }
};

class Builder {
 public:
  Builder(World& world, Scene& scene) : world_(world), scene_(scene) {}

  BuildFile& NewFile(std::string display, bool exact) {
    // The reference stays valid while nested templates add more files, because a deque does not
    // move its elements when it grows at the end.
    BuildFile& f = files_.emplace_back();
    f.where.file = std::move(display);
    f.exact = exact;
    return f;
  }

  // Makes the object, then its components, then its children by recursion. parent is the live
  // object to hang under and parentNode the place in the file; a template's root has a parent but
  // no parentNode, and so lands in file.roots.
  BuildNode* CreateNode(BuildFile& file, const Json& entry, SceneObject* parent, const std::string& parentPath,
                        BuildNode* parentNode) {
    Where where{file.where.file, parentPath, ""};
    if (!entry.is_object()) where.Fail("expected an object entry {\"name\": ...}, got " + Shown(entry));
    // Branches off before the key check, since a template entry allows other keys, "overrides"
    // among them.
    if (entry.contains("template")) return CreateInstance(file, entry, parent, parentPath, parentNode);
    const std::string name = ReadName(entry, where);
    // Registered before its children, which keeps `order` depth first.
    BuildNode& node = AddNode(file, name, parentPath, parentNode);
    where.object = node.path;
    CheckKeys(entry, {"name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"},
              where, "an object entry");
    node.object = parent ? world_.CreateObject(name, parent) : world_.CreateObjectIn(scene_, name);
    // Noted right after creation, so that a mistake in a later key of the same entry can still be
    // undone by BuildOne.
    if (!firstCreated_) firstCreated_ = node.object;
    ApplyObjectKeys(file, entry, *node.object, where);

    if (entry.contains("components")) {
      const Json& list = entry["components"];
      if (!list.is_array()) where.Fail("\"components\" is a list [{\"type\": ...}], got " + Shown(list));
      for (const Json& c : list) AddComponent(c, node, where);
    }
    if (entry.contains("children")) {
      const Json& list = entry["children"];
      if (!list.is_array()) where.Fail("\"children\" is a list of object entries, got " + Shown(list));
      for (const Json& child : list) CreateNode(file, child, node.object, node.path, &node);
    }
    // Comes last, when the components and children of the object exist.
    ApplyActive(entry, *node.object, where);
    return &node;
  }

  /// The first object made: the root of a subtree built alone.
  [[nodiscard]] SceneObject* FirstCreated() const { return firstCreated_.Get(); }

  // The second pass, to be called once after the last CreateNode. Nodes of template instances have
  // no components here; theirs are reached through the template's own file.
  void ReadAllFields() {
    for (BuildFile& file : files_)
      for (BuildNode* node : file.order)
        for (const BuiltComponent& c : node->components) {
          if (!c.entry->contains("fields")) continue;
          file.where.object = node->path;
          // Every component starts with an empty path, which is how ReadFields knows to put the
          // type name in front.
          file.where.field.clear();
          ReadFields((*c.entry)["fields"], c.type->Cast(c.component), *c.type, file);
        }
    // Runs after all template fields, so overrides win. An inner instance queues its overrides
    // before the outer one does: if a template sets speed 2 on an instance inside it and the scene
    // sets 3, the 3 is applied last.
    for (const Override& o : overrides_) ApplyOverrides(o);
  }

 private:
  struct Override {
    BuildNode* instance;
    const Json* overrides;
    BuildFile* scope;  // the file the overrides are written in; their references resolve there
  };

  static std::string ReadName(const Json& entry, const Where& where) {
    if (!entry.contains("name")) where.Fail("an object entry needs a \"name\"");
    if (!entry["name"].is_string() || entry["name"].get_ref<const std::string&>().empty())
      where.Fail("\"name\" is a non-empty string, got " + Shown(entry["name"]));
    const std::string& name = entry["name"].get_ref<const std::string&>();
    // FindPath splits at '/', so a name containing one could never be reached.
    if (name.find('/') != std::string::npos) where.Fail("an object name cannot hold '/', got " + Shown(entry["name"]));
    return name;
  }

  BuildNode& AddNode(BuildFile& file, const std::string& name, const std::string& parentPath, BuildNode* parentNode) {
    BuildNode& node = nodes_.emplace_back();
    node.fileName = name;
    node.path = parentPath.empty() ? name : parentPath + "/" + name;
    file.order.push_back(&node);
    (parentNode ? parentNode->children : file.roots).push_back(&node);
    return node;
  }

  // Touches only what the entry mentions. For a template instance, this leaves every other setting
  // as the template made it.
  void ApplyObjectKeys(BuildFile& file, const Json& entry, SceneObject& o, Where& where) {
    if (entry.contains("tag")) {
      if (!entry["tag"].is_string()) where.Fail("\"tag\" is a string, got " + Shown(entry["tag"]));
      o.SetTag(entry["tag"].get<std::string>());
    }
    if (entry.contains("layer")) {
      const Json& layer = entry["layer"];
      if (!layer.is_number_integer() || layer.get<int64_t>() < 0 || layer.get<int64_t>() > 31)
        where.Fail("\"layer\" is a whole number from 0 to 31, got " + Shown(layer));
      o.SetLayer(layer.get<int>());
    }
    // ReadValue reports through the file's own `where`, not the local one, so the object's path
    // has to be copied over.
    file.where.object = where.object;
    Transform& t = o.transform();
    auto read = [&](const char* key, auto& value) {
      if (!entry.contains(key)) return false;
      file.where.field = key;
      ReadValue(entry[key], &value, ValueTypeOf<std::remove_reference_t<decltype(value)>>(), file);
      file.where.field.clear();
      return true;
    };
    // Begins with the current pose, so an entry giving only "position" writes the existing
    // rotation back unchanged.
    Vector3 position = t.LocalPosition(), scale = t.LocalScale();
    Quaternion rotation = t.LocalRotation();
    // The single | matters: it evaluates both sides, while || would skip reading "rotation"
    // whenever "position" is present.
    const bool moved = read("position", position) | read("rotation", rotation);
    if (moved) t.SetLocalPose(position, rotation);
    if (read("scale", scale)) t.SetLocalScale(scale);
  }

  static void ApplyActive(const Json& entry, SceneObject& o, const Where& where) {
    if (!entry.contains("active")) return;
    if (!entry["active"].is_boolean()) where.Fail("\"active\" is true or false, got " + Shown(entry["active"]));
    o.SetActive(entry["active"].get<bool>());
  }

  void AddComponent(const Json& c, BuildNode& node, const Where& where) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
      where.Fail("a component is {\"type\": \"Name\", \"fields\": {...}}, got " + Shown(c));
    CheckKeys(c, {"type", "enabled", "fields"}, where, "a component");
    const std::string& typeName = c["type"].get_ref<const std::string&>();
    const TypeInfo* type = FindType(typeName);
    if (!type) where.Fail("unknown component type \"" + typeName + "\"");
    if (type->category != TypeCategory::Component) where.Fail(typeName + " is not a component");
    if (!type->create) where.Fail(typeName + " cannot be made from a file (abstract or without a default constructor)");
    std::unique_ptr<Object> made = type->create();
    // The category check above makes this cast valid. The raw pointer is kept for the node, while
    // ownership passes to the scene object on the next line.
    auto* component = static_cast<Component*>(made.release());
    node.object->AddComponent(std::unique_ptr<Component>(component));
    if (c.contains("enabled")) {
      if (!c["enabled"].is_boolean()) where.Fail(typeName + ": \"enabled\" is true or false, got " + Shown(c["enabled"]));
      component->SetEnabled(c["enabled"].get<bool>());
    }
    // Stores the address of c, so c must be an element of the document itself and not a temporary
    // copy.
    node.components.push_back({component, type, &c});
  }

  BuildNode* CreateInstance(BuildFile& file, const Json& entry, SceneObject* parent, const std::string& parentPath,
                            BuildNode* parentNode) {
    // Messages name the parent at first, because the instance's own name may have to come from the
    // template.
    Where where{file.where.file, parentPath, ""};
    CheckKeys(entry, {"template", "name", "tag", "layer", "active", "position", "rotation", "scale", "overrides"},
              where, "a template entry");
    const Template* source = dynamic_cast<const Template*>(ReadAssetRef(entry["template"], where));
    if (!source) where.Fail(Shown(entry["template"]) + " is not a template");
    const std::string name = entry.contains("name") ? ReadName(entry, where) : source->RootName();
    // openTemplates_ is the chain being expanded. If A holds B and B holds A, the second A is
    // found here and the recursion ends. BuildTemplate does not add its own source, so there the
    // loop is caught one level further in.
    for (const Template* open : openTemplates_)
      if (open == source) where.Fail("the template " + Shown(entry["template"]) + " contains itself");

    // The template gets a file of its own, so paths written in it resolve among its own objects
    // and errors name the template.
    BuildFile& inner = NewFile(AssetDisplayPath(source->AssetPath()), false);
    openTemplates_.push_back(source);
    // The empty path and null node make this the only root of `inner`, which is why roots.front()
    // can be used elsewhere. The live object still goes under the real parent.
    BuildNode* root = CreateNode(inner, source->GetContent().root, parent, "", nullptr);
    openTemplates_.pop_back();

    BuildNode& node = AddNode(file, name, parentPath, parentNode);
    node.object = root->object;
    node.instanceOf = &inner;
    where.object = node.path;
    // Renames only the live object. The inner root node keeps its fileName, so paths inside the
    // template still work.
    node.object->SetName(name);
    // Applied after the template's own keys have taken effect, so the instance's values replace
    // them; ApplyActive below follows the same rule.
    ApplyObjectKeys(file, entry, *node.object, where);
    ApplyActive(entry, *node.object, where);
    if (entry.contains("overrides")) {
      if (!entry["overrides"].is_object())
        where.Fail("\"overrides\" is {\"Type\" or \"Child/Path/Type\": {fields}}, got " + Shown(entry["overrides"]));
      // Only queued here, since the fields must wait for the second pass. The pointers hold
      // because nodes and files live in deques.
      overrides_.push_back({&node, &entry["overrides"], &file});
    }
    return &node;
  }

  void ApplyOverrides(const Override& o) {
    BuildFile& scope = *o.scope;
    BuildNode* root = o.instance->instanceOf->roots.front();
    for (const auto& [key, fields] : o.overrides->items()) {
      scope.where.object = o.instance->path;
      scope.where.field.clear();
      // The last '/' separates path and type: "Panel/Label/Text" gives type "Text" below
      // "Panel/Label". A key without '/' means a component on the template's root.
      const size_t slash = key.rfind('/');
      const std::string typeName = slash == std::string::npos ? key : key.substr(slash + 1);
      BuildNode* target = root;
      if (slash != std::string::npos) {
        BuildFile& inner = *o.instance->instanceOf;
        // FindPath reports through the file it searches, so it borrows this position; a wrong path
        // is then blamed on the file that holds the override.
        inner.where = scope.where;
        const std::string under = key.substr(0, slash);
        // Override paths start below the root while FindPath starts at it, so the root's name in
        // the file is put in front.
        target = inner.FindPath(root->fileName + '/' + under);
        scope.where.object.append(1, '/').append(under);
      }
      // A template's object may itself be an instance of another template, which holds the components.
      while (target->instanceOf) target = target->instanceOf->roots.front();
      const BuiltComponent* found = nullptr;
      for (const BuiltComponent& c : target->components)
        if (c.type->name == typeName) { found = &c; break; }
      if (!found) scope.where.Fail("the template has no " + typeName + " component here to override");
      // Reads with the outer scope, so references in an override resolve among the objects of the
      // file it is written in.
      ReadFields(fields, found->type->Cast(found->component), *found->type, scope);
    }
  }

  World& world_;
  Scene& scene_;
  // files_ and nodes_ must remain containers that do not move elements on growth: nodes, overrides
  // and running calls hold pointers and references into them.
  std::deque<BuildFile> files_;
  std::deque<BuildNode> nodes_;
  std::vector<Override> overrides_;
  std::vector<const Template*> openTemplates_;
  Handle<SceneObject> firstCreated_;
};

// Writes a live subtree. Copies name what is inside it by position and what is outside by id; files
// name everything by path.
class SubtreeWriter final : public DataContext {
 public:
  explicit SubtreeWriter(bool copy) { exact = copy; }

  Json Write(const SceneObject& root) {
    // Numbers the whole subtree before anything is written, so a reference to an object that comes
    // later is already known as internal.
    Index(root);
    std::string missing;
    for (const SceneObject* o : order_)
      for (const auto& c : o->Components())
        if (!FindTypeOf(*c) || !FindTypeOf(*c)->create) {
          const std::string name = TypeNameOf(*c);
          if (missing.find(name) == std::string::npos) missing += (missing.empty() ? "" : ", ") + name;
        }
    if (!missing.empty())
      throw DataError("cannot copy \"" + root.Path() + "\": " + missing + " (not registered for reflection)");
    // Must follow the check above, because WriteObject dereferences the result of FindTypeOf
    // without testing it.
    return WriteObject(root);
  }

  Object* ReadRef(const Json&, RefTarget) override { where.Fail("internal: a writer reads nothing"); }

  Json WriteRef(Object& target) override {
    // Internal targets come first. In a copy, the second component of the third object becomes
    // {"$node": 2, "$component": 1}; a file gets only the object's path.
    if (auto found = index_.find(&target); found != index_.end()) {
      const auto [node, component] = found->second;
      if (exact) {
        Json token = {{"$node", node}};
        if (component >= 0) token["$component"] = component;
        return token;
      }
      return PathOf(*order_[static_cast<size_t>(node)]);
    }
    // An asset with a path is written the same way in both modes. One without a path goes by id in
    // a copy and is an error in a file.
    if (auto* asset = dynamic_cast<Asset*>(&target); asset && !asset->AssetPath().empty()) return asset->AssetPath();
    if (exact) return {{"$live", Json::array({target.Id().index, target.Id().generation})}};
    where.Fail("refers to " + TypeNameOf(target) + " outside the saved objects");
  }

 private:
  void Index(const SceneObject& o) {
    // Parent first, then each child's whole subtree: a root with children A and C, where A holds
    // B, numbers them root 0, A 1, B 2, C 3. ReadToken counts on this order.
    const int node = static_cast<int>(order_.size());
    order_.push_back(&o);
    // -1 marks the object itself, as opposed to one of its components.
    index_[const_cast<SceneObject*>(&o)] = {node, -1};
    for (size_t i = 0; i < o.Components().size(); ++i) index_[o.Components()[i].get()] = {node, static_cast<int>(i)};
    for (const SceneObject* child : o.Children()) Index(*child);
  }

  // A file path from the saved root; names must be unique among siblings to be found again.
  std::string PathOf(const SceneObject& o) {
    std::string path;
    for (const SceneObject* at = &o;; at = at->Parent()) {
      // The root's own siblings are not saved, so their names cannot clash in the file and are not
      // compared.
      if (at->Parent() && at != order_.front())
        for (const SceneObject* sibling : at->Parent()->Children())
          if (sibling != at && sibling->Name() == at->Name())
            where.Fail("two objects at \"" + at->Path() + "\" share a name, so a reference cannot name one");
      path = path.empty() ? at->Name() : at->Name() + "/" + path;
      // The path includes the root's name, as FindPath begins with the roots. The walk ends only
      // here, so `o` must lie inside the saved subtree.
      if (at == order_.front()) return path;
    }
  }

  Json WriteObject(const SceneObject& o) {
    Json j;
    j["name"] = o.Name();
    where.object = o.Path();
    // Keys are left out when they equal what a new object has. Reading leaves such keys alone, so
    // these comparisons have to match the defaults of a newly created object.
    if (o.Tag() != "Untagged") j["tag"] = o.Tag();
    if (o.Layer() != 0) j["layer"] = o.Layer();
    if (!o.ActiveSelf()) j["active"] = false;
    const Transform& t = o.transform();
    where.field.clear();
    const Vector3 position = t.LocalPosition();
    if (position != Vector3{}) j["position"] = WriteValue(&position, ValueTypeOf<Vector3>(), *this);
    const Quaternion rotation = t.LocalRotation();
    if (rotation != Quaternion{}) j["rotation"] = WriteValue(&rotation, ValueTypeOf<Quaternion>(), *this);
    const Vector3 scale = t.LocalScale();
    if (scale != Vector3::One()) j["scale"] = WriteValue(&scale, ValueTypeOf<Vector3>(), *this);
    if (!o.Components().empty()) {
      Json& list = j["components"] = Json::array();
      for (const auto& c : o.Components()) {
        const TypeInfo& type = *FindTypeOf(*c);
        Json entry = {{"type", type.name}};
        if (!c->Enabled()) entry["enabled"] = false;
        where.object = o.Path();
        where.field.clear();
        Json fields = WriteFields(type.Cast(c.get()), type, *this);
        // A type without fields gets no "fields" key, which ReadAllFields skips.
        if (!fields.empty()) entry["fields"] = std::move(fields);
        list.push_back(std::move(entry));
      }
    }
    if (!o.Children().empty()) {
      Json& list = j["children"] = Json::array();
      for (const SceneObject* child : o.Children()) list.push_back(WriteObject(*child));
    }
    return j;
  }

  std::vector<const SceneObject*> order_;
  std::unordered_map<const Object*, std::pair<int, int>> index_;
};

// One subtree built alone; on failure what was made goes again, so nothing is left half-built.
template <class Make>
SceneObject* BuildOne(World& world, Scene& scene, Make&& make) {
  Builder builder(world, scene);
  try {
    BuildNode* root = make(builder);
    builder.ReadAllFields();
    return root->object;
  } catch (...) {
    // Everything else was made below the first object, so destroying it removes the whole attempt.
    // The Builder is asked because make may have thrown before returning a node.
    if (SceneObject* first = builder.FirstCreated()) world.DestroyImmediate(first);
    throw;
  }
}

}  // namespace

void BuildSceneFile(World& world, Scene& scene, std::string_view path) {
  // Has to live until ReadAllFields returns, because the builder keeps pointers into it.
  const Json j = ParseDataFile(path);
  Where where{AssetDisplayPath(path), "", ""};
  if (!j.is_object() || j.value("type", Json()) != "Scene")
    where.Fail("a scene file is an object with \"type\": \"Scene\"");
  CheckKeys(j, {"type", "objects"}, where, "a scene file");
  Builder builder(world, scene);
  BuildFile& file = builder.NewFile(where.file, false);
  if (j.contains("objects")) {
    if (!j["objects"].is_array()) where.Fail("\"objects\" is a list of object entries");
    // Entries are all created before any field is read, so the first object may refer to the last.
    for (const Json& entry : j["objects"]) builder.CreateNode(file, entry, nullptr, "", nullptr);
  }
  builder.ReadAllFields();
}


SceneObject* BuildTemplate(World& world, Scene& scene, const Template& source, SceneObject* parent) {
  return BuildOne(world, scene, [&](Builder& b) {
    BuildFile& file = b.NewFile(AssetDisplayPath(source.AssetPath()), false);
    return b.CreateNode(file, source.GetContent().root, parent, "", nullptr);
  });
}

SceneObject* BuildCopy(World& world, Scene& scene, const SceneObject& original, SceneObject* parent) {
  // Written out in full before the first new object exists, so a parent inside the original cannot
  // make the copy include itself.
  const Json entry = SubtreeWriter(/*copy=*/true).Write(original);
  return BuildOne(world, scene, [&](Builder& b) {
    // exact is true, so the tokens written above are understood; the label takes the place of a
    // file name in messages.
    BuildFile& file = b.NewFile("copy of " + original.Path(), true);
    return b.CreateNode(file, entry, parent, "", nullptr);
  });
}

Json SaveSubtree(const SceneObject& root) { return SubtreeWriter(/*copy=*/false).Write(root); }

}  // namespace engine::detail
