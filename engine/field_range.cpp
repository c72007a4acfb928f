/*
 * Checks that a component's ranged fields lie within their limits, and writes numbers as short
 * text for messages. check_field_ranges sends a visitor over the fields; it changes nothing and
 * keeps the failure of the first field that breaks its range.
 */
#include "engine/field_range.h"

#include <sstream>
#include <type_traits>
#include <variant>

namespace bram {

namespace {

// Ignores fields without a range, since visit does nothing.
class range_checker final : public field_visitor {
public:
    result<void> outcome;

    void visit(std::string_view, field_ref, field_access) override {}
    void visit_ranged(std::string_view name, field_ref ref, const field_range& range) override
    {
        // Once a field has failed, later fields are skipped. Within one field, a later bad number
        // replaces the earlier message.
        if (!outcome)
            return;
        // A float field holds its bounds as floats, a little inside or outside the exact ones.
        auto in = [&](auto x) {
            using N = decltype(x);
            // 0.1f is about 0.1000000015, so against the exact bound 0.1 it would count as
            // outside; comparing as floats accepts it. NaN fails both comparisons and is reported.
            const bool inside = std::is_same_v<N, float>
                ? x >= static_cast<float>(range.lo) && x <= static_cast<float>(range.hi)
                : x >= range.lo && x <= range.hi;
            if (!inside)
                outcome = fail(std::string(name) + " " + number_text(x) + " is out of range " + number_text(range.lo) +
                    ".." + number_text(range.hi));
        };
        auto count = [&](std::size_t n) {
            if (range.most > 0 && n > range.most)
                outcome = fail(std::string(name) + " has " + std::to_string(n) + " elements, more than " +
                    std::to_string(range.most));
        };
        std::visit(
            [&](auto r) {
                using T = decltype(r);
                // The branches need if constexpr because r->x, for one, does not compile for an
                // int*.
                if constexpr (std::is_same_v<T, float*> || std::is_same_v<T, int*>) {
                    in(*r);
                } else if constexpr (std::is_same_v<T, vec2*>) {
                    in(r->x);
                    in(r->y);
                } else if constexpr (std::is_same_v<T, colorf*>) {
                    for (float c : {r->r, r->g, r->b, r->a})
                        in(c);
                } else if constexpr (std::is_same_v<T, std::vector<float>*> || std::is_same_v<T, std::vector<int>*>) {
                    count(r->size());
                    for (auto x : *r)
                        in(x);
                } else if constexpr (std::is_same_v<T, std::vector<vec3>*>) {
                    count(r->size());
                    for (const vec3& p : *r)
                        for (float c : {p.x, p.y, p.z})
                            in(c);
                } else {
                    // A range on any other type is reported whatever the value.
                    outcome = fail(std::string(name) + " has a range but holds no numbers");
                }
            },
            ref);
    }
};

}

// Default stream formatting keeps six significant digits, so 1234567 reads 1.23457e+06.
std::string number_text(double x)
{
    std::ostringstream out;
    out << x;
    return out.str();
}

result<void> check_field_ranges(component& c)
{
    range_checker checker;
    c.visit_fields(checker);
    return std::move(checker.outcome);
}

}
