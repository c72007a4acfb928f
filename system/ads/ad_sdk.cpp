/*
 * Moves interstitials through their states and shields the app from SDK failures. load(), show()
 * and destroy() call the SDK's hooks at once, while outcomes are posted to an inbox guarded by a
 * mutex. poll() empties that inbox, and deliver() applies an event only if the ad is still in the
 * state the event belongs to. Hooks and handlers run through guarded(), so an exception ends as a
 * log line.
 */
#include "system/ads/ad_sdk.h"

#include "engine/world.h"

namespace bram {

namespace {

const char* flag(bool on) { return on ? "yes" : "no"; }

}

// --- interstitial_ad ---

interstitial_ad::interstitial_ad(ad_sdk& sdk, int id, std::string ad_unit)
    : m_sdk(sdk), m_id(id), m_unit(std::move(ad_unit))
{
}

void interstitial_ad::load(const ad_request&)
{
    m_sdk.record("load");
    if (m_state == state::destroyed)
        return;
    m_state = state::loading;
    // Needs an ad owned by a shared_ptr, as create_interstitial() makes it; on any other ad this
    // throws.
    auto self = shared_from_this();
    if (!m_sdk.initialised()) {
        // Even a failure known at once goes through the inbox, so the state stays loading until
        // the next poll, as with a real load.
        m_sdk.post_load_failed(self, "the SDK was not initialised");
        return;
    }
    bool ok = m_sdk.guarded("load", [&] { m_sdk.start_load(self); });
    if (!ok)
        m_sdk.post_load_failed(self, "the SDK could not start the load");
}

void interstitial_ad::add_closed_handler(closed_handler handler)
{
    if (m_state != state::destroyed && handler)
        m_closed_handlers.push_back(std::move(handler));
}

void interstitial_ad::show()
{
    m_sdk.record("show");
    if (m_state != state::loaded)
        return;
    // Set before the hook runs, so that the failure branch below can replace it with closed.
    // Closed handlers do not run in that case.
    m_state = state::showing;
    auto self = shared_from_this();
    if (!m_sdk.guarded("show", [&] { m_sdk.start_show(self); }))
        m_state = state::closed; // nothing is on screen, so no close will come
}

void interstitial_ad::destroy()
{
    m_sdk.record("destroy");
    if (m_state == state::destroyed)
        return;
    // Released while the old state still stands. A hook that throws is only logged, so the ad ends
    // up destroyed either way.
    m_sdk.guarded("destroy", [&] { m_sdk.release(*this); });
    m_state = state::destroyed;
    // Frees whatever the handlers captured, which also breaks a cycle if one of them holds this
    // ad's own shared_ptr.
    m_closed_handlers.clear();
}

// --- ad_sdk ---

void ad_sdk::initialise(const child_directed_settings& s)
{
    record(std::string("initialise child_directed_treatment=") + flag(s.child_directed_treatment)
        + " under_age_of_consent=" + flag(s.under_age_of_consent) + " max_ad_content_rating=" + s.max_content_rating
        + " advertising_id=" + flag(s.use_advertising_id));
    m_settings = s;
    // Stays false when the hook throws; every later load() then posts a failure without reaching
    // start_load().
    m_initialised = guarded("initialise", [&] { start_sdk(s); });
}

std::shared_ptr<interstitial_ad> ad_sdk::create_interstitial(const std::string& ad_unit)
{
    record("create " + ad_unit);
    auto ad = std::make_shared<interstitial_ad>(*this, m_next_id++, ad_unit);
    // A failure here is only logged: the caller still receives a usable pointer, never null.
    guarded("create", [&] { on_create(ad); });
    return ad;
}

ad_request ad_sdk::build_default_request()
{
    record("request");
    return {};
}

void ad_sdk::poll(double now)
{
    m_now = now;
    // Runs before the inbox is taken, so events that advance() posts itself are delivered in this
    // same poll.
    guarded("poll", [&] { advance(now); });
    std::vector<event> events;
    {
        std::lock_guard lock(m_inbox_mutex);
        // Taken under the lock but delivered outside it: a handler may call load(), which can post
        // and would deadlock on the held mutex. Events posted during delivery wait for the next
        // poll.
        events.swap(m_inbox);
    }
    for (const auto& e : events)
        deliver(e);
}

void ad_sdk::post_loaded(const std::shared_ptr<interstitial_ad>& ad) { post({event_kind::loaded, ad, {}}); }

void ad_sdk::post_load_failed(const std::shared_ptr<interstitial_ad>& ad, std::string reason)
{
    post({event_kind::load_failed, ad, std::move(reason)});
}

void ad_sdk::post_closed(const std::shared_ptr<interstitial_ad>& ad) { post({event_kind::closed, ad, {}}); }

void ad_sdk::post(event e)
{
    std::lock_guard lock(m_inbox_mutex);
    m_inbox.push_back(std::move(e));
}

void ad_sdk::deliver(const event& e)
{
    // An interstitial that nobody holds any more has nobody to tell.
    auto ad = e.ad.lock();
    if (!ad)
        return;
    using state = interstitial_ad::state;
    std::string which = "interstitial " + std::to_string(ad->id());
    switch (e.kind) {
    case event_kind::loaded:
        // A load that finishes after the ad was destroyed finds another state here and is ignored.
        if (ad->m_state == state::loading)
            ad->m_state = state::loaded;
        return;
    case event_kind::load_failed:
        if (ad->m_state != state::loading)
            return;
        ad->m_state = state::failed;
        log("ad load failed for " + which + " (" + ad->ad_unit() + "): " + e.reason);
        return;
    case event_kind::closed: {
        // Makes a repeated close harmless: the first moves the ad to closed, the second is logged
        // and runs no handlers.
        if (ad->m_state != state::showing) {
            log("ad-closed event for " + which + " ignored: it is not showing");
            return;
        }
        ad->m_state = state::closed;
        record("closed");
        // A handler may replace or destroy the ad; run the list as it was.
        auto handlers = ad->m_closed_handlers;
        ad_event_args args;
        // Each handler is guarded on its own, so one that throws does not keep the rest from
        // running.
        for (const auto& h : handlers)
            guarded("ad-closed handler", [&] { h(*ad, args); });
        return;
    }
    }
}

bool ad_sdk::guarded(const std::string& what, const std::function<void()>& fn)
{
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        log("ad SDK " + what + " failed: " + e.what());
    } catch (...) {
        log("ad SDK " + what + " failed");
    }
    return false;
}

void ad_sdk::record(const std::string& detail)
{
    if (m_world)
        m_world->calls().record("ad", detail);
}

void ad_sdk::log(const std::string& line)
{
    if (m_world)
        m_world->log_line(line);
}

}
