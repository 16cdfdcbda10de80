// Makes the UI components known to data files.
#pragma once

namespace engine {

/// Registers every UI component and enum under its class name ("UiImage", "VerticalLayout" ...).
void RegisterUiTypes();

}  // namespace engine
