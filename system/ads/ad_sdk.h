#pragma once
// The interstitial ad SDK as the app sees it: start it once with settings
// for a child audience, create an interstitial for an ad unit, build a
// default request, load, watch for the ad being closed, show, destroy.
//
// The SDK does its work in the background and may raise its events on any
// thread. Events wait in an inbox until poll() runs on the engine's main
// thread, once a frame; only there do interstitials change state and
// handlers run. Every call is recorded in the attached world's platform
// calls (kind "ad"). What the frame loop and the window ask of the ads is
// the ad_layer each SDK is.
#include "system/ads/ad_layer.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace bram {

class world;
class ad_sdk;

// Passed once, when the SDK starts, so that every request it makes is
// treated as directed at young children.
struct child_directed_settings {
    bool child_directed_treatment = true;
    bool under_age_of_consent = true;
    std::string max_content_rating = "G"; // general audiences
    bool use_advertising_id = false;
};

// A request with nothing added: targeting comes only from the settings above.
struct ad_request {};

// The arguments of the ad-closed event; it carries nothing.
struct ad_event_args {};

class interstitial_ad : public std::enable_shared_from_this<interstitial_ad> {
public:
    using closed_handler = std::function<void(interstitial_ad& sender, const ad_event_args& args)>;

    interstitial_ad(ad_sdk& sdk, int id, std::string ad_unit);
    interstitial_ad(const interstitial_ad&) = delete;
    interstitial_ad& operator=(const interstitial_ad&) = delete;

    // A number unique within the SDK, for logs and dumps.
    int id() const { return m_id; }
    const std::string& ad_unit() const { return m_unit; }

    // Starts loading in the background; the outcome shows only in is_loaded().
    void load(const ad_request& request);
    // Adds a handler for the ad-closed event, run on the main thread.
    void add_closed_handler(closed_handler handler);
    // True once a load has succeeded, until the ad is shown or destroyed.
    bool is_loaded() const { return m_state == state::loaded; }
    // Shows the loaded ad full screen; does nothing when it is not loaded.
    void show();
    // Releases the ad; later calls and events do nothing.
    void destroy();

    bool showing() const { return m_state == state::showing; }
    bool destroyed() const { return m_state == state::destroyed; }

private:
    friend class ad_sdk;
    enum class state { created, loading, loaded, failed, showing, closed, destroyed };

    ad_sdk& m_sdk;
    int m_id;
    std::string m_unit;
    state m_state = state::created;
    std::vector<closed_handler> m_closed_handlers;
};

class ad_sdk : public ad_layer {
public:
    ~ad_sdk() override = default;
    ad_sdk(const ad_sdk&) = delete;
    ad_sdk& operator=(const ad_sdk&) = delete;

    // The world whose platform calls and log receive the SDK's calls and failures.
    void attach(world* w) { m_world = w; }
    world* attached() const { return m_world; }

    // Starts the SDK. Loads before this fail: no request goes out without
    // the child-directed settings.
    void initialise(const child_directed_settings& settings);
    bool initialised() const { return m_initialised; }
    const child_directed_settings& settings() const { return m_settings; }

    // A new interstitial for the ad unit; the caller holds it, the SDK
    // keeps it only while it loads or shows.
    std::shared_ptr<interstitial_ad> create_interstitial(const std::string& ad_unit);
    ad_request build_default_request();

    // Main thread, once a frame: lets timed work advance, then delivers
    // the events that arrived since the last poll, in order.
    void poll(double now);
    double now() const { return m_now; }

protected:
    ad_sdk() = default;

    // Safe from any thread; the event takes effect at the next poll.
    void post_loaded(const std::shared_ptr<interstitial_ad>& ad);
    void post_load_failed(const std::shared_ptr<interstitial_ad>& ad, std::string reason);
    void post_closed(const std::shared_ptr<interstitial_ad>& ad);

    // What each SDK does. A hook that throws counts as a failure of that
    // call: it is logged and the app goes on.
    virtual void start_sdk(const child_directed_settings&) {}
    virtual void on_create(const std::shared_ptr<interstitial_ad>&) {}
    virtual void start_load(const std::shared_ptr<interstitial_ad>& ad) = 0;
    virtual void start_show(const std::shared_ptr<interstitial_ad>&) {}
    virtual void release(interstitial_ad&) {}
    virtual void advance(double /*now*/) {}

    void record(const std::string& detail);
    void log(const std::string& line);

private:
    friend class interstitial_ad;
    enum class event_kind { loaded, load_failed, closed };
    struct event {
        event_kind kind;
        std::weak_ptr<interstitial_ad> ad;
        std::string reason;
    };

    void post(event e);
    void deliver(const event& e);
    // Runs an SDK hook, turning anything it throws into a log line; false when it threw.
    bool guarded(const std::string& what, const std::function<void()>& fn);

    world* m_world = nullptr;
    bool m_initialised = false;
    child_directed_settings m_settings;
    int m_next_id = 1;
    double m_now = 0;
    std::mutex m_inbox_mutex;
    std::vector<event> m_inbox;
};

}
