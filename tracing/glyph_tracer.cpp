#include "tracing/glyph_tracer.h"

#include "engine/builtins.h"
#include "engine/dot_tints.h"
#include "engine/world.h"
#include "tracing/letters_all.h"
#include "tracing/trace_accuracy.h"
#include "tracing/trace_controller.h"

#include <charconv>
#include <optional>

namespace bram {

namespace {

constexpr int lit_alpha = 255;
constexpr double completion_delay = 0.5;

void tint(entity& dot, int alpha)
{
    auto& sprite = dot.require<sprite_renderer>();
    sprite.tint = {255, 255, 255, static_cast<std::uint8_t>(alpha)};
}

// A dot that shows lit and counts as done: lit by a touch, or made opaque and
// marked done by a stroke script.
bool shows_lit(const entity& dot, std::string_view glyph_class)
{
    const auto* sprite = dot.get<sprite_renderer>();
    const auto* tracer = dynamic_cast<const glyph_tracer*>(dot.find_component(glyph_class));
    return sprite && tracer && sprite->tint.a == lit_alpha && tracer->enabled;
}

// The background music's audio source is the one switch for every sound.
bool music_is_off(world& w)
{
    entity& music = w.entities().require_first_with_tag("music");
    return !music.require<audio_source>().enabled;
}

}

std::optional<int> dot_number(std::string_view name)
{
    auto first = name.find('_');
    if (first == std::string_view::npos)
        return std::nullopt;
    auto piece = name.substr(first + 1);
    piece = piece.substr(0, piece.find('_'));
    int value = 0;
    auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (ec != std::errc() || end != piece.data() + piece.size() || piece.empty())
        return std::nullopt;
    return value;
}

void glyph_tracer::start()
{
    if (auto* gm = w().entities().find_by_name("Game_Manager"))
        m_game_manager = gm->handle();
}

trace_controller& glyph_tracer::controller() const
{
    entity* gm = w().entities().resolve(m_game_manager);
    if (!gm)
        throw handler_stop("no entity named 'Game_Manager'");
    auto* c = dynamic_cast<trace_controller*>(&gm->require_component(m_row.controller));
    if (!c)
        throw handler_stop(std::string(m_row.controller) + " is not a trace screen controller");
    return *c;
}

letters_all& glyph_tracer::trail() const
{
    entity* gm = w().entities().resolve(m_game_manager);
    if (!gm)
        throw handler_stop("no entity named 'Game_Manager'");
    return gm->require<letters_all>();
}

void glyph_tracer::pointer_down()
{
    // The press counts as touching even before the controller has seen it.
    controller().touch_enabled = true;
    down_fun();
}

void glyph_tracer::pointer_enter() { down_fun(); }

void glyph_tracer::down_fun()
{
    auto n = dot_number(owner().name());
    if (!n)
        throw handler_stop("dot name '" + owner().name() + "' carries no dot number");
    const int N = *n;

    if (!controller().touch_enabled)
        return;

    letters_all& dots = trail();
    // Dot 1 has no dot before it, so it never lights.
    if (N == 1)
        return;
    entity& previous = dots.entry(N - 2);
    auto* before = dynamic_cast<glyph_tracer*>(&previous.require_component(class_name()));
    if (!before || !before->enabled)
        return;

    // Activation.
    tint(owner(), lit_alpha);
    enabled = true;
    owner().require<touch_collider>().enabled = false;
    entity& effect = owner().child(0);
    effect.set_active(true);
    if (music_is_off(w()))
        effect.require<audio_source>().enabled = false;

    for (const auto& g : m_row.script) {
        if (g.phase != script_phase::no_trail)
            continue;
        for (int d : g.dots)
            if (d == N) {
                run_groups(script_phase::no_trail, N, dots);
                return;
            }
    }

    if (N == m_row.final_dot)
        invoke("complete_anim", completion_delay);

    run_groups(script_phase::before_trail, N, dots);
    for (int i = 0; i < 3; ++i) {
        // The preview stops at the end of the trail, and so does the touch.
        if (!dots.has_entry(N + i))
            return;
        // A preview only ever brightens: where a stroke comes back past a
        // dot marked done, touching that dot must not pale the dots lit since.
        entity& ahead = dots.entry(N + i);
        if (!shows_lit(ahead, class_name()))
            tint(ahead, dot_preview_alphas[i]);
    }
    run_groups(script_phase::after_trail, N, dots);
}

void glyph_tracer::run_groups(script_phase phase, int n, letters_all& dots)
{
    for (const auto& g : m_row.script) {
        if (g.phase != phase)
            continue;
        bool here = false;
        for (int d : g.dots)
            here = here || d == n;
        if (!here)
            continue;
        for (const auto& s : g.steps) {
            entity& target = dots.entry(s.entry.resolve(n));
            switch (s.kind) {
            case step_kind::alpha:
                tint(target, s.alpha);
                break;
            case step_kind::show:
                target.set_active(true);
                break;
            case step_kind::lock:
                target.require<touch_collider>().enabled = false;
                break;
            case step_kind::done: {
                auto* other = dynamic_cast<glyph_tracer*>(&target.require_component(class_name()));
                if (!other)
                    throw handler_stop("entry is not a " + class_name());
                other->enabled = true;
                break;
            }
            }
        }
    }
}

void glyph_tracer::complete_anim()
{
    entity& effects = w().entities().require(controller().effects, "Effects");
    effects.set_active(true);
    if (music_is_off(w()))
        effects.require<audio_source>().enabled = false;
    // Written as the effect starts, so a finished glyph is kept even when the app dies during it.
    w().prefs().record().add_completion(m_row.screen, finish_trace_accuracy(w()));
}

void register_glyph_class(component_registry& registry, const glyph_row& row)
{
    registry.add<glyph_tracer>(std::string(row.class_name), [&row] { return std::make_unique<glyph_tracer>(row); })
        .op("down_fun", &glyph_tracer::down_fun)
        .op("complete_anim", &glyph_tracer::complete_anim);
}

}
