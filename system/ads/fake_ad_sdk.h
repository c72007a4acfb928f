#pragma once
// A scripted ad SDK for tests: it keeps every interstitial it creates, and
// the test says when a load succeeds or fails and when the child closes an
// ad. Those calls are safe from any thread and take effect at the next poll.
#include "system/ads/ad_sdk.h"

#include <atomic>

namespace bram {

class fake_ad_sdk final : public ad_sdk {
public:
    // Every interstitial created so far, oldest first, held alive so that
    // a test can raise events on ones the app has let go of.
    const std::vector<std::shared_ptr<interstitial_ad>>& created() const { return m_created; }
    // The newest interstitial, or null before the first.
    std::shared_ptr<interstitial_ad> last() const { return m_created.empty() ? nullptr : m_created.back(); }
    int loads_started() const { return m_loads; }

    void finish_load(const std::shared_ptr<interstitial_ad>& ad) { post_loaded(ad); }
    void fail_load(const std::shared_ptr<interstitial_ad>& ad, std::string reason) { post_load_failed(ad, std::move(reason)); }
    // The child closes the ad; also usable for a late or repeated close.
    void close(const std::shared_ptr<interstitial_ad>& ad) { post_closed(ad); }

    // Makes the SDK throw from its own load step, as a broken SDK might.
    std::atomic<bool> throw_on_load{false};

private:
    void on_create(const std::shared_ptr<interstitial_ad>& ad) override { m_created.push_back(ad); }
    void start_load(const std::shared_ptr<interstitial_ad>&) override;

    std::vector<std::shared_ptr<interstitial_ad>> m_created;
    int m_loads = 0;
};

}
