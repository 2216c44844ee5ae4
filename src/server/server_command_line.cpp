#include "server/server_command_line.h"

#include <cstdlib>
#include <stdexcept>

namespace aero::server {

const char* const kServerUsage = R"(aerolancet-server [options]
aerolancet-server import-catalog FILE [--db URL] [--title FILE]
  --db URL          sqlite:PATH or postgresql://user@host:port/db
                    (default: sqlite: in the user's data folder)
  --listen H:P      the address to serve HTTP on (default 127.0.0.1:8470)
  --title FILE      title settings (currencies, grant caps, store keys, gem packs, ad cap,
                    token lifetime, rate limits)
  --workers N       database workers, one connection each (default 8)
  --io-threads N    network threads (default 2)
  --help            show this and exit
import-catalog loads a catalog export file as the title's default catalog "Shop".
SIGTERM or SIGINT finish the requests in flight, then stop.
)";

namespace {

// Built piece by piece: GCC 12 warns falsely (-Wrestrict) on chains of string additions here.
std::invalid_argument Bad(std::initializer_list<std::string_view> parts) {
    std::string message;
    for (std::string_view part : parts) {
        message.append(part);
    }
    return std::invalid_argument(message);
}

int PositiveInt(const std::string& flag, const std::string& value) {
    std::size_t end = 0;
    int n = 0;
    try {
        n = std::stoi(value, &end);
    } catch (const std::exception&) {
        end = 0;
    }
    if (end != value.size() || n < 1 || n > 1024) {
        throw Bad({flag, " takes a whole number from 1 to 1024, got \"", value, "\""});
    }
    return n;
}

}  // namespace

std::string DefaultDatabaseUrl() {
    std::string folder;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        folder = std::string(xdg) + "/aerolancet";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        folder = std::string(home) + "/.local/share/aerolancet";
    } else {
        folder = ".";
    }
    folder.insert(0, "sqlite:");
    folder.append("/server.db");
    return folder;
}

ServerCommandLine ParseServerCommandLine(const std::vector<std::string>& args) {
    ServerCommandLine cl;
    cl.options.database = DefaultDatabaseUrl();
    cl.options.port = 8470;
    std::size_t i = 0;
    if (!args.empty() && args[0] == "import-catalog") {
        if (args.size() < 2 || args[1].rfind("--", 0) == 0) {
            throw std::invalid_argument("import-catalog needs a FILE");
        }
        cl.importCatalog = args[1];
        i = 2;
    }
    for (; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag == "--help" || flag == "-h") {
            cl.help = true;
            continue;
        }
        if (flag != "--db" && flag != "--listen" && flag != "--title" && flag != "--workers" &&
            flag != "--io-threads") {
            throw Bad({"unknown option \"", flag, "\""});
        }
        if (i + 1 >= args.size()) {
            throw Bad({flag, " needs a value"});
        }
        const std::string& value = args[++i];
        if (flag == "--db") {
            if (value.rfind("sqlite:", 0) != 0 && value.rfind("postgresql://", 0) != 0 &&
                value.rfind("postgres://", 0) != 0) {
                throw Bad({"--db takes sqlite:PATH or postgresql://..., got \"", value, "\""});
            }
            cl.options.database = value;
        } else if (flag == "--listen") {
            std::size_t colon = value.rfind(':');
            if (colon == std::string::npos || colon == 0) {
                throw Bad({"--listen takes HOST:PORT, got \"", value, "\""});
            }
            std::string port = value.substr(colon + 1);
            std::size_t end = 0;
            int n = -1;
            try {
                n = std::stoi(port, &end);
            } catch (const std::exception&) {
                end = 0;
            }
            if (end != port.size() || n < 0 || n > 65535) {
                throw Bad({"--listen: \"", port, "\" is not a port"});
            }
            std::string host = value.substr(0, colon);
            if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
                host = host.substr(1, host.size() - 2);
            }
            cl.options.host = host;
            cl.options.port = static_cast<std::uint16_t>(n);
        } else if (flag == "--title") {
            cl.titleFile = value;
        } else if (flag == "--workers") {
            cl.options.databaseWorkers = PositiveInt(flag, value);
        } else {
            cl.options.ioThreads = PositiveInt(flag, value);
        }
    }
    return cl;
}

}  // namespace aero::server
