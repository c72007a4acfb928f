#pragma once
// What the ad and share components need from the application: the two
// configuration strings and the platform's ad SDK and share bridge. The
// application owns it and everything it points to; components keep a
// pointer to it from their construction on.
#include <string>

namespace bram {

class ad_sdk;
class share_bridge;

struct service_config {
    std::string ad_unit;    // the interstitial ad unit identifier
    std::string store_host; // the store's web host in the share link
    ad_sdk* ads = nullptr;
    share_bridge* share = nullptr;
};

// A configuration with no SDK and no bridge: ad requests and shares end
// with a log line. For registries built without an application.
const service_config& no_services();

}
