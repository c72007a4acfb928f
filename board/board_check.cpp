#include "board/board_check.h"

#include "engine/builtins.h"
#include "engine/component_registry.h"
#include "engine/world.h"
#include "glyphs/tamil_letters.h"

#include <algorithm>
#include <cmath>

namespace bram {

namespace {

// How long the hint shows, and how fast its missing parts pulse.
constexpr float hint_seconds = 3;
constexpr float pulse_per_second = 1.5f;
// The chalk colour (white) times these gives the cue colour of the next
// dot, and the faint letter: white chalk a third of the way from the board.
// Both are opaque, so a line's overlapping dabs stay even.
constexpr colorf cue_colour{1.0f, 0.5f, 0.11f, 1.0f};
constexpr colorf faint_colour{0.43f, 0.48f, 0.46f, 1.0f};
// The board's own colour, as the chalk colour times this: the missing parts
// pulse between it and the cue colour, never fading away.
constexpr colorf board_colour{0.12f, 0.19f, 0.16f, 1.0f};
constexpr float pulse_low = 0.55f;
// The board's wooden frame, in world units from the edge of its collider.
constexpr float board_frame = 0.45f;
constexpr float faint_width = 0.3f;
constexpr float missing_width = 0.42f;
// The two small letters of a looks_like: their box's side, and where the
// written one and the right one sit, from the top left corner of the board.
constexpr float small_side = 1.5f;
constexpr vec2 written_from_corner{1.0f, -1.2f};
constexpr vec2 right_from_corner{2.8f, -1.2f};
constexpr float mark_side = 0.55f;

void clear_children(world& w, entity& e)
{
    for (entity* child : e.children())
        w.entities().mark_for_destroy(*child);
}

// A line through the points (world units), drawn like chalk.
void add_line(world& w, entity& parent, const std::vector<vec2>& points, float width, colorf colour)
{
    entity& e = w.create_entity("Line", &parent);
    auto& line = w.add_component<line_renderer>(e, "line_renderer");
    for (vec2 p : points)
        line.positions.push_back({p.x, p.y, 0});
    if (line.positions.size() == 1)
        line.positions.push_back(line.positions.front());
    line.start_width = line.end_width = width;
    line.start_color = line.end_color = colour;
    line.material = line_material::chalk_white;
}

// A box of the world: where the hint may draw.
struct area {
    vec2 lo;
    vec2 hi;
};

// The placement moved, and made smaller when it must, so that the whole
// letter lies inside the area.
writing::placement kept_inside(writing::placement at, const writing::letter_form& form, const area& inside)
{
    vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (vec2 u : form.points) {
        const vec2 p = at.apply(u);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    if (lo.x > hi.x)
        return at;
    const vec2 room{inside.hi.x - inside.lo.x, inside.hi.y - inside.lo.y};
    const float k = std::min({1.0f, room.x / std::max(hi.x - lo.x, 1e-3f), room.y / std::max(hi.y - lo.y, 1e-3f)});
    const vec2 c{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
    at.at = {c.x + k * (at.at.x - c.x), c.y + k * (at.at.y - c.y)};
    at.scale *= k;
    const vec2 half{(hi.x - lo.x) * k / 2, (hi.y - lo.y) * k / 2};
    const vec2 to{std::clamp(c.x, inside.lo.x + half.x, inside.hi.x - half.x), std::clamp(c.y, inside.lo.y + half.y, inside.hi.y - half.y)};
    at.at = {at.at.x + to.x - c.x, at.at.y + to.y - c.y};
    return at;
}

// The letter's chains as lines, placed by `at`; only the points `keep`
// says, broken where it leaves one out.
template <typename Keep>
void add_chains(world& w, entity& parent, const writing::letter_form& form, const writing::placement& at, float width,
                colorf colour, Keep keep)
{
    int begin = 0;
    for (int end : form.chain_ends) {
        std::vector<vec2> run;
        for (int k = begin; k <= end; ++k) {
            const vec2 p = k < end ? at.apply(form.points[static_cast<std::size_t>(k)]) : vec2{};
            if (k < end && keep(k)) {
                run.push_back(p);
                continue;
            }
            if (!run.empty())
                add_line(w, parent, run, width, colour);
            run.clear();
        }
        begin = end;
    }
}

// Where a letter's unit box goes to fill a small box of `side` centred on `at`.
writing::placement small_box(const writing::letter_form& form, vec2 at, float side)
{
    vec2 lo{1, 1}, hi{0, 0};
    for (vec2 p : form.points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    writing::placement out;
    out.scale = side / std::max({hi.x - lo.x, hi.y - lo.y, 1e-3f});
    out.from = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
    out.at = at;
    return out;
}

void add_mark(world& w, entity& parent, const char* picture, vec2 at)
{
    entity& e = w.create_entity("Mark", &parent);
    e.local_position = {at.x, at.y, 0};
    auto& sprite = w.add_component<sprite_renderer>(e, "sprite_renderer");
    sprite.picture = picture_name::parse(picture);
    sprite.size = {mark_side, mark_side};
}

}

void board_check::start()
{
    if (!chosen_letter)
        return;
    // A number out of range leaves no letter; the letter screen's own
    // loaders already say so, and a press of the tick says it again.
    const int num = w().prefs().get_int("UyirMei");
    letter = num >= 1 && num <= combined_letter_count ? combined_letter_name(num) : "";
}

void board_check::update()
{
    entity* b = w().entities().resolve(board);
    const bool board_shown = b && b->active_in_hierarchy();
    if (entity* t = w().entities().resolve(tick))
        t->set_active(board_shown);
    if (!board_shown && m_hint_left > 0)
        hide_hint();
    if (m_celebrate) {
        m_celebrate = false;
        w().entities().require(celebration, "celebration").set_active(true);
    }
    if (m_hint_left <= 0)
        return;
    const float dt = static_cast<float>(w().dt());
    m_hint_time += dt;
    m_hint_left -= dt;
    if (m_hint_left <= 0) {
        hide_hint();
        return;
    }
    // The missing parts pulse gently: their opacity rises and falls.
    entity* h = w().entities().resolve(hint);
    if (!h)
        return;
    const float wave = 0.5f + 0.5f * std::sin(m_hint_time * pulse_per_second * 6.2831853f);
    const float f = pulse_low + (1 - pulse_low) * wave;
    const colorf now{board_colour.r + (cue_colour.r - board_colour.r) * f, board_colour.g + (cue_colour.g - board_colour.g) * f,
                     board_colour.b + (cue_colour.b - board_colour.b) * f, 1};
    for (entity* part : h->children())
        if (part->name() == "Missing")
            for (entity* line : part->children())
                if (auto* r = line->get<line_renderer>())
                    r->start_color = r->end_color = now;
}

writing::chalk board_check::chalk_on_board() const
{
    writing::chalk out;
    entity& drawn = w().entities().require(lines, "lines");
    // Read through const entities: reading the chalk does not make the look compare every line again.
    for (const entity* e : drawn.children()) {
        const auto* line = e->get<line_renderer>();
        if (!line || line->positions.empty())
            continue;
        const vec3 origin = line->world_space ? vec3{} : e->world_position();
        std::vector<vec2> stroke;
        for (vec3 p : line->positions)
            stroke.push_back({p.x + origin.x, p.y + origin.y});
        out.push_back(std::move(stroke));
    }
    return out;
}

void board_check::check()
{
    writing::chalk c = chalk_on_board();
    if (c.empty())
        return; // nothing written: the tick does nothing
    std::string why = "no letter forms were given";
    const writing::shape_checker* checker = m_checker ? m_checker->get(why) : nullptr;
    if (!checker) {
        w().log_line("board_check: " + why + "; the board's tick checks nothing");
        return;
    }
    if (letter.empty() && chosen_letter) {
        w().log_line("board_check: \"UyirMei\" holds " + std::to_string(w().prefs().get_int("UyirMei")) +
                     ", not a letter 1 to " + std::to_string(combined_letter_count) + "; the board's tick checks nothing");
        return;
    }
    const writing::letter_form* form = checker->forms().find(letter);
    if (!form) {
        w().log_line("board_check: no letter form for '" + letter + "'; the board's tick checks nothing");
        return;
    }
    const writing::check_result r = checker->check(c, *form);
    if (r.outcome == writing::verdict::none)
        return;
    verdict = r.outcome;
    coverage = r.fit.coverage;
    precision = r.fit.precision;
    missing = static_cast<int>(r.fit.missing.size());
    extra = r.fit.extra;
    looks_like = r.looks_like ? r.looks_like->name : "";
    hide_hint();
    if (verdict == writing::verdict::accepted) {
        // Played from the start on every accepted check: off now, on from
        // the next frame, so that an effect still playing starts again.
        w().entities().require(celebration, "celebration").set_active(false);
        m_celebrate = true;
        if (chosen_letter)
            w().prefs().record().add_completion(letter);
        return;
    }
    show_hint(r, *form);
}

void board_check::show_hint(const writing::check_result& r, const writing::letter_form& form)
{
    entity& h = w().entities().require(hint, "hint");
    clear_children(w(), h);
    entity& faint = w().create_entity("Letter", &h);
    entity& gaps = w().create_entity("Missing", &h);
    std::vector<bool> is_missing(form.points.size(), false);
    for (int k : r.fit.missing)
        is_missing[static_cast<std::size_t>(k)] = true;
    // A writing near the board's edge may place a part of the letter beyond
    // it: the hint then moves (and shrinks) onto the board, inside its frame.
    writing::placement placed = r.fit.placed;
    vec2 corner{-5, 4.7f}; // the top left corner of a trace screen's board
    if (auto* collider = w().entities().require(board, "board").get<touch_collider>()) {
        float b[4];
        collider->bounds(b);
        placed = kept_inside(placed, form, {{b[0] + board_frame, b[1] + board_frame}, {b[2] - board_frame, b[3] - board_frame}});
        corner = {b[0], b[3]};
    }
    const vec2 written_at{corner.x + written_from_corner.x, corner.y + written_from_corner.y};
    const vec2 right_at{corner.x + right_from_corner.x, corner.y + right_from_corner.y};
    add_chains(w(), faint, form, placed, faint_width, faint_colour, [](int) { return true; });
    add_chains(w(), gaps, form, placed, missing_width, cue_colour,
               [&](int k) { return is_missing[static_cast<std::size_t>(k)]; });
    h.set_active(true);

    entity& cmp = w().entities().require(compare, "compare");
    clear_children(w(), cmp);
    if (r.looks_like) {
        entity& written = w().create_entity("Written", &cmp);
        add_chains(w(), written, *r.looks_like, small_box(*r.looks_like, written_at, small_side), 0.12f,
                   colorf{1, 1, 1, 1}, [](int) { return true; });
        add_mark(w(), written, "button:not_this", {written_at.x + small_side / 2, written_at.y - small_side / 2});
        entity& right = w().create_entity("Right", &cmp);
        add_chains(w(), right, form, small_box(form, right_at, small_side), 0.12f, colorf{1, 1, 1, 1},
                   [](int) { return true; });
        add_mark(w(), right, "button:board_check", {right_at.x + small_side / 2, right_at.y - small_side / 2});
        cmp.set_active(true);
    }
    m_hint_left = hint_seconds;
    m_hint_time = 0;
}

void board_check::hide_hint()
{
    m_hint_left = 0;
    if (entity* h = w().entities().resolve(hint))
        h->set_active(false);
    if (entity* cmp = w().entities().resolve(compare))
        cmp->set_active(false);
}

void register_board_check(component_registry& registry, const writing::checker_on_demand* checker)
{
    registry.add<board_check>(std::string(board_check::type_name), [checker] { return std::make_unique<board_check>(checker); })
        .op("check", &board_check::check);
}

}
