/*
 * Ties the ad and share components' type names and operation names to factories and member
 * functions, each factory handing its component a pointer to the one shared configuration.
 */
#include "services/register_services.h"

#include "engine/component_registry.h"
#include "services/banner_ad.h"
#include "services/new_ad.h"
#include "services/service_config.h"
#include "services/socioshare.h"

namespace bram {

const service_config& no_services()
{
    // Built on the first call and kept until the program ends, so a component may go on holding
    // its address.
    static const service_config none;
    return none;
}

void register_service_components(component_registry& registry, const service_config& config)
{
    register_ad_hook_components(registry);
    // The factories run after this function has returned, so they capture the address by value,
    // not this function's reference.
    const service_config* cfg = &config;
    registry.add<new_ad>(std::string(new_ad::type_name), [cfg] { return std::make_unique<new_ad>(cfg); })
        .op("Start_AD", &new_ad::start_ad)
        .op("RequestInterstitial", &new_ad::request_interstitial)
        .op("next_ad_ready", &new_ad::next_ad_ready)
        .op("GameOver", &new_ad::game_over)
        .op("remodeAD", &new_ad::remove_ad);
    registry.add<socioshare>(std::string(socioshare::type_name), [cfg] { return std::make_unique<socioshare>(cfg); })
        .op("OnAndroidTextSharingClick", &socioshare::on_android_text_sharing_click);
}

}
