#include "services/new_ad.h"

#include "engine/world.h"
#include "services/service_config.h"

namespace bram {

namespace {
constexpr double start_delay = 0.2;
constexpr double next_ad_delay = 60;
}

void new_ad::start()
{
    // Counted in the store, so copies started together each count their start.
    const int n = w().prefs().increment("val");
    if (n >= 3 && ads_enabled)
        invoke("Start_AD", start_delay);
}

void new_ad::request_interstitial()
{
    ad_sdk* sdk = m_config ? m_config->ads : nullptr;
    if (!sdk)
        throw handler_stop("no ad SDK is configured");
    m_interstitial = sdk->create_interstitial(m_config->ad_unit);
    m_interstitial_id = m_interstitial ? m_interstitial->id() : 0;
    if (!m_interstitial)
        throw handler_stop("the ad SDK made no interstitial");
    ad_request request = sdk->build_default_request();
    m_interstitial->load(request);

    // The SDK delivers the event on the main thread, maybe after this
    // component or its entity is gone, maybe for an ad replaced since.
    std::weak_ptr<int> alive = m_alive;
    m_interstitial->add_closed_handler([this, alive](interstitial_ad& sender, const ad_event_args& args) {
        if (alive.expired())
            return;
        w().dispatch(this, "HandleOnAdClosed", [&] {
            if (&sender != m_interstitial.get())
                throw handler_stop("close event of interstitial " + std::to_string(sender.id())
                    + " ignored: it is no longer the current one");
            handle_ad_closed(sender, args);
        });
    });
}

void new_ad::handle_ad_closed(interstitial_ad&, const ad_event_args&) { invoke("next_ad_ready", next_ad_delay); }

void new_ad::game_over()
{
    if (m_interstitial && m_interstitial->is_loaded())
        m_interstitial->show();
}

void new_ad::remove_ad()
{
    if (m_interstitial)
        m_interstitial->destroy();
}

}
