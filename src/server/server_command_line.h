#pragma once

#include <string>
#include <vector>

#include "server/backend_server.h"

namespace aero::server {

struct ServerCommandLine {
    bool help = false;
    /// Set for "import-catalog FILE".
    std::string importCatalog;
    std::string titleFile;
    BackendOptions options;
};

/// The data folder's database: $XDG_DATA_HOME/aerolancet/server.db, else
/// ~/.local/share/aerolancet/server.db.
std::string DefaultDatabaseUrl();

/// Parses the arguments after the program name; a bad one throws std::invalid_argument with the
/// message to print.
ServerCommandLine ParseServerCommandLine(const std::vector<std::string>& args);

extern const char* const kServerUsage;

}  // namespace aero::server
