/*
 * Decides each frame whether pointer input goes to the app or to an ad panel. While a panel shows,
 * presses become taps on it and the app gets at most a release; once it has gone, m_panel_press
 * keeps the tail of the closing press from the app.
 */
#include "system/ads/ad_panel_router.h"

#include "engine/world.h"
#include "system/ads/ad_layer.h"

#include <algorithm>

namespace bram {

frame_input ad_panel_router::route(frame_input in, ad_layer* ads, const world& w)
{
    const vec2 size = w.view().viewport();
    if (!ads || !ads->panel(size.x, size.y)) {
        if (m_panel_press) {
            std::erase_if(in.pointer, [](const pointer_sample& s) { return s.kind == pointer_event::move; });
            if (auto up = std::find_if(in.pointer.begin(), in.pointer.end(),
                    [](const pointer_sample& s) { return s.kind == pointer_event::up; });
                up != in.pointer.end()) {
                // Drops everything up to and including the release; a new press later in the same
                // frame still reaches the app.
                in.pointer.erase(in.pointer.begin(), up + 1);
                m_panel_press = false;
            }
        }
        return in;
    }
    for (const auto& s : in.pointer)
        if (s.kind == pointer_event::down) {
            m_panel_press = true;
            // Pointer y counts from the bottom and tap() from the top: in a 600 pixel window, 580
            // becomes 20.
            ads->tap(s.screen.x, size.y - s.screen.y, size.x, size.y);
        } else if (s.kind == pointer_event::up) {
            m_panel_press = false;
        }
    frame_input out;
    if (w.input().pointer().held)
        out.pointer.push_back({pointer_event::up, w.input().pointer().screen});
    return out;
}

}
