// The picture of progress: completions grouped by local day, cells coloured
// by how often each glyph was finished, bars only for days with completions,
// the neatness trend of each family.
#include "app/progress_grid.h"
#include "look/pictures.h"
#include "look/progress_picture.h"
#include "look/progress_trend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <string>

namespace bram::look {
namespace {

namespace fs = std::filesystem;

// Every text as one solid box, an em tall and half an em a letter wide.
class box_text : public text_source {
public:
    alpha_mask render(const std::string& text, int em) override
    {
        alpha_mask m;
        m.width = std::max<int>(1, static_cast<int>(code_points(text)) * em / 2);
        m.height = em;
        m.alpha.assign(static_cast<std::size_t>(m.width) * m.height, 255);
        return m;
    }
};

class utc : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        m_saved = tz ? std::optional<std::string>(tz) : std::nullopt;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override
    {
        if (m_saved)
            setenv("TZ", m_saved->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> m_saved;
};

// 2026-03-15 20:00 UTC.
constexpr std::int64_t now = 1773604800;
constexpr std::int64_t day = 86400;
constexpr std::int64_t midnight = 1773532800; // 2026-03-15 00:00 UTC

TEST_F(utc, completions_fall_on_the_local_day_they_were_made)
{
    struct when {
        std::int64_t time;
        int slot; // -1: outside the 30 days
    };
    const when cases[] = {
        {now, 29},
        {midnight, 29},
        {midnight - 1, 28},
        {midnight - 29 * day, 0},
        {midnight - 29 * day - 1, -1},
        {now + day, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        std::vector<int> expected(progress_days, 0);
        if (c.slot >= 0)
            expected[static_cast<std::size_t>(c.slot)] = 1;
        EXPECT_EQ(completions_per_day({{"Number_1", c.time, std::nullopt}}, now), expected);
    }
}

TEST(progress_trend, compares_the_first_and_the_latest_measured_completions_of_a_family)
{
    // Number_1 and Number_2 are numbers; English_1 is not; times are given out of order on purpose.
    const std::vector<progress_glyph> numbers = {{"Number_1", "1"}, {"Number_2", "2"}};
    struct row {
        const char* what;
        std::vector<completion> record;
        trend_direction direction;
        double first, latest;
        int measured;
    };
    const std::optional<double> none;
    std::vector<completion> long_run;
    for (int k = 0; k < 20; ++k)
        long_run.push_back({"Number_1", 1000 + k, 2.0 - 0.1 * k});
    const row rows[] = {
        {"nothing yet", {}, trend_direction::unknown, 0, 0, 0},
        {"only unmeasured and other families", {{"Number_1", 5, none}, {"English_1", 6, 0.2}}, trend_direction::unknown,
         0, 0, 0},
        {"one measured", {{"Number_1", 5, 0.7}}, trend_direction::unknown, 0.7, 0.7, 1},
        {"neater", {{"Number_2", 20, 0.4}, {"Number_1", 10, 1.2}}, trend_direction::neater, 1.2, 0.4, 2},
        {"within the steady band", {{"Number_1", 1, 0.5}, {"Number_1", 2, 0.55}}, trend_direction::steady, 0.5, 0.55, 2},
        {"less neat, halves of four", {{"Number_1", 1, 0.3}, {"Number_1", 2, 0.3}, {"Number_2", 3, 0.9}, {"Number_1", 4, 1.0}},
         trend_direction::less_neat, 0.3, 0.95, 4},
        {"first and latest five of twenty", long_run, trend_direction::neater, 1.8, 0.3, 20},
    };
    for (const auto& r : rows) {
        const family_trend t = trend_of(r.record, numbers);
        EXPECT_EQ(t.direction(), r.direction) << r.what;
        EXPECT_EQ(t.measured, r.measured) << r.what;
        EXPECT_NEAR(t.first, r.first, 1e-9) << r.what;
        EXPECT_NEAR(t.latest, r.latest, 1e-9) << r.what;
        EXPECT_EQ(t.recent.size(), std::min<std::size_t>(static_cast<std::size_t>(r.measured), trend_points)) << r.what;
    }
    const family_trend t = trend_of(long_run, numbers);
    EXPECT_NEAR(t.recent.front(), 2.0 - 0.1 * 8, 1e-9) << "the line shows the latest twelve, oldest first";
    EXPECT_NEAR(t.recent.back(), 2.0 - 0.1 * 19, 1e-9);
    EXPECT_EQ(trend_words(trend_direction::neater), "neater");
    EXPECT_EQ(trend_words(trend_direction::unknown), "-");
}

bool near(const canvas& c, int x, int y, paint p)
{
    const paint q = c.at(x, y);
    return std::fabs(q.r - p.r) < 0.02f && std::fabs(q.g - p.g) < 0.02f && std::fabs(q.b - p.b) < 0.02f;
}

int pixels_of(const canvas& c, paint p)
{
    int n = 0;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            n += near(c, x, y, p) ? 1 : 0;
    return n;
}

const paint bar_colour = rgb(76, 160, 90);
const paint finished_colours[3] = {rgb(255, 224, 140), rgb(255, 170, 60), rgb(226, 98, 24)};

// A grid of two rows, as the app would give it.
const progress_grid small_grid = {
    {.label = "A-Z", .glyphs = {{"English_1", "A"}, {"English_2", "B"}, {"English_3", "C"}}},
    {.label = "Shapes", .glyphs = {{"Shape_1", "1"}, {"Shape_2", "2"}, {"Shape_3", "3"}}},
};

TEST_F(utc, an_empty_record_is_labelled_with_no_colour_and_no_bars)
{
    box_text text;
    const canvas empty = paint_progress({}, now, small_grid, 600, 450, text);
    EXPECT_EQ(pixels_of(empty, bar_colour), 0);
    // The labels are there: the caption colour covers the title, row names,
    // glyphs, legend and chart words.
    EXPECT_GT(pixels_of(empty, palette::caption), 600 * 450 / 50);

    std::vector<completion> record;
    for (int k = 0; k < 10; ++k)
        record.push_back({"English_1", now - k * 60, std::nullopt});
    record.push_back({"Shape_3", now - 3 * day, std::nullopt});
    const canvas some = paint_progress(record, now, small_grid, 600, 450, text);
    EXPECT_GT(pixels_of(some, bar_colour), 0);
    // Each band of colour the record reaches adds that colour over the empty picture's legend.
    EXPECT_GT(pixels_of(some, finished_colours[0]), pixels_of(empty, finished_colours[0]));
    EXPECT_EQ(pixels_of(some, finished_colours[1]), pixels_of(empty, finished_colours[1]));
    EXPECT_GT(pixels_of(some, finished_colours[2]), pixels_of(empty, finished_colours[2]));
}

TEST_F(utc, each_cell_is_coloured_by_the_completions_of_its_own_screens)
{
    box_text text;
    // A consonant's cell of the combined letters counts its letters together.
    progress_grid grid = small_grid;
    grid.push_back({.label = "combined", .glyphs = {{"uyir_mei_general/1", "k", {"uyir_mei_general/2", "uyir_mei_general/3"}}}});
    std::vector<completion> record;
    record.push_back({"uyir_mei_general/2", now, std::nullopt});
    record.push_back({"uyir_mei_general/2", now, std::nullopt});
    record.push_back({"uyir_mei_general/3", now, std::nullopt});
    for (int k = 0; k < 10; ++k)
        record.push_back({"English_2", now - k * 60, std::nullopt});
    record.push_back({"Shape_1", now, std::nullopt});
    record.push_back({"Number_1", now, std::nullopt}); // not in the grid: no cell
    const int width = 600, height = 450;
    const canvas c = paint_progress(record, now, grid, width, height, text);
    // The cells' place, as the picture lays them out.
    const float margin = width * 0.04f;
    const float cell = std::min((width - 2 * margin - width * 0.1f - width * 0.17f) / 3.f, height * 0.055f);
    const float grid_top = margin * 0.5f + height * 0.05f * 1.8f;
    auto colour_of = [&](int row, int k) {
        const float x = margin + width * 0.1f + static_cast<float>(k) * cell + cell * 0.1f;
        const float y = grid_top + static_cast<float>(row) * cell * 1.15f + cell * 0.5f;
        return c.at(static_cast<int>(x), static_cast<int>(y));
    };
    const paint not_yet = rgb(232, 236, 243);
    struct expected_cell {
        int row, k;
        paint colour;
    };
    for (const auto& e : {expected_cell{0, 0, not_yet}, expected_cell{0, 1, finished_colours[2]},
             expected_cell{0, 2, not_yet}, expected_cell{1, 0, finished_colours[0]}, expected_cell{1, 2, not_yet},
             expected_cell{2, 0, finished_colours[1]}}) {
        const paint p = colour_of(e.row, e.k);
        EXPECT_TRUE(std::fabs(p.r - e.colour.r) < 0.02f && std::fabs(p.g - e.colour.g) < 0.02f
            && std::fabs(p.b - e.colour.b) < 0.02f)
            << "row " << e.row << " cell " << e.k;
    }
}

// The highest level a glyph was finished at marks its cell's top right
// corner: nothing for traces, one pip for Starts, two for Write, whatever
// order the completions came in.
TEST_F(utc, each_cell_marks_the_highest_level_its_glyph_was_finished_at)
{
    box_text text;
    const std::vector<completion> record = {
        {"English_1", now, std::nullopt, writing_level::trace},
        {"English_2", now, std::nullopt, writing_level::starts},
        {"English_3", now, std::nullopt, writing_level::write},
        {"English_3", now, std::nullopt, writing_level::trace},
    };
    const int width = 600, height = 450;
    const canvas c = paint_progress(record, now, small_grid, width, height, text);
    const float margin = width * 0.04f;
    const float cell = std::min((width - 2 * margin - width * 0.1f - width * 0.17f) / 3.f, height * 0.055f);
    const float grid_top = margin * 0.5f + height * 0.05f * 1.8f;
    const paint mark = rgb(57, 73, 171);
    // The centres of the first and the second pip of cell k in the first row.
    auto pip = [&](int k, int p) {
        const float r = cell * 0.1f;
        const float right = margin + width * 0.1f + static_cast<float>(k) * cell + cell * 0.95f;
        const paint at = c.at(static_cast<int>(right - r * 1.6f - static_cast<float>(p) * r * 2.4f),
            static_cast<int>(grid_top + r * 1.6f));
        return std::fabs(at.r - mark.r) < 0.05f && std::fabs(at.g - mark.g) < 0.05f && std::fabs(at.b - mark.b) < 0.05f;
    };
    EXPECT_FALSE(pip(0, 0));
    EXPECT_TRUE(pip(1, 0));
    EXPECT_FALSE(pip(1, 1));
    EXPECT_TRUE(pip(2, 0));
    EXPECT_TRUE(pip(2, 1));
}

// Times no calendar of the picture can show (a damaged or hand-edited record,
// a clock far off): each counts as a day outside the chart, a completion
// stamped with the clock's own time falls on its last day, and the picture
// paints as for any completion outside the 30 days.
TEST_F(utc, dates_the_picture_cannot_show_count_as_days_outside_the_chart)
{
    const std::int64_t cases[] = {
        std::numeric_limits<std::int64_t>::max(),
        std::numeric_limits<std::int64_t>::min(),
        1'000'000'000'000'000'000,
        -1'000'000'000'000'000'000,
        67'768'036'191'676'799,  // the last second of the year 2147485547, tm_year at INT_MAX
        -67'768'040'609'740'800, // the first second of the year -2147481748, tm_year at INT_MIN
        253'402'300'800,         // 10000-01-01
    };
    box_text text;
    const std::vector<int> none(progress_days, 0);
    std::vector<int> only_today(progress_days, 0);
    only_today.back() = 1;
    const canvas outside = paint_progress({{"English_1", now + 400 * day, std::nullopt}}, now, small_grid, 300, 225, text);
    for (const std::int64_t t : cases) {
        SCOPED_TRACE(t);
        const std::vector<completion> record = {{"English_1", t, std::nullopt}};
        EXPECT_EQ(completions_per_day(record, now), none);
        EXPECT_EQ(completions_per_day(record, t), only_today);
        EXPECT_EQ(completions_per_day({{"English_1", now, std::nullopt}}, t), none);
        EXPECT_EQ(paint_progress(record, now, small_grid, 300, 225, text).pixels(), outside.pixels());
        EXPECT_GT(pixels_of(paint_progress(record, t, small_grid, 300, 225, text), bar_colour), 0);
    }
}

TEST(progress_grid, every_glyph_of_every_family_has_a_cell_showing_its_text_or_number)
{
    const progress_grid grid = progress_grid_of_families();
    std::vector<std::string> labels;
    std::size_t cells = 0;
    for (const auto& row : grid) {
        labels.push_back(row.label);
        cells += row.glyphs.size();
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"A-Z", "a-z", "1-10", "Shapes", "உயிர்", "மெய்", "உயிர்மெய்"}));
    EXPECT_EQ(cells, 103u + 18u);
    struct cell {
        std::size_t row, k;
        const char* screen;
        const char* caption;
    };
    const cell cases[] = {
        {0, 0, "English_1", "A"}, {1, 25, "English_Small_26", "z"}, {2, 9, "Number_10", "10"},
        {3, 2, "Shape_3", "3"}, {4, 11, "Tamil_12", "ஔ"}, {4, 12, "Tamil_ayutha_yeluthu", "ஃ"},
        {5, 17, "mei_18", "ன்"}, {6, 0, "uyir_mei_general/1", "க"}, {6, 17, "uyir_mei_general/205", "ன"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        ASSERT_LT(c.row, grid.size());
        ASSERT_LT(c.k, grid[c.row].glyphs.size());
        EXPECT_EQ(grid[c.row].glyphs[c.k].screen, c.screen);
        EXPECT_EQ(grid[c.row].glyphs[c.k].caption, c.caption);
    }
}

}
}
