// How the levels look: the model, the start cues, the guide, the level
// buttons and their star, the clean lines of accepted strokes, the fading
// of faulty ones and the other glyph beside the writing.
#include "tracing/free_writing.h"

#include "engine/builtins.h"
#include "engine/world.h"
#include "glyphs/families.h"
#include "tracing/trace_accuracy.h"
#include "writing/stroke_check.h"

#include <algorithm>
#include <string>
#include <utility>

namespace bram {

namespace {

// An accepted stroke: the lit dots' orange.
constexpr colorf lit_colour{1.0f, 0.478f, 0.102f, 1};

const std::string_view level_pictures[] = {"level_trace", "level_starts", "level_write"};

// The picture of a glyph screen's glyph: its text, or a shape's own picture.
std::string glyph_picture(const std::string& screen)
{
    const glyph_screen g = find_glyph_screen(screen);
    if (!g.family)
        return {};
    if (g.family->look == glyph_look::shape_track)
        return "shape:" + std::to_string(g.number);
    return "glyph:" + family_text(*g.family, g.number);
}

}

void free_writing::show_looks_like()
{
    // The strokes of this try were judged as a whole; the next try starts afresh.
    m_attempt.clear();
    const std::string other = std::exchange(m_other, {});
    m_findings.push_back({{"stroke", m_covered + 1},
        {"kind", std::string(writing::finding_name(writing::finding_kind::looks_like))}, {"other", other}});
    entity* e = w().entities().resolve(looks_like);
    auto* sprite = e ? e->get<sprite_renderer>() : nullptr;
    if (!sprite)
        return;
    // Beside the writing, on the side with more room, inside the glyph area.
    const writing::box& b = m_other_bounds;
    const float half = std::max(sprite->size.x, sprite->size.y) / 2;
    float x = b.high.x + half + 0.3f;
    if (x + half > trace_area_half_width)
        x = b.low.x - half - 0.3f;
    x = std::clamp(x, -trace_area_half_width + half, trace_area_half_width - half);
    const float y = std::clamp(b.centre().y, trace_area_bottom + half, trace_area_top - half);
    const vec3 base = e->parent() ? e->parent()->world_position() : vec3{};
    e->local_position = {x - base.x, y - base.y, e->local_position.z};
    sprite->picture = picture_name::parse(glyph_picture(other));
    e->set_active(true);
    invoke("hide_looks_like", looks_like_seconds);
}

writing::similarity free_writing::writing_place() const
{
    // At Write the template goes where the accepted strokes were written, at their size.
    writing::similarity place;
    if (m_level != writing_level::write || !m_template || m_covered == 0)
        return place;
    writing::figure model_lines;
    for (int k = 0; k < m_covered; ++k)
        model_lines.push_back(m_template->strokes[static_cast<std::size_t>(k)].line());
    const writing::figure_fit fit = writing::fit_figure(writing::lines_of(m_earlier), model_lines);
    if (fit.transform.scale != 0)
        place = fit.transform.inverse();
    return place;
}

void free_writing::draw_clean()
{
    // The accepted template strokes where the child wrote them: in place at
    // Starts, and at Write fitted onto the writing accepted so far.
    const auto& strokes = m_template->strokes;
    const writing::similarity place = writing_place();
    for (std::size_t k = 0; k < strokes.size(); ++k) {
        entity* e = part_child(clean, k);
        auto* l = e ? e->get<line_renderer>() : nullptr;
        if (!l)
            continue;
        l->positions.clear();
        l->start_color = l->end_color = lit_colour;
        if (static_cast<int>(k) >= m_covered)
            continue;
        for (const auto& p : strokes[k].points) {
            const vec2 q = place.apply(p.at);
            l->positions.push_back({q.x, q.y, 0});
        }
    }
}

void free_writing::start_fading()
{
    m_fading_lines = m_since_lines;
    m_fade = 0;
}

void free_writing::fade(float dt)
{
    if (m_fading_lines.empty())
        return;
    m_fade += dt;
    const float left = static_cast<float>(std::max(0.0, 1 - m_fade / fade_seconds));
    for (std::size_t k : m_fading_lines)
        if (auto* l = ink_line(k)) {
            if (left <= 0)
                l->positions.clear();
            l->start_color.a = l->end_color.a = left;
        }
    if (left <= 0)
        m_fading_lines.clear();
}

void free_writing::apply_look()
{
    const bool trace = m_level == writing_level::trace;
    const bool write = m_level == writing_level::write;
    show(dots, trace);
    show(parts, trace || glyph_shown());

    // The model: as authored at Trace, faint at Starts, gone at Write; the
    // support of a stroke tried three times brings it back one step.
    std::uint8_t alpha = m_model_tint.a;
    if (m_level == writing_level::starts)
        alpha = m_support ? m_model_tint.a : faint_model_alpha;
    else if (write)
        alpha = m_support ? faint_model_alpha : 0;
    if (entity* e = w().entities().resolve(model)) {
        // The support at Write lies under the writing: where and as large as the strokes accepted.
        const writing::similarity place = write && m_support ? writing_place() : writing::similarity{};
        if (auto* s = e->get<sprite_renderer>()) {
            const vec3 base = e->parent() ? e->parent()->world_position() : vec3{};
            const vec2 centre = place.apply({m_model_at.x + base.x, m_model_at.y + base.y});
            e->local_position = {centre.x - base.x, centre.y - base.y, m_model_at.z};
            s->tint = trace ? m_model_tint : rgba{m_model_tint.r, m_model_tint.g, m_model_tint.b, alpha};
            s->size = {m_model_size.x * place.scale, m_model_size.y * place.scale};
        }
        if (auto* l = e->get<line_renderer>()) {
            l->start_color = m_model_start;
            l->end_color = m_model_end;
            if (!trace)
                l->start_color.a = l->end_color.a = m_model_start.a * static_cast<float>(alpha) / 255.0f;
            l->positions.clear();
            for (const vec3& p : m_model_line) {
                const vec2 q = place.apply({p.x, p.y});
                l->positions.push_back({q.x, q.y, p.z});
            }
        }
    }

    show(guide, write);
    show(first_dot, write && m_covered == 0 && !m_done);
    if (entity* h = w().entities().resolve(starts)) {
        const auto& marks = h->children();
        for (std::size_t k = 0; k < marks.size(); ++k)
            marks[k]->set_active(m_level == writing_level::starts && !m_done && static_cast<int>(k) == m_covered);
    }

    for (std::size_t k = 0; k < levels.size() && k < std::size(level_pictures); ++k) {
        entity* b = w().entities().resolve(levels[k]);
        auto* s = b ? b->get<sprite_renderer>() : nullptr;
        if (!s)
            continue;
        const bool is_chosen = static_cast<int>(k) == static_cast<int>(m_level);
        s->picture = {picture_kind::button, std::string(level_pictures[k]) + (is_chosen ? "_chosen" : "")};
    }
}

void free_writing::update_highlight()
{
    // Two completions at a level mark the next one; the child chooses.
    const completion_record& record = w().prefs().record();
    m_record_size = record.completions().size();
    const std::string& screen = w().current_screen();
    int next = -1;
    for (int l = 0; l + 1 < writing_level_count; ++l)
        if (record.completion_count(screen, static_cast<writing_level>(l)) >= 2)
            next = l + 1;
    if (next == static_cast<int>(m_level))
        next = -1;
    m_highlight = next < 0 ? "none" : std::string(field_word(static_cast<writing_level>(next)));
    for (std::size_t k = 0; k < levels.size(); ++k)
        if (entity* b = w().entities().resolve(levels[k]); b && !b->children().empty())
            b->children().front()->set_active(static_cast<int>(k) == next);
}

}
