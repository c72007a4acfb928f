/*
 * Builds a fixed recommendation text with a store link and passes it to the platform's share
 * bridge. A button press only schedules share_now() for the end of the frame; that step records
 * the share, calls the bridge and ends in handler_stop if anything fails.
 */
#include "services/socioshare.h"

#include "engine/world.h"
#include "services/service_config.h"
#include "system/share/share_bridge.h"

namespace bram {

// A null config is accepted: the host is then empty, and share_now() stops because it finds no
// bridge.
socioshare::socioshare(const service_config* config)
    : m_config(config),
      m_subject("Hey I am playing this awesome new game called Brambleton,do give it try and enjoy \n"),
      m_body("https://" + (config ? config->store_host : std::string()) + "/store/apps/details?id=com.Morvanta.Pebblewick")
{
}

share_request socioshare::request() const
{
    share_request r;
    r.type = "text/plain";
    r.subject = m_subject;
    r.title = "TITLE";
    r.text = m_body;
    r.chooser_title = "Share Via";
    return r;
}

void socioshare::share_android_text()
{
    w().scheduler().at_end_of_frame(*this, [this] { share_now(); });
}

void socioshare::share_now()
{
    share_request r = request();
    // Recorded before the bridge is looked up, so a share that fails still leaves its trace.
    w().calls().record("share", r.chooser_title + ": " + r.text);
    share_bridge* bridge = m_config ? m_config->share : nullptr;
    if (!bridge)
        throw handler_stop("no share bridge is configured");
    share_result result;
    try {
        result = bridge->share_text(r);
    } catch (const std::exception& e) {
        // A throwing bridge becomes a failed result, so thrown and reported failures leave through
        // the same handler_stop below.
        result = {false, e.what()};
    } catch (...) {
        result = {false, "the bridge failed"};
    }
    if (!result.ok)
        throw handler_stop("share failed: " + result.error);
}

}
