/*
 * Turns an alignment into the faults to tell. The pairs are split into those that follow the
 * template's order and those that do not, and pair_fault judges each pair's own measurements.
 * Written strokes left over are then tried against the template strokes left over between their
 * neighbours, and what nothing claims is missing. Strokes are counted from 0 in the alignment and
 * from 1 in the findings, where 0 stands for none.
 */
#include "writing/findings.h"

#include <algorithm>

namespace bram::writing {

namespace {

// The pairs to keep so that the most are in order of their template strokes;
// ties keep the later written, so a stroke written too early is the one told.
std::vector<bool> in_order(const std::vector<pairing>& pairs, const prepared_template& model)
{
    const std::size_t n = pairs.size();
    std::vector<int> longest(n, 1), before(n, -1);
    auto first = [&](std::size_t k) { return model.units[static_cast<std::size_t>(pairs[k].unit)].first; };
    auto last = [&](std::size_t k) { return model.units[static_cast<std::size_t>(pairs[k].unit)].last; };
    // longest[i] is the length of the best ordered chain ending at pair i, and before[i] the pair
    // ahead of it. A unit may follow only one that ends before it begins, so joined units cannot
    // overlap. Template strokes written as 2, 0, 1 give lengths 1, 1, 2: the last two are kept and
    // stroke 2 is out of order.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (last(j) < first(i) && longest[j] + 1 >= longest[i]) {
                longest[i] = longest[j] + 1;
                before[i] = static_cast<int>(j);
            }
    std::vector<bool> kept(n, false);
    int end = -1;
    for (std::size_t i = 0; i < n; ++i)
        if (end < 0 || longest[i] >= longest[static_cast<std::size_t>(end)])
            end = static_cast<int>(i);
    for (int k = end; k >= 0; k = before[static_cast<std::size_t>(k)])
        kept[static_cast<std::size_t>(k)] = true;
    return kept;
}

int written_number(const std::vector<written_stroke>& written, int k)
{
    return written[static_cast<std::size_t>(k)].index + 1;
}

}

std::optional<finding> pair_fault(const pairing& p, const prepared_template& model,
    const std::vector<written_stroke>& written)
{
    const template_unit& u = model.units[static_cast<std::size_t>(p.unit)];
    const comparison& c = p.measured;
    if (c.forward <= 1 || u.dot)
        return std::nullopt;
    finding f;
    f.stroke = u.first + 1;
    f.written = written_number(written, p.first_written);
    // Tested before the start, because a stroke drawn backwards also begins at the wrong end and
    // would be told as a wrong start.
    if (c.backward <= 1)
        f.kind = finding_kind::direction;
    else if (c.start > 1)
        f.kind = finding_kind::start;
    else
        f.kind = finding_kind::shape;
    return f;
}

std::vector<finding> alignment_findings(const alignment& aligned, const prepared_template& model,
    const std::vector<written_stroke>& written)
{
    std::vector<finding> out;
    const std::vector<bool> kept = in_order(aligned.pairs, model);
    for (std::size_t k = 0; k < aligned.pairs.size(); ++k) {
        const pairing& p = aligned.pairs[k];
        if (!kept[k])
            out.push_back({finding_kind::order, model.units[static_cast<std::size_t>(p.unit)].first + 1,
                written_number(written, p.first_written), {}});
        // A pair out of order can have a fault of its own as well, so one stroke may give two
        // findings.
        if (auto f = pair_fault(p, model, written))
            out.push_back(*f);
    }
    std::vector<int> unclaimed = aligned.unmatched_strokes;
    for (int w : aligned.unmatched_written) {
        const written_stroke& s = written[static_cast<std::size_t>(w)];
        if (s.tap)
            continue;
        // The template strokes of the pairs written just before and after it.
        int after = -1;
        // Without a neighbour on one side, the gap stays open to that end of the template.
        int before = model.strokes;
        for (const auto& p : aligned.pairs) {
            const template_unit& u = model.units[static_cast<std::size_t>(p.unit)];
            if (p.last_written < w)
                after = u.last;
            else if (p.first_written > w) {
                before = u.first;
                break;
            }
        }
        // Between pairs for strokes 0 and 3 only 1 and 2 can be claimed, a dot by a tiny mark and
        // a longer stroke by a longer line.
        auto slot = std::find_if(unclaimed.begin(), unclaimed.end(), [&](int k) {
            return k > after && k < before && (s.tiny == model.single(k).dot);
        });
        if (slot != unclaimed.end()) {
            const bool moved = moved_from_start(s.line, model.single(*slot));
            out.push_back({moved ? finding_kind::start : finding_kind::shape, *slot + 1, s.index + 1, {}});
            // Once claimed, the stroke can neither be claimed again nor be told as missing.
            unclaimed.erase(slot);
        } else {
            out.push_back({finding_kind::extra, 0, s.index + 1, {}});
        }
    }
    for (int k : unclaimed)
        out.push_back({finding_kind::missing, k + 1, 0, {}});
    std::stable_sort(out.begin(), out.end(), [](const finding& a, const finding& b) {
        const int ka = a.stroke == 0 ? 1 << 20 : a.stroke;
        const int kb = b.stroke == 0 ? 1 << 20 : b.stroke;
        return ka < kb;
    });
    return out;
}

}
