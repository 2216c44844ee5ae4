#include "app/backend_link.h"

#include <memory>
#include <mutex>

#include "app/embedded_backend.h"
#include "app/store_trust.h"
#include "engine/core/engine.h"
#include "engine/device/data_folder.h"
#include "engine/device/reachability.h"
#include "engine/net/health_check.h"
#include "engine/net/net_service.h"
#include "game/plane/plane_catalog.h"
#include "game/plane/plane_data_file.h"
#include "scenes/config/game_data.h"

namespace aero {

namespace {

std::string CatalogFromPlanesFile() {
    PlaneDataList planes = PlaneDataFile::Load(GameDataFile("planes.json"));
    planes.orderPlaneData();
    return PlaneCatalogJson(planes);
}

}  // namespace

BackendLink::BackendLink(Engine& engine, const CommandLine& options) {
    net::HttpClient& client = engine.Service<NetService>().Client();
    if (options.backend) {
        client.SetBackendUrl(*options.backend);
    } else {
        embedded_ = std::make_shared<EmbeddedBackend>(DataFolder::Path(), CatalogFromPlanesFile);
        // The client's workers hold the service too, so it stops only once they are joined. The
        // store's key is read (or made) with the first request, so a run that asks the server
        // nothing writes nothing.
        client.SetBackendSource(
            [embedded = embedded_, store = SandboxStoreKeySettings(),
             trusted = std::make_shared<std::once_flag>()](std::string& problem) {
                std::call_once(*trusted, [&] { TrustSandboxStore(*embedded, store); });
                return embedded->Url(problem);
            });
    }
    Reachability::SetOffline(options.offline);
    Reachability::SetProbe(net::HealthProbe(client));
}

BackendLink::~BackendLink() {
    Reachability::SetProbe(nullptr);
    Reachability::SetOffline(false);
}

}  // namespace aero
