/*
 * Picks the measured completions of the wanted screens, orders them by time and condenses them to
 * two means and a short tail of accuracies, from which direction() judges the change.
 */
#include "engine/neatness_trend.h"

#include <algorithm>
#include <numeric>
#include <set>

namespace bram {

namespace {

double mean(std::vector<double>::const_iterator from, std::vector<double>::const_iterator to)
{
    return from == to ? 0 : std::accumulate(from, to, 0.0) / static_cast<double>(to - from);
}

}

trend_direction family_trend::direction() const
{
    if (measured < 2)
        return trend_direction::unknown;
    // With a first mean of 0.50, a latest of 0.35 is neater and 0.45 is still steady.
    if (latest < first - trend_steady)
        return trend_direction::neater;
    if (latest > first + trend_steady)
        return trend_direction::less_neat;
    return trend_direction::steady;
}

family_trend trend_of_screens(const std::vector<completion>& record, std::span<const std::string> screens)
{
    const std::set<std::string_view, std::less<>> wanted(screens.begin(), screens.end());
    // In the order they were made, whatever order the record was kept in.
    std::vector<const completion*> measured;
    for (const auto& c : record)
        if (c.accuracy && wanted.count(c.screen))
            measured.push_back(&c);
    // Stable, so completions with equal times keep the record's order.
    std::stable_sort(measured.begin(), measured.end(),
                     [](const completion* a, const completion* b) { return a->time < b->time; });
    std::vector<double> all;
    for (const completion* c : measured)
        all.push_back(*c->accuracy);
    family_trend t;
    t.measured = static_cast<int>(all.size());
    // At most half the count, so the groups cannot overlap: 7 values give 3 and 3 with the middle
    // one left out, 10 or more give 5 and 5.
    const auto n = static_cast<std::ptrdiff_t>(std::min<std::size_t>(trend_window, all.size() / 2));
    if (n > 0) {
        t.first = mean(all.begin(), all.begin() + n);
        t.latest = mean(all.end() - n, all.end());
    } else if (!all.empty()) {
        // A single completion stands at both ends; direction() still answers unknown.
        t.first = t.latest = all.front();
    }
    const auto shown = std::min<std::size_t>(trend_points, all.size());
    t.recent.assign(all.end() - static_cast<std::ptrdiff_t>(shown), all.end());
    return t;
}

}
