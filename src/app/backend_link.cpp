#include "app/backend_link.h"

#include <future>
#include <memory>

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
        // store's key is read (or made, once per data folder, with a synced write) beside the
        // scene's load, so the first request does not wait for the disk.
        std::shared_future<void> trusted =
            std::async(std::launch::async, [embedded = embedded_,
                                            store = SandboxStoreKeySettings()] {
                TrustSandboxStore(*embedded, store);
            }).share();
        client.SetBackendSource([embedded = embedded_, trusted](std::string& problem) {
            trusted.wait();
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
