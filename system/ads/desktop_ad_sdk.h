#pragma once
// The desktop stand-in for the ad SDK: a load succeeds after a short time
// of frame time, and showing puts up a full-screen panel that stays until
// the child taps its close button. A window that draws the panel (from
// panel()) routes the taps to it while it shows.
#include "system/ads/ad_sdk.h"

namespace bram {

class desktop_ad_sdk final : public ad_sdk {
public:
    static constexpr double load_seconds = 1.5;
    // Frame time that frames keep coming after a load is due.
    static constexpr double frames_after_load = 0.1;

    // The panel and its close button for a window of the given size in pixels.
    static ad_panel_layout layout(float window_width, float window_height);

    // True while an ad panel covers the app.
    bool showing() const { return m_shown != nullptr; }
    // The ad unit of the ad on show, empty when none is.
    std::string shown_unit() const { return m_shown ? m_shown->ad_unit() : std::string(); }
    // The child closed the panel: it goes away now, the ad-closed event
    // follows at the next poll. Does nothing when no panel shows.
    void close();
    // A tap at a window point while the panel may show. True when the panel
    // took it (every tap while it shows); a tap on the close button closes it.
    bool tap(float x, float y, float window_width, float window_height) override;

    // From a load's start until it is due, and a little after: the poll that
    // delivers it and the step that acts on it.
    bool needs_frames(double now) const override { return now < m_frames_until; }
    std::optional<ad_panel_view> panel(float window_width, float window_height) const override;

private:
    struct pending_load {
        std::weak_ptr<interstitial_ad> ad;
        double due;
    };

    void start_load(const std::shared_ptr<interstitial_ad>& ad) override;
    void start_show(const std::shared_ptr<interstitial_ad>& ad) override;
    void release(interstitial_ad& ad) override;
    void advance(double now) override;

    std::vector<pending_load> m_loading;
    std::shared_ptr<interstitial_ad> m_shown;
    double m_frames_until = -1;
};

}
