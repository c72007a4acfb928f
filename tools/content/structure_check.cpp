/*
 * Compares a loaded glyph screen with what its row and expectations call for, before any tracing
 * has happened. It finds the trail through Game_Manager, then walks its dots in order, checking
 * name, parts and starting state. Faults are gathered as text, and the walk goes on past a broken
 * dot, so one run reports them all.
 */
#include "tools/content/structure_check.h"

#include "engine/builtins.h"
#include "engine/world.h"
#include "tracing/glyph_tracer.h"
#include "tracing/letters_all.h"

#include <algorithm>

namespace bram::content {

std::vector<std::string> check_glyph_screen(const world& w, const glyph_row& row, const glyph_expectations& e)
{
    std::vector<std::string> out;
    std::string screen(row.screen);
    auto say = [&](const std::string& what) { out.push_back(screen + ": " + what); };
    entity* gm = w.entities().find_path("Game_Manager");
    // The trail is held by this component, so without it nothing further can be checked.
    if (!gm || !gm->get<letters_all>()) {
        say("no Game_Manager with letters_All");
        return out;
    }
    if (!gm->find_component(row.controller))
        say("Game_Manager has no " + std::string(row.controller));
    const auto& all = gm->get<letters_all>()->all;
    if (static_cast<int>(all.size()) != e.dot_count)
        say("the trail holds " + std::to_string(all.size()) + " dots, the row needs " + std::to_string(e.dot_count));
    // With no stroke ends given, the whole trail counts as one stroke.
    int first_end = e.stroke_ends.empty() ? e.dot_count : e.stroke_ends.front();
    for (std::size_t k = 0; k < all.size(); ++k) {
        // Dots are numbered from 1, trail entries from 0.
        int n = static_cast<int>(k) + 1;
        entity* d = w.entities().resolve(all[k]);
        std::string which = "dot " + std::to_string(n);
        if (!d) {
            say(which + " is missing from the trail");
            continue;
        }
        if (dot_number(d->name()) != n)
            say(which + " is named '" + d->name() + "'");
        auto* tracer = dynamic_cast<glyph_tracer*>(d->find_component(row.class_name));
        auto* sprite = d->get<sprite_renderer>();
        auto* collider = d->get<touch_collider>();
        // The checks below dereference all of these, so a dot lacking one is reported once and
        // skipped.
        if (!tracer || !sprite || !collider || d->children().empty()) {
            say(which + " lacks its glyph class, sprite, collider or effect child");
            continue;
        }
        if (tracer->enabled != (n == 1))
            say(which + (n == 1 ? " is not authored done" : " is authored done"));
        // Dots 2 to 4 fade as a preview, but not past the first stroke: if it ends at dot 3, the
        // alphas run 255, 100, 70, 0.
        int want = n == 1 ? 255 : (n <= std::min(4, first_end) ? (n == 2 ? 100 : n == 3 ? 70 : 50) : 0);
        if (sprite->tint.a != want)
            say(which + " starts at alpha " + std::to_string(sprite->tint.a) + ", not " + std::to_string(want));
        if (!collider->enabled)
            say(which + " starts with its collider off");
        if (d->children()[0]->active_self())
            say(which + " starts with its effect playing");
        bool inactive = std::find(e.inactive_entries.begin(), e.inactive_entries.end(), static_cast<int>(k)) != e.inactive_entries.end();
        // Equal flags mean a mismatch, either active though listed as inactive, or inactive though
        // not listed.
        if (d->active_self() == inactive)
            say("entry " + std::to_string(k) + (inactive ? " should start inactive" : " starts inactive but no step shows it"));
    }
    return out;
}

}
