#pragma once
// A stand-in for the ad scheduler (new_ad) that counts the interstitial
// hook's GameOver calls, so a test checks that the hook ran by its effect.
// The counter lives in the test: the hook runs after a load request, and the
// screen it leaves, with this component, is gone a frame later.
#include "engine/component.h"
#include "engine/component_registry.h"

#include <memory>

namespace bram::testing {

class interstitial_count : public component {
public:
    explicit interstitial_count(int& calls) : m_calls(calls) {}
    void GameOver() { ++m_calls; }
    void visit_fields(field_visitor& v) override { v("ad_bool", m_ad_bool); }

private:
    int& m_calls;
    bool m_ad_bool = false;
};

// Registers the stand-in as "new_ad" (replacing the real one) for the screens loaded after.
inline void count_interstitials(component_registry& registry, int& calls)
{
    registry.add<interstitial_count>("new_ad", [&calls] { return std::make_unique<interstitial_count>(calls); })
        .op("GameOver", &interstitial_count::GameOver);
}

}
