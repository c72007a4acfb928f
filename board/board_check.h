#pragma once
// The tick on a black board: checks the chalk against the letter the screen
// shows (a glyph screen's glyph, or on the letter screen the combined letter
// chosen through "UyirMei") with the order-free shape check. The tick shows
// only while the board does; on an empty board it does nothing. Accepted: a
// celebration over the board with a chime, and for a combined letter a
// completion in the record. Not accepted: for three seconds the letter lies
// faint over the chalk with its missing parts pulsing in the cue colour and,
// when the chalk looks like another letter, that letter small beside the
// right one, with a cross and a tick. The chalk stays.
#include "engine/component.h"
#include "writing/checker_on_demand.h"

#include <span>
#include <string>
#include <string_view>

namespace bram::writing {
inline constexpr std::string_view verdict_words[] = {"none", "accepted", "rejected"};
constexpr std::span<const std::string_view> field_words(verdict) { return verdict_words; }
}

namespace bram {

class component_registry;

class board_check : public component {
public:
    static constexpr std::string_view type_name = "board_check";
    // The checker outlives the component; with none, or one whose forms
    // cannot be read, a check only logs.
    explicit board_check(const writing::checker_on_demand* checker) : m_checker(checker) {}

    entity_handle board;       // the black board: the tick shows while it does
    entity_handle lines;       // the chalk lines drawn on it
    entity_handle tick;        // the tick button
    entity_handle celebration; // played over the board when the writing is accepted
    entity_handle hint;        // holds the faint letter and its missing parts
    entity_handle compare;     // holds the two small letters of a looks_like
    bool chosen_letter = false; // the letter is the combined letter chosen through "UyirMei"

    // What the last check found (none before the first).
    std::string letter; // the letter's form: a glyph screen, or "uyir_mei_general/N"
    writing::verdict verdict = writing::verdict::none;
    float coverage = 0;
    float precision = 0;
    int missing = 0;        // the letter's points with no chalk near them
    int extra = 0;          // chalk points far from the letter
    std::string looks_like; // the letter the chalk fits clearly better, or empty

    void start() override;
    void update() override;
    // The operation "check": the tick's press.
    void check();

    void visit_fields(field_visitor& v) override
    {
        v("board", board);
        v("lines", lines);
        v("tick", tick);
        v("celebration", celebration);
        v("hint", hint);
        v("compare", compare);
        v("chosen_letter", chosen_letter);
        v("letter", letter);
        v.internal("verdict", verdict);
        v.internal("coverage", coverage);
        v.internal("precision", precision);
        v.internal("missing", missing);
        v.internal("extra", extra);
        v.internal("looks_like", looks_like);
        v.internal("hint_left", m_hint_left);
        v.internal("celebrate", m_celebrate);
    }

private:
    writing::chalk chalk_on_board() const;
    void show_hint(const writing::check_result& r, const writing::letter_form& form);
    void hide_hint();

    const writing::checker_on_demand* m_checker = nullptr;
    float m_hint_left = 0; // seconds the hint still shows
    float m_hint_time = 0; // seconds since it began, for the pulse
    bool m_celebrate = false; // the celebration starts in the next frame
};

void register_board_check(component_registry& registry, const writing::checker_on_demand* checker);

}
