#include "navigation/parents_panel.h"

#include "engine/builtins.h"
#include "engine/component_registry.h"
#include "engine/world.h"

#include <string>

namespace bram {

void parents_panel::show_picture()
{
    // A new name each time, so a picture painted before a completion or a
    // reset is never shown again from the backend's cache.
    ++m_shown;
    auto& sprite = w().entities().require(picture, "picture").require<sprite_renderer>();
    sprite.picture = {picture_kind::progress, std::to_string(m_shown)};
}

namespace {

// The store's reason, cut to what fits on the card's one line.
std::string card_line(const std::string& reason)
{
    constexpr std::size_t most = 64;
    std::string line;
    std::size_t points = 0;
    for (std::size_t i = 0; i < reason.size(); ++i) {
        const auto byte = static_cast<unsigned char>(reason[i]);
        if ((byte & 0xC0) != 0x80 && ++points > most) {
            line += "\u2026";
            break;
        }
        line += reason[i];
    }
    return line;
}

}

void parents_panel::show_saving_state()
{
    if (!not_saved)
        return;
    const std::string reason = w().const_prefs().memory_only_reason();
    w().entities().require(not_saved, "not_saved").set_active(!reason.empty());
    if (!reason.empty())
        w().entities().require(not_saved_reason, "not_saved_reason").require<mesh_renderer>().text = card_line(reason);
}

void parents_panel::open_panel()
{
    show_picture();
    show_saving_state();
    w().entities().require(panel, "panel").set_active(true);
    w().input().set_modal_root(owner().id());
}

void parents_panel::close_panel()
{
    w().entities().require(panel, "panel").set_active(false);
    w().input().clear_modal_root();
}

void parents_panel::reset_record()
{
    w().prefs().record().clear_record();
    w().log_line("the record of finished glyphs was reset");
    show_picture();
}

void register_parents_panel(component_registry& registry)
{
    registry.add<parents_panel>("parents_panel")
        .op("open_panel", &parents_panel::open_panel)
        .op("close_panel", &parents_panel::close_panel)
        .op("reset_record", &parents_panel::reset_record);
}

}
