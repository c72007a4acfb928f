#pragma once
// A world wired to a scripted ad SDK and a recording share bridge, with
// every component class registered. frame() runs one step and then lets
// the SDK deliver its events, as the application's loop does.
#include "app/register_all.h"
#include "engine/component_registry.h"
#include "engine/screen_library.h"
#include "engine/world.h"
#include "services/service_config.h"
#include "system/ads/fake_ad_sdk.h"
#include "system/share/share_bridge.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bram::testing {

// Keeps every request it is given; `answer` decides the outcome.
class recording_share_bridge final : public share_bridge {
public:
    struct share {
        share_request request;
        long frame;
    };
    share_result share_text(const share_request& r) override
    {
        shares.push_back({r, w ? w->frame() : -1});
        return answer ? answer(r) : share_result{};
    }
    std::vector<share> shares;
    std::function<share_result(const share_request&)> answer;
    const world* w = nullptr;
};

inline constexpr const char* test_ad_unit = "unit-1234567890123456/9876543210";

class services_world {
public:
    // Without `initialise` the SDK is never started, as a broken start-up would leave it.
    explicit services_world(bool initialise = true)
    {
        config.ad_unit = test_ad_unit;
        config.store_host = "store.example";
        config.ads = &ads;
        config.share = &share;
        register_all_components(registry, config);
        w = std::make_unique<world>(registry, log, prefs);
        w->set_screen_library(&library);
        ads.attach(w.get());
        if (initialise)
            ads.initialise(child_directed_settings{});
        share.w = w.get();
    }

    void frame(const frame_input& in = {})
    {
        w->step(in);
        ads.poll(w->time());
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            frame();
    }
    void wait(double seconds) { frames(static_cast<int>(seconds * 60 + 0.5)); }

    // The details of the platform calls of one kind, in order.
    std::vector<std::string> calls(const std::string& kind) const
    {
        std::vector<std::string> out;
        for (const auto& c : w->calls().kept())
            if (c.kind == kind)
                out.push_back(c.detail);
        return out;
    }
    int count(const std::string& kind, const std::string& detail) const
    {
        int n = 0;
        for (const auto& d : calls(kind))
            n += d == detail;
        return n;
    }
    int ad_creates() const { return count("ad", std::string("create ") + test_ad_unit); }
    int ad_shows() const { return count("ad", "show"); }

    // The SDK and bridge outlive the world, as in the application.
    fake_ad_sdk ads;
    recording_share_bridge share;
    service_config config;
    app_log log;
    component_registry registry;
    memory_prefs prefs;
    screen_library library{log};
    std::unique_ptr<world> w;
};

}
