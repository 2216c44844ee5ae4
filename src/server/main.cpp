// aerolancet-server: the backend service as a program of its own.
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "server/backend_server.h"
#include "server/secrets.h"
#include "server/server_command_line.h"

using namespace aero::server;

int main(int argc, char** argv) {
    ServerCommandLine cl;
    try {
        cl = ParseServerCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::cerr << "aerolancet-server: " << e.what() << "\n\n" << kServerUsage;
        return 2;
    }
    if (cl.help) {
        std::cout << kServerUsage;
        return 0;
    }
    if (geteuid() == 0) {
        std::cerr << "aerolancet-server: refusing to run as root; start it as an ordinary user\n";
        return 1;
    }
    try {
        if (!cl.titleFile.empty()) {
            cl.options.title = LoadTitleSettings(cl.titleFile);
        }
        if (cl.options.database.rfind("sqlite:", 0) == 0) {
            std::filesystem::path file = cl.options.database.substr(7);
            if (file.has_parent_path()) {
                std::filesystem::create_directories(file.parent_path());
            }
        }
        if (!cl.importCatalog.empty()) {
            InitSecrets();
            auto store = OpenStore(cl.options.database);
            int count = ImportCatalogFile(*store, cl.options.title, cl.importCatalog);
            std::cout << "imported " << count << " items into catalog \""
                      << cl.options.title.defaultCatalog << "\" of " << store->Describe() << "\n";
            return 0;
        }
        // Every connection holds a descriptor; the usual soft limit of 1024 would refuse the
        // database files once a thousand players are connected.
        if (rlimit files{};
            getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
            files.rlim_cur = files.rlim_max;
            setrlimit(RLIMIT_NOFILE, &files);
        }
        // The signals are taken by sigwait below, never by a thread of the server.
        sigset_t signals;
        sigemptyset(&signals);
        sigaddset(&signals, SIGTERM);
        sigaddset(&signals, SIGINT);
        pthread_sigmask(SIG_BLOCK, &signals, nullptr);
        BackendServer server(cl.options);
        server.Start();
        std::cerr << "aerolancet-server: serving on " << cl.options.host << ":" << server.Port()
                  << " over " << OpenStore(cl.options.database)->Describe() << std::endl;
        int received = 0;
        sigwait(&signals, &received);
        std::cerr << "aerolancet-server: stopping after the requests in flight" << std::endl;
        server.Stop();
        HttpStats stats = server.Stats();
        std::cerr << "aerolancet-server: stopped; " << stats.connectionsAccepted
                  << " connections accepted, " << stats.connectionsServed << " served, "
                  << stats.requests << " requests" << std::endl;
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "aerolancet-server: " << e.what() << "\n";
        return 1;
    }
}
