#pragma once
// Writing a glyph free-hand, at the levels Starts and Write of a glyph
// screen (at Trace the dots do everything and this only keeps the level).
// The finger leaves its ink; each stroke is judged by the stroke checker
// when the finger lifts. An accepted stroke becomes a clean line in the lit
// dots' colour with a chime; a faulty one fades while that stroke alone is
// demonstrated, and from the third faulty try of one stroke the model comes
// back under it. Writing that is another glyph of the family shows that
// glyph small beside it for two seconds. The last stroke accepted plays the
// completion effect and records the completion with its level.
#include "engine/component.h"
#include "engine/writing_level.h"
#include "writing/fit.h"
#include "writing/glyph_template.h"

#include <optional>
#include <string>
#include <vector>

namespace bram {

class component_registry;
class line_renderer;

enum class writing_verdict { none, accepted, rejected };
inline constexpr std::string_view writing_verdict_words[] = {"none", "accepted", "rejected"};
constexpr std::span<const std::string_view> field_words(writing_verdict) { return writing_verdict_words; }

// The faint model of the level Starts: the model's opacity that keeps it
// between 1.5:1 and 2:1 against the background (about 1.8:1).
inline constexpr std::uint8_t faint_model_alpha = 102;
// Seconds a faulty stroke takes to fade, and the looks-like glyph is shown.
inline constexpr double fade_seconds = 0.6;
inline constexpr double looks_like_seconds = 2.0;
// From this many faulty tries of one stroke the model is back under it.
inline constexpr int tries_before_support = 3;

class free_writing : public component {
public:
    entity_handle path;       // the entity with the screen's glyph_path: the template
    entity_handle demo;       // the show_me that demonstrates a stroke
    entity_handle glyph;      // the glyph group, hidden while the black board shows
    entity_handle dots;       // the dots' group, shown only at Trace
    entity_handle model;      // the model: the glyph's picture (a sprite) or a shape's track (a line)
    entity_handle effects;    // the completion effect
    entity_handle parts;      // everything below, shown while the glyph is
    entity_handle guide;      // the writing guide of the level Write
    entity_handle starts;     // one cue_mark a stroke: where it starts and its way
    entity_handle first_dot;  // the first stroke's start at the level Write
    entity_handle clean;      // one line a template stroke: the accepted strokes, clean
    entity_handle ink;        // the lines the finger leaves
    entity_handle looks_like; // a sprite: the other glyph the writing is
    entity_handle chime;      // an audio source, started for each accepted stroke
    std::vector<entity_handle> levels; // the level buttons, trace, starts and write

    void start() override;
    void update() override;

    // Bound to the level buttons with the level's number (0 trace, 1 starts,
    // 2 write): shows that level from its start and remembers it for the glyph.
    void choose_level(int level);
    // The completion effect, half a second after the last stroke.
    void finish();
    void hide_looks_like();

    writing_level level() const { return m_level; }

    void visit_fields(field_visitor& v) override;

private:
    struct line_slot {
        std::size_t index = 0;
        bool used = false;
    };
    bool glyph_shown() const;
    const writing::glyph_template* model_template();
    const writing::family_templates& family();
    void begin_stroke(vec2 at);
    void add_point(vec2 at, bool last);
    void end_stroke();
    void accept(int covered);
    void reject(const std::vector<field_record>& findings);
    // Whether the writing of this try is another glyph of the family; that one is kept to show.
    bool looks_like_other();
    void show_looks_like();
    // Where the template stands in the writing: the identity but at Write once strokes are accepted.
    writing::similarity writing_place() const;
    void draw_clean();
    void start_fading();
    void fade(float dt);
    void clear_writing();
    void apply_look();
    void update_highlight();
    line_renderer* ink_line(std::size_t k) const;
    // Child k of a part, and a part shown or hidden; nothing when it is missing.
    entity* part_child(entity_handle holder, std::size_t k) const;
    void show(entity_handle part, bool on) const;
    void keep_frames_while_moving();
    friend void register_free_writing(component_registry& registry);

    writing_level m_level = writing_level::trace;
    int m_covered = 0; // template strokes accepted
    int m_earlier_count = 0; // the child's strokes accepted (a joined stroke covers two template strokes)
    std::size_t m_record_size = 0; // the completions seen, to mark a level anew after a trace
    int m_tries = 0;   // faulty tries of the next stroke
    writing_verdict m_verdict = writing_verdict::none;
    std::vector<field_record> m_findings;
    std::string m_highlight = "none"; // the level whose button is marked to try next
    bool m_support = false; // the model is back for this try
    bool m_done = false;
    bool m_writing = false;
    bool m_frames_kept = false; // a delayed call waits, so the backend keeps stepping

    std::vector<writing::child_stroke> m_earlier; // accepted
    std::vector<writing::child_stroke> m_since;   // since the last acceptance, not yet judged whole
    std::vector<writing::child_stroke> m_attempt; // the strokes of this try, faulty ones too: a looks-like search
    writing::child_stroke m_current;
    std::string m_other; // the glyph the writing is, until it is shown
    writing::box m_other_bounds;
    std::vector<std::size_t> m_since_lines;
    std::vector<std::size_t> m_fading_lines;
    std::size_t m_line = 0; // the ink line of the stroke being written
    double m_fade = 0;

    bool m_template_read = false;
    std::optional<writing::glyph_template> m_template;
    std::optional<writing::family_templates> m_family;
    // The model's own look, to put back at Trace.
    rgba m_model_tint;
    colorf m_model_start;
    colorf m_model_end;
    vec3 m_model_at;
    vec2 m_model_size;
    std::vector<vec3> m_model_line; // a track's points, world units
};

void register_free_writing(component_registry& registry);

}
