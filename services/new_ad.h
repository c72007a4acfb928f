#pragma once
// The interstitial ad scheduler on "Audio_Manager": counts its starts in
// the preference "val", asks for an interstitial from the third start on
// when ads_enabled (the field "ad_bool") is set, shows a loaded one when
// GameOver is called, and asks for the next one 60 s after the child closes it.
#include "engine/component.h"
#include "system/ads/ad_sdk.h"

#include <memory>

namespace bram {

struct service_config;

class new_ad : public component {
public:
    static constexpr std::string_view type_name = "new_ad";
    explicit new_ad(const service_config* config) : m_config(config) {}

    bool ads_enabled = false; // the field "ad_bool"

    // Counts this start in "val"; from the third, asks for an ad 0.2 s later.
    void start() override;

    // The operation "Start_AD": asks for an interstitial.
    void start_ad() { request_interstitial(); }
    // A new interstitial for the configured ad unit, replacing any earlier
    // one: default request, load, and handle_ad_closed on its close event.
    void request_interstitial();
    // The close event of the current interstitial: the next one in 60 s.
    void handle_ad_closed(interstitial_ad& sender, const ad_event_args& args);
    // The delayed call after a close: asks for the next interstitial.
    void next_ad_ready() { request_interstitial(); }
    // Shows the interstitial if the SDK has it loaded; else nothing.
    void game_over();
    // The operation "remodeAD": destroys the current interstitial, if any.
    void remove_ad();

    // The current interstitial, null before the first request.
    const std::shared_ptr<interstitial_ad>& interstitial() const { return m_interstitial; }

    void visit_fields(field_visitor& v) override
    {
        v("ad_bool", ads_enabled);
        v.internal("interstitial", m_interstitial_id);
    }

private:
    const service_config* m_config;
    std::shared_ptr<interstitial_ad> m_interstitial;
    int m_interstitial_id = 0; // the SDK's number of m_interstitial, for dumps; 0 for none
    // Expires with the component, so a close event that comes later finds nobody.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}
