#pragma once
#include <string>
#include <vector>

#include "foundation/core/api.h"

namespace korvane {

namespace ado {
class Connection;
}

/// Registers the routines behind the settings store's hd_ procedures with the
/// database layer, for the whole process; calling it again does nothing. A
/// procedure runs its routine once its text is installed in a database.
KORVANE_API void RegisterSettingsProcedures();

/// One procedure of the store and the CREATE PROCEDURE text that installs it.
struct KORVANE_API SettingsProcedureText {
  std::string Name;
  std::string CreateText;
};

/// Every procedure of the store, in the order a rebuild installs them (the
/// last is hd_readkey). Registers the routines first, so that the texts can be
/// run at once.
KORVANE_API const std::vector<SettingsProcedureText>& SettingsProcedureTexts();

/// Builds the settings store in the connection's database, destroying any
/// settings it holds: drops hd_data, hd_values and hd_keys when present,
/// creates them with their indexes and constraints, inserts the root key
/// "HDKEY_ROOT" (ID 0, its own owner), then drops, installs and grants to
/// KorvaneRole every hd_ procedure. Raises the layer's EOleException when a
/// statement fails.
KORVANE_API void CreateSettingsStore(ado::Connection& connection);

}  // namespace korvane
