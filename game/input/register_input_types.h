// Makes the input classes known to data files.
#pragma once

namespace game {
void RegisterInputTypes();
}
