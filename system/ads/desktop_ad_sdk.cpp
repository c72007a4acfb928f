/*
 * Imitates an ad SDK with timers and a single panel. start_load() queues an ad with a due time,
 * and advance(), called from poll(), posts the loaded event once that time is reached.
 * start_show() takes shared ownership of the ad, which is what makes the panel show, until close()
 * or release() gives it up.
 */
#include "system/ads/desktop_ad_sdk.h"

#include "engine/world.h"

#include <algorithm>
#include <stdexcept>

namespace bram {

ad_panel_layout desktop_ad_sdk::layout(float window_width, float window_height)
{
    ad_panel_layout l;
    l.panel = {0, 0, window_width, window_height};
    // Large enough for a small finger on any window, never more than a fifth of it.
    float side = std::max(72.0f, 0.12f * std::min(window_width, window_height));
    // At 1000 by 800 the side is 96, the margin 24 and the button's x 880. With a shorter edge of
    // 300, the minimum of 72 is cut to 60.
    side = std::min(side, 0.2f * std::min(window_width, window_height));
    float margin = side * 0.25f;
    l.close_button = {window_width - side - margin, margin, side, side};
    return l;
}

void desktop_ad_sdk::close()
{
    if (!m_shown)
        return;
    auto ad = std::move(m_shown);
    m_shown.reset();
    // The panel is already gone here. The inbox holds only a weak reference, so the event is
    // dropped if nobody else keeps the ad.
    post_closed(ad);
}

std::optional<ad_panel_view> desktop_ad_sdk::panel(float window_width, float window_height) const
{
    if (!m_shown)
        return std::nullopt;
    return ad_panel_view{layout(window_width, window_height), m_shown->ad_unit()};
}

bool desktop_ad_sdk::tap(float x, float y, float window_width, float window_height)
{
    if (!m_shown)
        return false;
    if (layout(window_width, window_height).close_button.contains(x, y))
        close();
    return true;
}

void desktop_ad_sdk::start_load(const std::shared_ptr<interstitial_ad>& ad)
{
    // Measured from the frame that asked, so every load takes the same frame time.
    double from = attached() ? attached()->time() : now();
    // A repeated load replaces the pending one and restarts its wait, so the ad gets one loaded
    // event, not two.
    std::erase_if(m_loading, [&](const pending_load& p) { return p.ad.lock() == ad; });
    m_loading.push_back({ad, from + load_seconds});
    // A load asked for at 10.0 is due at 11.5 and keeps frames coming until 11.6.
    m_frames_until = std::max(m_frames_until, from + load_seconds + frames_after_load);
}

void desktop_ad_sdk::start_show(const std::shared_ptr<interstitial_ad>& ad)
{
    // show() catches this through guarded() and marks the refused ad closed; the ad on show stays.
    if (m_shown)
        throw std::runtime_error("another ad is already on show");
    m_shown = ad;
}

void desktop_ad_sdk::release(interstitial_ad& ad)
{
    std::erase_if(m_loading, [&](const pending_load& p) {
        auto held = p.ad.lock();
        return !held || held.get() == &ad;
    });
    // Destroying the ad on show takes the panel away without a close event.
    if (m_shown.get() == &ad)
        m_shown.reset();
}

void desktop_ad_sdk::advance(double now)
{
    constexpr double epsilon = 1e-9;
    std::vector<pending_load> still;
    for (auto& p : m_loading) {
        auto ad = p.ad.lock();
        if (!ad)
            continue;
        // The tolerance absorbs rounding in summed frame times, which could otherwise delay a due
        // load by a frame.
        if (p.due <= now + epsilon)
            post_loaded(ad);
        else
            still.push_back(std::move(p));
    }
    m_loading.swap(still);
}

}
