/*
 * Turns a record of completions into one painted canvas. paint_progress() works from top to
 * bottom: it tallies the record by screen, paints the grid with its neatness column, then the
 * legend, then the bar chart, each placed from the height of the part above. Cells, legend and
 * other callers share one table of band colours. The chart groups completions by local calendar
 * day, through helpers that first bring every time into a range the calendar can show. Nothing is
 * kept between calls.
 */
#include "look/progress_picture.h"

#include "engine/interface_texts.h"
#include "look/pictures.h"
#include "look/progress_trend.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <limits>
#include <map>

namespace bram::look {

namespace {

const paint background = rgb(250, 247, 240);
const paint ink = palette::caption;
const paint faint = rgb(150, 160, 180);
// Indexed by band, 0 to 3; the legend's texts follow the same order.
const paint band_colours[4] = {rgb(232, 236, 243), rgb(255, 224, 140), rgb(255, 170, 60), rgb(226, 98, 24)};
const paint bar = rgb(76, 160, 90);
const paint level_mark = rgb(57, 73, 171);

// The times the picture's calendar shows, 1900-01-01 to 9999-12-31 (UTC). A
// time outside them (a damaged or edited record, a clock far off) counts as
// the nearest of them: the C library cannot give every such date a year.
std::int64_t shown_time(std::int64_t t)
{
    constexpr std::int64_t earliest = -2'208'988'800;
    constexpr std::int64_t latest = 253'402'300'799;
    using limits = std::numeric_limits<std::time_t>;
    // The limits of time_t narrow the range further where it is small: with 32 bits the latest
    // time is 2,147,483,647. Callers can therefore cast the result to time_t without losing
    // anything.
    return std::clamp<std::int64_t>(t, std::max<std::int64_t>(earliest, limits::min()),
                                    std::min<std::int64_t>(latest, limits::max()));
}

// The local calendar date of a time as shown; false where the C library cannot tell it.
bool local_date(std::int64_t t, std::tm& local)
{
    const std::time_t time = static_cast<std::time_t>(shown_time(t));
    // localtime_r fills the caller's own struct, where localtime would share one buffer between
    // threads.
    return localtime_r(&time, &local) != nullptr;
}

// The day number of a local time, for grouping completions by the day they were made.
long local_day(std::int64_t t)
{
    std::tm local{};
    if (!local_date(t, local)) {
        // The UTC day, rounded down, where the local one is not known.
        const std::int64_t s = shown_time(t);
        // Division rounds towards zero, so times before 1970 need one day less unless they fall on
        // midnight: -1 gives 0 - 1 = -1, while -86400 gives -1 with no remainder and stays.
        return static_cast<long>(s / 86400 - (s % 86400 < 0 ? 1 : 0));
    }
    // Days since 1970-01-01 of the local calendar date (proleptic Gregorian).
    const int y = local.tm_year + 1900 - (local.tm_mon < 2 ? 1 : 0);
    // The year is counted from March, so January and February belong to the year before and a leap
    // day comes last, where it shifts no other month.
    const int m = (local.tm_mon + 10) % 12; // March is 0
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    // Days since 1 March: the fraction gives the days before the month, 0 for March, 31 for April,
    // 61 for May.
    const long doy = (153 * m + 2) / 5 + local.tm_mday - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days, and 719468 moves day 0 to 1970-01-01. That date has y 1969, m
    // 10, era 4, yoe 369, doy 306 and doe 135080, and 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

// "07 Mar": the day of the month and the month's short name in the interface's language.
std::string month_day(std::int64_t t, const std::function<std::string(const char*)>& tr)
{
    // The table holds the untranslated names; tr is applied on each call, so a change of language
    // needs no new table.
    static const char* const months[] = {ui_text("Jan"), ui_text("Feb"), ui_text("Mar"), ui_text("Apr"),
                                         ui_text("May"), ui_text("Jun"), ui_text("Jul"), ui_text("Aug"),
                                         ui_text("Sep"), ui_text("Oct"), ui_text("Nov"), ui_text("Dec")};
    std::tm local{};
    // A month outside 0 to 11 would index past the table; the label is left empty instead.
    if (!local_date(t, local) || local.tm_mon < 0 || local.tm_mon > 11)
        return "";
    char day[4];
    std::snprintf(day, sizeof day, "%02d", local.tm_mday);
    return std::string(day) + " " + tr(months[local.tm_mon]);
}

// Takes the top left corner and full size, while the distance function wants the centre and half
// sizes: x 10 and w 4 become centre 12 and half width 2.
void box(canvas& c, float x, float y, float w, float h, float corner, paint colour)
{
    c.fill([&](point p) { return sd_round_box(p, {x + w / 2, y + h / 2}, {w / 2, h / 2}, corner); }, colour);
}

void label(canvas& c, text_source& text, const std::string& s, float x, float y, float w, float h, paint colour)
{
    paint_text_fitted(c, text, s, {x + w / 2, y + h / 2}, w, h, colour, text_fit::line);
}

}

// The level's numeric value is the number of pips, so the order of the enum's values matters here.
// Pips run leftwards from the corner: in a cell of 50 pixels r is 5, and the centres lie 8 and 20
// to the left and 8 down.
void paint_level_mark(canvas& c, writing_level level, point top_right, float cell)
{
    const int pips = static_cast<int>(level);
    const float r = cell * 0.1f;
    for (int k = 0; k < pips; ++k) {
        const point at{top_right.x - r * 1.6f - static_cast<float>(k) * r * 2.4f, top_right.y + r * 1.6f};
        // A white disc slightly larger than the pip sets it off from the cell's colour. At a cell
        // of 50 it reaches 6.5 from its centre, and with centres 12 apart it stops 5.5 short of
        // the previous pip's centre, outside that pip's radius of 5.
        c.fill([&](point p) { return sd_circle(p, at, r + cell * 0.03f); }, rgb(255, 255, 255));
        c.fill([&](point p) { return sd_circle(p, at, r); }, level_mark);
    }
}

int progress_band(int completions)
{
    // paint_progress() uses the result as an index without clamping, so it has to stay within 0 to
    // 3.
    return stars_for_completions(completions);
}

paint progress_band_colour(int band)
{
    return band_colours[std::clamp(band, 0, 3)];
}

std::vector<int> completions_per_day(const std::vector<completion>& record, std::int64_t now)
{
    std::vector<int> days(progress_days, 0);
    const long today = local_day(now);
    for (const auto& c : record) {
        // Whole calendar days are subtracted, not seconds, so a day of 23 or 25 hours at a clock
        // change still counts as one. Today has back 0 and goes to index 29, 29 days ago goes to
        // index 0, and future days come out negative and are dropped.
        const long back = today - local_day(c.time);
        if (back >= 0 && back < progress_days)
            ++days[static_cast<std::size_t>(progress_days - 1 - back)];
    }
    return days;
}

canvas paint_progress(const std::vector<completion>& record, std::int64_t clock, const progress_grid& grid, int width,
                      int height, text_source& text, const interface_texts* texts)
{
    const std::function<std::string(const char*)> tr = [texts](const char* msgid) {
        // Without a table of texts the message ids themselves are shown.
        return texts ? texts->text(msgid) : std::string(msgid);
    };
    // The chart's days are counted back from a time the calendar shows.
    const std::int64_t now = shown_time(clock);
    // A width or height of 0 or less still gives a canvas of one pixel.
    canvas c(std::max(1, width), std::max(1, height));
    const float w = static_cast<float>(c.width());
    const float h = static_cast<float>(c.height());
    // A distance far below zero everywhere means every pixel is inside the shape, so the whole
    // canvas is filled.
    c.fill([](point) { return -1e6f; }, background);
    const float margin = w * 0.04f;
    const float line = h * 0.05f;

    label(c, text, tr(ui_text("What has been practised")), margin, margin * 0.5f, w - 2 * margin, line * 1.2f, ink);

    // Both maps cover the whole record, not only the chart's 30 days.
    std::map<std::string, int, std::less<>> counts;
    std::map<std::string, writing_level, std::less<>> highest;
    for (const auto& r : record) {
        ++counts[r.screen];
        // try_emplace leaves an existing entry alone, so a later completion at a lower level does
        // not take away the highest one.
        auto [at, fresh] = highest.try_emplace(r.screen, r.level);
        if (!fresh && r.level > at->second)
            at->second = r.level;
    }

    // The grid: one row a family, one cell a glyph, as wide as the longest row.
    std::size_t columns = 1;
    // Starting from 1 keeps the division for the cell's size valid when the grid or all its rows
    // are empty.
    for (const auto& row : grid)
        columns = std::max(columns, row.glyphs.size());
    const float grid_top = margin * 0.5f + line * 1.8f;
    const float head = w * 0.1f;
    // The neatness of each family's traces stands in a column right of its row.
    const float trend_w = w * 0.17f;
    // The tighter of width and height decides. At 1000x800 with 13 columns the width allows (1000
    // - 80 - 100 - 170) / 13 = 50, the height 44, so cells are 44 pixels. The longest row then
    // ends left of the neatness column.
    const float cell = std::min((w - 2 * margin - head - trend_w) / static_cast<float>(columns), h * 0.055f);
    const float trend_x = w - margin - trend_w * 0.95f;
    label(c, text, tr(ui_text("Neatness")), trend_x, grid_top - line * 0.75f, trend_w * 0.95f, line * 0.6f, faint);
    for (std::size_t f = 0; f < grid.size(); ++f) {
        const float y = grid_top + static_cast<float>(f) * cell * 1.15f;
        label(c, text, tr(grid[f].label.c_str()), margin, y + cell * 0.15f, head - cell * 0.3f, cell * 0.7f, ink);
        const auto& glyphs = grid[f].glyphs;
        paint_trend(c, text, trend_of(record, glyphs), {trend_x, y}, {trend_w * 0.95f, cell}, texts);
        for (std::size_t k = 0; k < glyphs.size(); ++k) {
            const float x = margin + head + static_cast<float>(k) * cell;
            int finished = 0;
            auto count_of = [&](const std::string& screen) {
                auto it = counts.find(screen);
                finished += it == counts.end() ? 0 : it->second;
            };
            count_of(glyphs[k].screen);
            // Adds the completions of the other names, so 2 of its own and 1 of another colour the
            // cell as 3. The level mark below looks at the cell's own screen only.
            for (const auto& more : glyphs[k].also)
                count_of(more);
            const int band = progress_band(finished);
            box(c, x + cell * 0.05f, y, cell * 0.9f, cell, cell * 0.18f, band_colours[band]);
            label(c, text, glyphs[k].caption, x + cell * 0.15f, y + cell * 0.12f, cell * 0.7f, cell * 0.76f,
                  band == 3 ? rgb(255, 255, 255) : ink);
            // Painted after the box and caption so that it lies on top. Inside this if, h is the
            // map entry and hides the canvas height.
            if (auto h = highest.find(glyphs[k].screen); h != highest.end())
                paint_level_mark(c, h->second, {x + cell * 0.95f, y}, cell);
        }
    }

    // The legend under the grid.
    const float legend_y = grid_top + static_cast<float>(grid.size()) * cell * 1.15f + cell * 0.3f;
    const char* const legend[] = {ui_text("not yet"), ui_text("once"), ui_text("3 times"), ui_text("10 times")};
    for (int b = 0; b < 4; ++b) {
        // Entries stand five cells apart; swatch and text end at 4.6 cells, so neighbours do not
        // touch.
        const float x = margin + head + static_cast<float>(b) * cell * 5;
        box(c, x, legend_y, cell * 0.8f, cell * 0.8f, cell * 0.15f, band_colours[b]);
        label(c, text, tr(legend[b]), x + cell, legend_y, cell * 3.6f, cell * 0.8f, ink);
    }

    // The bar chart of the last 30 days.
    const std::vector<int> days = completions_per_day(record, now);
    // At least 1, as the bars' heights are divided by it and a month without completions has 0 as
    // its maximum.
    const int most = std::max(1, *std::max_element(days.begin(), days.end()));
    const float chart_title_y = legend_y + cell * 1.6f;
    label(c, text, tr(ui_text("Glyphs finished each day, the last 30 days")), margin, chart_title_y, w - 2 * margin, line, ink);
    const float axis_x = margin + head;
    const float chart_top = chart_title_y + line * 1.4f;
    const float chart_bottom = h - margin - line;
    const float chart_w = w - margin - axis_x;
    const float slot = chart_w / progress_days;
    box(c, axis_x, chart_bottom, chart_w, std::max(2.f, h * 0.003f), 0, faint);
    label(c, text, std::to_string(most), margin, chart_top - line * 0.4f, head - cell * 0.3f, line * 0.8f, faint);
    label(c, text, "0", margin, chart_bottom - line * 0.4f, head - cell * 0.3f, line * 0.8f, faint);
    for (int d = 0; d < progress_days; ++d) {
        const int n = days[static_cast<std::size_t>(d)];
        if (n == 0)
            continue;
        // The busiest day fills the chart's height: with 8 as the most, a day of 2 gets a quarter
        // of it.
        const float bar_h = (chart_bottom - chart_top) * static_cast<float>(n) / static_cast<float>(most);
        // The corner is held to half the bar's height, so that a very low bar does not get a
        // radius larger than it can hold.
        box(c, axis_x + static_cast<float>(d) * slot + slot * 0.15f, chart_bottom - bar_h, slot * 0.7f, bar_h,
            std::min(slot * 0.2f, bar_h / 2), bar);
    }
    const std::int64_t day_seconds = 24 * 60 * 60;
    // Dates stand under the first, sixteenth and last bars only. Each label is three slots wide
    // and starts one slot left of its bar's slot, which centres it.
    for (int d : {0, progress_days / 2, progress_days - 1}) {
        const std::int64_t t = now - static_cast<std::int64_t>(progress_days - 1 - d) * day_seconds;
        label(c, text, month_day(t, tr), axis_x + static_cast<float>(d) * slot - slot * 1.5f + slot / 2,
              chart_bottom + line * 0.2f, slot * 3, line * 0.7f, faint);
    }
    // Depends on the whole record: when all completions are older than the chart, it stays empty
    // without this text.
    if (record.empty())
        label(c, text, tr(ui_text("Nothing finished yet")), axis_x, (chart_top + chart_bottom) / 2 - line / 2, chart_w, line,
              faint);
    return c;
}

}
