// Makes the physics components known to data files (scenes and templates).
#pragma once

namespace engine {
void RegisterPhysicsTypes();
}
