// Makes every engine and game class that data files may name known to reflection.
#pragma once

namespace app {
void RegisterGameTypes();
}
