/*
 * Takes a stroke from the finger's touch to its verdict. update() follows the pointer through
 * begin_stroke(), add_point() and end_stroke(), which has the stroke checker judge the strokes and
 * hands over to accept() or reject(); both bring the screen up to date through apply_look(). The
 * strokes move between lists: m_since holds those waiting for a verdict, m_earlier the accepted
 * ones, and m_attempt also the faulty ones, for the search for another glyph. start() has to come
 * first, since apply_look() derives the model's look from what start() saved.
 */
#include "tracing/free_writing.h"

#include "engine/builtins.h"
#include "engine/component_registry.h"
#include "engine/screen_library.h"
#include "engine/world.h"
#include "glyphs/families.h"
#include "tracing/glyph_path.h"
#include "tracing/show_me.h"
#include "tracing/trace_accuracy.h"
#include "writing/stroke_check.h"
#include "writing/template_library.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace bram {

namespace {

using writing::timed_point;

constexpr double completion_delay = 0.5;
// A stroke keeps a point when the finger has moved this far, and at most
// this many points (a line holds 4096): enough for any glyph's stroke.
constexpr float point_spacing = 0.03f;
constexpr std::size_t most_points = 2000;
// The child's line while it is written.
constexpr colorf ink_colour{0.33f, 0.38f, 0.51f, 1};

// A value that is none of the enumerators also ends up as trace.
writing::level checker_level(writing_level l)
{
    switch (l) {
    case writing_level::starts:
        return writing::level::starts;
    case writing_level::write:
        return writing::level::write;
    case writing_level::trace:
        break;
    }
    return writing::level::trace;
}

// The edges count as inside. update() asks this only where a stroke begins, so a stroke may run
// out of the area.
bool in_glyph_area(vec3 p)
{
    return std::fabs(p.x) <= trace_area_half_width && p.y >= trace_area_bottom && p.y <= trace_area_top;
}

// A missing music entity or audio source counts as music switched off, and then the chime and the
// completion effect are silenced too.
bool music_is_off(world& w)
{
    entity* music = w.entities().first_with_tag("music");
    const auto* source = music ? music->get<audio_source>() : nullptr;
    return !source || !source->enabled;
}

// With f.stroke at 0 and next_stroke at 3 the record says stroke 3; with f.stroke at 2 it says 2.
field_record finding_record(const writing::finding& f, int next_stroke)
{
    // A finding of no template stroke (an extra stroke) is told at the stroke being tried.
    field_record r{{"stroke", f.stroke > 0 ? f.stroke : next_stroke},
        {"kind", std::string(writing::finding_name(f.kind))}};
    if (f.kind == writing::finding_kind::looks_like)
        r.push_back({"other", f.looks_like});
    return r;
}

}

// "strokes" shows m_earlier_count, a copy of the size of m_earlier, so whatever changes that list
// has to set the count as well.
void free_writing::visit_fields(field_visitor& v)
{
    v("path", path);
    v("demo", demo);
    v("glyph", glyph);
    v("dots", dots);
    v("model", model);
    v("effects", effects);
    v("parts", parts);
    v("guide", guide);
    v("starts", starts);
    v("first_dot", first_dot);
    v("clean", clean);
    v("ink", ink);
    v("looks_like", looks_like);
    v("chime", chime);
    v("levels", levels);
    v.internal("level", m_level);
    v.internal("strokes", m_earlier_count);
    v.internal("covered", m_covered);
    v.internal("tries", m_tries);
    v.internal("verdict", m_verdict);
    v.internal("findings", m_findings);
    v.internal("support", m_support);
    v.internal("done", m_done);
    v.internal("highlight", m_highlight);
}

// The model's own look is saved before apply_look() can change it; saved later, the faint or moved
// model would be taken for the authored one. At Trace apply_look() is not called here, so the
// screen stays as authored.
void free_writing::start()
{
    if (entity* e = w().entities().resolve(model)) {
        m_model_at = e->local_position;
        if (auto* s = e->get<sprite_renderer>()) {
            m_model_tint = s->tint;
            m_model_size = s->size;
        }
        if (auto* l = e->get<line_renderer>()) {
            m_model_start = l->start_color;
            m_model_end = l->end_color;
            m_model_line = l->positions;
        }
    }
    const std::string& screen = w().current_screen();
    // A stored number that names no level leaves m_level at its initial trace; the preference
    // itself is not rewritten.
    const int stored = w().prefs().get_int(writing_level_key(screen));
    if (auto l = writing_level_from(stored))
        m_level = *l;
    else
        w().log().write("free_writing: the level " + std::to_string(stored) + " remembered for " + screen
                        + " names none; starting at trace");
    update_highlight();
    if (m_level != writing_level::trace)
        apply_look();
}

bool free_writing::glyph_shown() const
{
    const entity* g = w().entities().resolve(glyph);
    return g && g->active_in_hierarchy();
}

// Reads the template once and keeps the outcome. The flag is set before the lookup, so a missing
// glyph path stops only the first call and later calls return null; a glyph without strokes is
// likewise logged once.
const writing::glyph_template* free_writing::model_template()
{
    if (!m_template_read) {
        m_template_read = true;
        const entity* holder = w().entities().resolve(path);
        const auto* p = holder ? holder->get<glyph_path>() : nullptr;
        if (!p)
            throw handler_stop("no glyph path to write");
        writing::glyph_template t = writing::make_template(w().current_screen(), p->shape());
        if (!t.strokes.empty())
            m_template = std::move(t);
        else
            w().log().write("free_writing: " + w().current_screen() + " has no strokes to write");
    }
    return m_template ? &*m_template : nullptr;
}

// Built at the first search and kept. The list is created before the early returns, so an unknown
// family or a missing library leaves it empty for good, and a screen that cannot be read is logged
// once and left out. The current glyph comes from m_template, which looks_like_other() has checked
// before it calls this.
const writing::family_templates& free_writing::family()
{
    if (m_family)
        return *m_family;
    m_family.emplace();
    const glyph_screen g = find_glyph_screen(w().current_screen());
    const screen_library* library = w().library();
    if (!g.family || !library)
        return *m_family;
    for (const auto& row : g.family->rows()) {
        const std::string screen(row.screen);
        if (screen == w().current_screen()) {
            if (m_template)
                m_family->push_back(*m_template);
            continue;
        }
        auto source = library->read(screen);
        if (!source) {
            w().log().write("free_writing: " + source.message());
            continue;
        }
        auto t = writing::read_template(source->document, source->label);
        if (!t) {
            w().log().write("free_writing: " + t.message());
            continue;
        }
        m_family->push_back(std::move(*t));
    }
    return *m_family;
}

entity* free_writing::part_child(entity_handle holder, std::size_t k) const
{
    entity* h = w().entities().resolve(holder);
    return h && k < h->children().size() ? h->children()[k] : nullptr;
}

void free_writing::show(entity_handle part, bool on) const
{
    if (entity* e = w().entities().resolve(part))
        e->set_active(on);
}

line_renderer* free_writing::ink_line(std::size_t k) const
{
    entity* e = part_child(ink, k);
    return e ? e->get<line_renderer>() : nullptr;
}

void free_writing::update()
{
    // Comes before the return at Trace, because a completion recorded there can also mark the next
    // level.
    if (w().prefs().record().completions().size() != m_record_size)
        update_highlight();
    if (m_level == writing_level::trace)
        return;
    const bool shown = glyph_shown();
    show(parts, shown);
    // Comes before the return below, so a faulty stroke goes on fading while the glyph is hidden
    // or a panel is open.
    fade(static_cast<float>(w().dt()));
    if (!shown || w().input().modal()) {
        // The board or a panel took the screen: a stroke in the middle is dropped.
        if (m_writing) {
            m_writing = false;
            if (auto* l = ink_line(m_line))
                l->positions.clear();
        }
        return;
    }
    const pointer_state& p = w().input().pointer();
    const vec3 at3 = w().view().screen_to_world({p.screen.x, p.screen.y, 0});
    const vec2 at{at3.x, at3.y};
    if (p.went_down && !m_done && in_glyph_area(at3))
        begin_stroke(at);
    // These are separate tests, not alternatives: a tap that goes down and up within one frame
    // begins, takes its last point and is judged in the same update.
    if (m_writing && (p.held || p.went_up))
        add_point(at, p.went_up);
    if (m_writing && p.went_up)
        end_stroke();
    keep_frames_while_moving();
}

void free_writing::keep_frames_while_moving()
{
    // A backend steps an idle screen only while a delayed call waits (or dots
    // pulse, and here none are shown): a short one keeps a fading stroke and
    // a demonstration moving.
    const entity* d = w().entities().resolve(demo);
    const auto* s = d ? d->get<show_me>() : nullptr;
    const bool moving = !m_fading_lines.empty() || (s && s->playing());
    // The flag keeps a single delayed call waiting, however many frames ask for one.
    if (moving && !m_frames_kept) {
        m_frames_kept = true;
        invoke("frame_kept", 0.1);
    }
}

void free_writing::begin_stroke(vec2 at)
{
    // A stroke that fades is gone once the next one begins.
    m_fade = fade_seconds;
    fade(0);
    // The ink lines in use are those of the strokes not yet judged whole.
    m_line = m_since_lines.size();
    m_writing = true;
    m_current = {};
    if (auto* l = ink_line(m_line)) {
        l->positions.clear();
        // The colour is set anew because a fade leaves the line's alpha at 0.
        l->start_color = l->end_color = ink_colour;
    }
    add_point(at, false);
}

// Adds a point to the stroke and to its ink line alike, so the last entries of both belong
// together. Without an ink line the stroke is still collected and judged.
void free_writing::add_point(vec2 at, bool last)
{
    auto& points = m_current.points;
    line_renderer* l = ink_line(m_line);
    const timed_point here{at, static_cast<float>(w().time())};
    if (!points.empty()) {
        const vec2 prev = points.back().at;
        const bool near = std::hypot(at.x - prev.x, at.y - prev.y) < point_spacing;
        if (near && last) {
            // The lift ends the stroke where the finger left it.
            points.back() = here;
            if (l && !l->positions.empty())
                l->positions.back() = {at.x, at.y, 0};
            return;
        }
        // A point 0.02 from the last one is skipped, one 0.04 away is kept. Once the stroke is
        // full, a point further off is dropped even when it is the lift.
        if (near || points.size() >= most_points)
            return;
    }
    points.push_back(here);
    if (l)
        l->positions.push_back({at.x, at.y, 0});
}

void free_writing::end_stroke()
{
    m_writing = false;
    const writing::glyph_template* t = model_template();
    if (!t)
        return;
    // An undecided stroke stays in m_since, so the next lift judges both pieces together, and its
    // line stays taken, so the next piece is drawn on another.
    m_since.push_back(m_current);
    m_since_lines.push_back(m_line);
    m_attempt.push_back(m_current);
    // For a glyph of two strokes the last four are kept; a fifth pushes out the oldest.
    const std::size_t most_kept = t->strokes.size() + 2;
    if (m_attempt.size() > most_kept)
        m_attempt.erase(m_attempt.begin(), m_attempt.end() - static_cast<std::ptrdiff_t>(most_kept));
    // A try that began with faulty strokes may have been another glyph all
    // along (a d on the screen of b): that is told before this stroke is judged alone.
    if (m_attempt.size() > m_since.size() && looks_like_other()) {
        // The search has just filled m_other, so reject() shows that glyph without searching
        // again, and show_looks_like() adds the finding to the empty list.
        reject({});
        return;
    }
    const writing::lift_verdict v = writing::judge_lift(*t, checker_level(m_level), m_covered, m_since, m_earlier);
    switch (v.outcome) {
    case writing::lift_outcome::accepted:
        // Counts at least one template stroke, so an acceptance always moves on to the next.
        accept(std::max(1, v.covered));
        break;
    case writing::lift_outcome::undecided:
        // The first piece of a stroke written in pieces: nothing is told until its rest.
        m_verdict = writing_verdict::none;
        m_findings.clear();
        break;
    case writing::lift_outcome::rejected: {
        std::vector<field_record> found;
        for (const auto& f : v.findings)
            found.push_back(finding_record(f, m_covered + 1));
        reject(found);
        break;
    }
    }
}

// Relies on end_stroke() having found the template, which is used here without a check.
void free_writing::accept(int covered)
{
    const int total = static_cast<int>(m_template->strokes.size());
    // Held to the glyph's strokes: with 2 of 3 covered, a stroke that covers 2 more gives 3.
    m_covered = std::min(total, m_covered + covered);
    m_earlier.insert(m_earlier.end(), m_since.begin(), m_since.end());
    m_earlier_count = static_cast<int>(m_earlier.size());
    for (std::size_t k : m_since_lines)
        if (auto* l = ink_line(k))
            l->positions.clear();
    m_since.clear();
    m_since_lines.clear();
    m_attempt.clear();
    m_tries = 0;
    m_support = false;
    m_verdict = writing_verdict::accepted;
    m_findings.clear();
    // Needs m_covered and m_earlier already updated, since both decide which clean lines are drawn
    // and, at Write, where.
    draw_clean();
    if (entity* c = w().entities().resolve(chime)) {
        // Started again for every stroke: switched off and on within the frame.
        c->set_active(false);
        c->set_active(true);
        if (auto* source = c->get<audio_source>(); source && music_is_off(w()))
            source->enabled = false;
    }
    if (m_covered >= total) {
        // Set at once, not in finish(), so that no further stroke can begin during the delay.
        m_done = true;
        invoke("finish", completion_delay);
    }
    apply_look();
}

// Leaves m_covered and m_earlier alone: only the strokes since the last acceptance are lost.
// m_attempt keeps them for a later search unless another glyph is shown now.
void free_writing::reject(const std::vector<field_record>& findings)
{
    m_verdict = writing_verdict::rejected;
    m_findings = findings;
    ++m_tries;
    // Comes after m_findings is set, because show_looks_like() appends its own finding to it.
    if (!m_other.empty() || looks_like_other())
        show_looks_like();
    // Copies m_since_lines, so it has to run before that list is cleared.
    start_fading();
    m_since.clear();
    m_since_lines.clear();
    m_support = m_tries >= tries_before_support;
    apply_look();
    // The stroke to write next, shown once from its start.
    if (entity* d = w().entities().resolve(demo))
        if (auto* s = d->get<show_me>())
            s->play_stroke(m_covered + 1);
}

// Searches with the accepted strokes followed by those of this try: for a glyph of two strokes,
// one accepted and one faulty are enough. A hit also leaves the other glyph's name and the bounds
// of the writing for show_looks_like().
bool free_writing::looks_like_other()
{
    // Only writing with as many strokes as the glyph has can be another glyph as a whole.
    std::vector<writing::child_stroke> written = m_earlier;
    written.insert(written.end(), m_attempt.begin(), m_attempt.end());
    if (!m_template || written.size() < m_template->strokes.size())
        return false;
    const writing::family_search found =
        writing::search_family(family(), w().current_screen(), checker_level(m_level), written);
    if (!found.looks_like)
        return false;
    m_other = found.best;
    m_other_bounds = writing::bounds(writing::lines_of(written));
    return true;
}

void free_writing::hide_looks_like() { show(looks_like, false); }

// Empties the ink and clean lines but leaves their colours, which begin_stroke() and draw_clean()
// set before drawing.
void free_writing::clear_writing()
{
    m_covered = 0;
    m_earlier_count = 0;
    m_tries = 0;
    m_verdict = writing_verdict::none;
    m_findings.clear();
    m_support = false;
    m_done = false;
    m_writing = false;
    m_earlier.clear();
    m_since.clear();
    m_attempt.clear();
    m_since_lines.clear();
    m_fading_lines.clear();
    for (entity_handle holder : {ink, clean})
        if (entity* h = w().entities().resolve(holder))
            for (entity* c : h->children())
                if (auto* l = c->get<line_renderer>())
                    l->positions.clear();
    hide_looks_like();
}

// An unknown number stops before anything changes, and choosing the level already shown keeps the
// writing as it is.
void free_writing::choose_level(int level)
{
    const auto chosen = writing_level_from(level);
    if (!chosen)
        throw handler_stop("level " + std::to_string(level) + " names no level");
    if (*chosen == m_level)
        return;
    m_level = *chosen;
    w().prefs().set_int(writing_level_key(w().current_screen()), level);
    if (entity* d = w().entities().resolve(demo))
        if (auto* s = d->get<show_me>())
            s->stop();
    // Comes before apply_look(), which picks the start cue and the model's opacity from the counts
    // and flags reset here.
    clear_writing();
    update_highlight();
    apply_look();
}

void free_writing::finish()
{
    entity& fx = w().entities().require(effects, "Effects");
    fx.set_active(true);
    if (music_is_off(w()))
        fx.require<audio_source>().enabled = false;
    // Free writing has no dot path to measure neatness against.
    w().prefs().record().add_completion(w().current_screen(), std::nullopt, m_level);
    // Also notes the new number of completions, so update() does not do the same work again in the
    // next frame.
    update_highlight();
}

void register_free_writing(component_registry& registry)
{
    // The delayed calls reach these operations by name, so a name changed here has to change in
    // the matching invoke() too.
    registry.add<free_writing>("free_writing")
        .op("choose_level", &free_writing::choose_level)
        .op("finish", &free_writing::finish)
        .op("hide_looks_like", &free_writing::hide_looks_like)
        .op("frame_kept", [](free_writing& f) {
            // Due after this frame's step: asked again at once while something still moves.
            f.m_frames_kept = false;
            // The flag has to be down by now, or this call would be taken for one still waiting
            // and no new one asked for.
            f.keep_frames_while_moving();
        });
}

}
