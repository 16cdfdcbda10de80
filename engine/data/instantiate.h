// Copies of live objects and instances of templates: one operation. References inside the copied
// subtree point at the copies; references outside it stay as they were.
#pragma once

#include <string>

#include "engine/core/math.h"

namespace engine {

class SceneObject;
class Template;

/// - The copy goes under `parent` with the original's local pose (or, without a parent, to the roots
///   of the active scene), with the original's active flags.
/// - Its components hear OnCreated and OnEnabled before Instantiate returns (once data is in place).
/// - A component whose class is not registered for reflection cannot be copied: the result is null
///   and the log names the classes. The *Try* forms report through `error` instead of the log.
SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
SceneObject* Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation,
                         SceneObject* parent = nullptr);
SceneObject* Instantiate(const Template& source, SceneObject* parent = nullptr);
SceneObject* Instantiate(const Template& source, Vector3 position, Quaternion rotation, SceneObject* parent = nullptr);

SceneObject* TryInstantiate(const SceneObject& original, SceneObject* parent, std::string& error);
SceneObject* TryInstantiate(const Template& source, SceneObject* parent, std::string& error);

/// The subtree as the text of a template file (references by path), for tools and round trips;
/// empty with `error` set when something in it has no file form.
[[nodiscard]] std::string SaveAsTemplate(const SceneObject& root, std::string& error);

}  // namespace engine
