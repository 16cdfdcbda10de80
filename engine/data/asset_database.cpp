// Loading shared assets and templates once per run; a failed load takes back everything it started.
#include "engine/data/asset_database.h"

#include <fstream>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "engine/data/detail/assets.h"

namespace engine {

// Turns a path into one shared object: LoadAssetOrThrow looks in the table first and otherwise has
// Build parse the file, create the object and fill its fields. References in those fields come
// back through ReadAssetRef into LoadAssetOrThrow, so one request can load a chain of files. The
// static Database holds the table, the nesting depth and the paths added by the running load. An
// error travels outward as an exception, and the outermost load removes what was added before
// LoadAsset turns the exception into a message.
class AssetDatabaseAccess {
 public:
  static void SetPath(Asset& asset, std::string path) { asset.assetPath_ = std::move(path); }
};

Template::Template(std::unique_ptr<Content> content, std::string rootName)
    : content_(std::move(content)), rootName_(std::move(rootName)) {}
// Defined here, where Template::Content is a complete type, which destroying a unique_ptr to it
// requires.
Template::~Template() = default;

namespace {

struct Database {
  std::string root = MYCO_DEFAULT_ASSET_DIR;
  std::unordered_map<std::string, std::unique_ptr<Asset>> loaded;
  int depth = 0;                       // nested loads: an asset's fields name other assets
  std::vector<std::string> loadedNow;  // taken back if the outermost load fails
};

Database& TheDatabase() {
  // The object table must outlive the assets, whose destructors leave it: make it first.
  static Database db = (static_cast<void>(ObjectRegistry::LiveCount()), Database{});
  return db;
}

// Designer paths stay inside the asset root.
bool IsSafePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
  size_t start = 0;
  // The test is <= rather than < so that a trailing slash shows up as an empty last step: for
  // "values/" start becomes 7, equal to the size, and the path is refused.
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    const std::string_view step = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (step.empty() || step == "." || step == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

class AssetContext final : public detail::DataContext {
 public:
  Object* ReadRef(const detail::Json& value, RefTarget target) override {
    if (target != RefTarget::Asset) where.Fail("a shared asset cannot refer to scene objects");
    return detail::ReadAssetRef(value, where);
  }
  detail::Json WriteRef(Object& target) override {
    auto* asset = dynamic_cast<Asset*>(&target);
    if (!asset || asset->AssetPath().empty()) where.Fail("only assets loaded from files can be named");
    return asset->AssetPath();
  }
};

Asset* Build(const std::string& path) {
  const detail::Json j = detail::ParseDataFile(path);
  detail::Where where{AssetDisplayPath(path), "", ""};
  if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
    where.Fail("a data file is an object with a \"type\"");
  const std::string& typeName = j["type"].get_ref<const std::string&>();
  Database& db = TheDatabase();

  if (typeName == "Template") {
    detail::CheckKeys(j, {"type", "root"}, where, "a template file");
    if (!j.contains("root") || !j["root"].is_object() || !j["root"].contains("name") || !j["root"]["name"].is_string())
      where.Fail("a template has a \"root\" object with a \"name\"");
    auto content = std::make_unique<Template::Content>();
    // Only the name is looked at here; the rest of the root is kept as JSON, so a mistake deeper
    // inside does not fail this load.
    content->root = j["root"];
    auto made = std::make_unique<Template>(std::move(content), j["root"]["name"].get<std::string>());
    Asset* raw = made.get();
    AssetDatabaseAccess::SetPath(*raw, path);
    db.loaded.emplace(path, std::move(made));
    db.loadedNow.push_back(path);
    return raw;
  }
  if (typeName == "Scene" || typeName == "BuildList")
    where.Fail("is a " + typeName + " file, not a shared asset");
  const TypeInfo* type = FindType(typeName);
  if (!type) where.Fail("unknown type \"" + typeName + "\"");
  if (type->category != TypeCategory::Asset) where.Fail(typeName + " is not a shared asset class");
  if (!type->create) where.Fail(typeName + " cannot be made from a file (abstract or without a default constructor)");
  detail::CheckKeys(j, {"type", "fields"}, where, "a shared asset file");

  std::unique_ptr<Object> object = type->create();
  auto* asset = static_cast<Asset*>(object.release());
  AssetDatabaseAccess::SetPath(*asset, path);
  // In the table before its fields are read, so assets that name each other find it.
  db.loaded.emplace(path, std::unique_ptr<Asset>(asset));
  db.loadedNow.push_back(path);
  AssetContext ctx;
  ctx.where = where;
  // This can re-enter LoadAssetOrThrow. If A names B and B names A, B receives the pointer to A
  // while A's fields are still being read, and B's OnLoaded runs before A's, so OnLoaded cannot
  // count on the assets it refers to being complete.
  if (j.contains("fields")) detail::ReadFields(j["fields"], type->Cast(asset), *type, ctx);
  asset->OnLoaded();
  return asset;
}

}  // namespace

void SetAssetRoot(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  TheDatabase().root = std::move(path);
}

const std::string& AssetRoot() { return TheDatabase().root; }

std::string AssetDisplayPath(std::string_view path) {
  const std::string& root = TheDatabase().root;
  const size_t slash = root.rfind('/');
  // With root "/repo/assets" slash is 5 and folder is "assets"; a root of "/" leaves folder empty
  // and the path stands alone.
  const std::string folder = slash == std::string::npos ? root : root.substr(slash + 1);
  return (folder.empty() ? std::string() : folder + "/") + std::string(path);
}

namespace detail {

Json ParseDataFile(std::string_view path) {
  const std::string display = AssetDisplayPath(path);
  if (!IsSafePath(path)) throw DataError(display + ": not a path inside the asset folder");
  std::ifstream in(AssetRoot() + "/" + std::string(path), std::ios::binary);
  if (!in) throw DataError(display + ": no such file");
  std::ostringstream text;
  text << in.rdbuf();
  try {
    return Json::parse(text.str(), nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
  } catch (const Json::parse_error& e) {
    std::string what = e.what();
    if (const size_t close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
      what = what.substr(close + 2);
    throw DataError(display + ": " + what);
  }
}

Asset* LoadAssetOrThrow(std::string_view path) {
  Database& db = TheDatabase();
  const std::string key(path);
  // Matched by the exact path text and before the path check, so an asset registered through
  // AddAsset is found whatever its path looks like.
  if (auto found = db.loaded.find(key); found != db.loaded.end()) return found->second.get();
  if (!IsSafePath(path)) throw DataError(AssetDisplayPath(path) + ": not a path inside the asset folder");
  ++db.depth;
  try {
    Asset* asset = Build(key);
    if (--db.depth == 0) db.loadedNow.clear();
    return asset;
  } catch (...) {
    // An inner failure only counts down and rethrows. If A loads B and B fails, depth goes from 2
    // to 1 in B's handler and to 0 in A's, which then erases both.
    if (--db.depth == 0) {
      for (const std::string& p : db.loadedNow) db.loaded.erase(p);
      db.loadedNow.clear();
    }
    throw;
  }
}

Asset* ReadAssetRef(const Json& value, const Where& where) {
  if (!value.is_string()) where.Fail("expected an asset path such as \"values/PlayerCoins.json\", got " + Shown(value));
  // Failing again with this field's position adds the referring file to the inner message, so an
  // error deep in a chain of references shows how it was reached.
  try {
    return LoadAssetOrThrow(value.get_ref<const std::string&>());
  } catch (const DataError& e) {
    where.Fail(e.what());
  }
}

}  // namespace detail

Asset* LoadAsset(std::string_view path, std::string& error) {
  try {
    return detail::LoadAssetOrThrow(path);
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
}

bool AddAsset(std::string path, std::unique_ptr<Asset> asset) {
  Database& db = TheDatabase();
  // On refusal the asset is destroyed along with the parameter. An accepted path is not entered in
  // loadedNow, so a load that fails later does not take it back.
  if (!asset || db.loaded.count(path)) return false;
  AssetDatabaseAccess::SetPath(*asset, path);
  db.loaded.emplace(std::move(path), std::move(asset));
  return true;
}

void UnloadAllAssets() {
  Database& db = TheDatabase();
  db.loaded.clear();
  db.loadedNow.clear();
}

}  // namespace engine
