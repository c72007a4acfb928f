#pragma once
// The forms of the letters a child writes free-hand on the black board: for
// each letter the centre lines of its picture, sampled as points at an even
// spacing in the picture's unit box (x right, y up, 0 to 1). The content
// tools make them once per letter at build time; the app reads the file.
//
// File (JSON):
//   {"spacing": S, "letters": [{"name": N, "set": G, "chains": [[x, y, x, y, ..], ..]}, ..]}
// with x and y in thousandths of the unit box. A chain is a run of
// neighbouring points along one centre line; the letter's points are its
// chains one after the other, and a point's index counts in that order.
#include "engine/geometry.h"
#include "engine/result.h"

#include <string>
#include <string_view>
#include <vector>

namespace bram::writing {

struct letter_form {
    std::string name;            // a glyph screen ("English_1") or a combined letter ("uyir_mei_general/27")
    std::string set;             // the letters it is told apart from share it: "tamil", or a family's prefix
    std::vector<vec2> points;    // unit box, y up
    std::vector<int> chain_ends; // one past the last point of each chain, in order
};

class letter_forms {
public:
    // The forms in a file's text; a failure names `file` and what is wrong.
    static result<letter_forms> parse(std::string_view text, const std::string& file);
    // Reads and parses the file.
    static result<letter_forms> load(const std::string& path);

    // The file's text for these forms (the spacing in unit-box units).
    static std::string write(const std::vector<letter_form>& forms, float spacing);

    const std::vector<letter_form>& all() const { return m_forms; }
    float spacing() const { return m_spacing; }
    // The form of that name; nullptr when there is none.
    const letter_form* find(std::string_view name) const;
    // Every form of the set, in file order.
    std::vector<const letter_form*> set_of(std::string_view set) const;

private:
    std::vector<letter_form> m_forms;
    float m_spacing = 0;
};

// The set of Tamil letters: the combined letters, the vowels with the
// aytham and the consonants are told apart from one another.
inline constexpr std::string_view tamil_set = "tamil";

}
