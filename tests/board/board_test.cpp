// The drawing board screen: strokes, chalk colours and the eraser.
#include "board/multiple_lines.h"
#include "tests/support/test_world.h"

namespace bram::testing {
namespace {

// Drives the BlackBoard screen with simulated touches in a test_world, then reads back the line
// entities, their points and their materials. Each test gets a new fixture, so no stroke or chalk
// choice carries over from another. A finished stroke shows up as a child of Black_Board/Lines, in
// drawing order, and the chalk tests go on to check which material a new line takes and where the
// ring sits.
class board : public ::testing::Test {
protected:
    board()
    {
        // The content screens go in first so that the load can find BlackBoard by name.
        t.add_content_screens();
        t.load("BlackBoard");
    }
    const std::vector<entity*>& lines() { return t.e("Black_Board/Lines").children(); }
    // Throws when there are k lines or fewer, and dereferences the renderer directly, so each
    // child here has to carry a line_renderer.
    line_renderer& line(std::size_t k) { return *lines().at(k)->get<line_renderer>(); }
    multiple_lines& drawer() { return *t.e("Line_Drawer").get<multiple_lines>(); }
    // Press, move and release take a frame each, and a line gains a point per frame, so one call
    // leaves a line of 3 points.
    void stroke(float x0, float y0, float x1, float y1)
    {
        t.down(x0, y0);
        t.move(x1, y1);
        t.up();
    }
    test_world t;
};

TEST_F(board, holding_still_for_a_second_gives_one_line_of_sixty_equal_points)
{
    t.down(1, 1);
    // The press and the release add one frame each to these: 1 + 58 + 1 = 60.
    t.frames(58);
    t.up();
    ASSERT_EQ(lines().size(), 1u);
    const auto& r = line(0);
    ASSERT_EQ(r.positions.size(), 60u) << "one point a frame, press and release frames included";
    for (const auto& p : r.positions) {
        EXPECT_NEAR(p.x, 1, 1e-4);
        EXPECT_NEAR(p.y, 1, 1e-4);
        EXPECT_NEAR(p.z, 0, 1e-4);
    }
    EXPECT_FLOAT_EQ(r.start_width, 0.3f);
    EXPECT_FLOAT_EQ(r.end_width, 0.3f);
    EXPECT_TRUE(r.world_space);
    EXPECT_FLOAT_EQ(r.start_color.a, 1);
    // The release clears the drawer's stroke state, while the finished line keeps its 60 points.
    EXPECT_FALSE(drawer().click_started);
    EXPECT_EQ(drawer().number_of_points, 0);
}

TEST_F(board, a_press_beside_the_board_draws_nothing_even_when_it_slides_on)
{
    t.down(-7.5f, 0); // beside the board, left of it
    // This lands on the board, so only the place of the press can be what keeps the line from
    // starting.
    t.move(0, 0);
    t.frames(5);
    t.up();
    EXPECT_TRUE(lines().empty());
}

TEST_F(board, a_stroke_that_leaves_the_board_follows_the_finger)
{
    t.down(0, 0);
    // As far to the right as the previous test's press was to the left, so off the board; the
    // stroke goes on because it began on it.
    t.move(7.5f, 0);
    t.up();
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_NEAR(line(0).positions.back().x, 7.5f, 1e-3);
}

TEST_F(board, two_strokes_make_two_lines_under_the_board)
{
    stroke(-2, 0, -1, 1);
    stroke(2, 0, 1, 1);
    ASSERT_EQ(lines().size(), 2u);
    EXPECT_NEAR(line(0).positions.front().x, -2, 1e-3);
    EXPECT_NEAR(line(1).positions.front().x, 2, 1e-3);
}

TEST_F(board, a_chalk_colour_applies_to_the_strokes_begun_after_it)
{
    stroke(0, 0, 1, 1);
    t.press("Buttons/Chalk_2");
    stroke(0, 0, 1, 1);
    EXPECT_EQ(line(0).material, line_material::chalk_white) << "a line keeps the chalk it was drawn with";
    EXPECT_EQ(line(1).material, line_material::chalk_yellow);
    auto& chalks = *t.e("Line_Drawer").get<my_board>();
    // Called directly, with the numbers just outside each end of the range; both are logged, and
    // yellow stays chosen.
    chalks.color_select(0);
    chalks.color_select(5);
    stroke(0, 0, 1, 1);
    EXPECT_EQ(line(2).material, line_material::chalk_yellow) << "colours outside 1 to 4 change nothing";
    EXPECT_TRUE(t.log.contains("no chalk 0"));
    EXPECT_TRUE(t.log.contains("no chalk 5"));
    t.press("Buttons/Chalk_4");
    stroke(0, 0, 1, 1);
    EXPECT_EQ(line(3).material, line_material::chalk_blue);
}

TEST_F(board, the_eraser_wipes_every_line_and_the_next_stroke_starts_afresh)
{
    t.down_at("Eraser");
    t.up();
    EXPECT_TRUE(lines().empty()) << "erasing an empty board does nothing";
    stroke(0, 0, 1, 1);
    stroke(1, 1, 2, 2);
    ASSERT_EQ(lines().size(), 2u);
    t.down_at("Eraser"); // acts on the press itself
    // Checked before the release, which shows that the wipe does not wait for it.
    EXPECT_TRUE(lines().empty());
    t.up();
    stroke(-1, -1, -2, -2);
    ASSERT_EQ(lines().size(), 1u);
    // Press, move and release give 3 points; a higher count would mean points left over from the
    // wiped strokes.
    EXPECT_EQ(line(0).positions.size(), 3u);
}

TEST_F(board, without_a_board_collider_nothing_is_drawn)
{
    // The press has to hit this collider for a line to begin.
    t.e("Black_Board").get<touch_collider>()->enabled = false;
    stroke(0, 0, 1, 1);
    EXPECT_TRUE(lines().empty());
}

TEST_F(board, the_ring_marks_the_chosen_chalk_on_any_screen_shape)
{
    auto mark = [&] { return t.pos("Chalk_Mark"); };
    t.frame();
    EXPECT_FLOAT_EQ(mark().x, t.pos("Buttons/Chalk_1").x) << "white is chosen at the start";
    EXPECT_FLOAT_EQ(mark().y, t.pos("Buttons/Chalk_1").y);
    // The order matters: 9 follows 4, so the choice it must leave alone is the 4 that the next
    // line works out.
    for (int k : {3, 2, 4, 9, 1}) {
        SCOPED_TRACE(k);
        int chosen = k > 4 ? 4 : k; // a colour that does not exist leaves the last choice
        t.press("Buttons/Chalk_" + std::to_string(chosen));
        // Goes through the operation by its name, as 9 is outside the chalk range.
        if (k > 4)
            t.w->call_operation(*t.e("Line_Drawer").get<my_board>(), "color_select", k);
        t.frame();
        std::string chalk = "Buttons/Chalk_" + std::to_string(chosen);
        EXPECT_FLOAT_EQ(mark().x, t.pos(chalk).x);
        EXPECT_FLOAT_EQ(mark().y, t.pos(chalk).y);
    }
    // The chalk buttons keep to the right edge; the mark follows them.
    t.w->set_viewport(2520, 1080);
    t.frame();
    // The button itself must have gone out past 10; the equality below would also hold if neither
    // had moved.
    EXPECT_GT(t.pos("Buttons/Chalk_1").x, 10);
    EXPECT_FLOAT_EQ(mark().x, t.pos("Buttons/Chalk_1").x);
}

TEST_F(board, the_ring_follows_a_chooser_bound_anew_and_outlives_one_that_is_gone)
{
    t.frame();
    // A second chooser whose template draws in pink, the third chalk.
    entity& other = t.w->create_entity("Other_Drawer");
    entity& pink = t.w->create_entity("Pink_Template", &other);
    // No colour_select is called on this chooser, so the ring can learn its colour only from this
    // template's material.
    t.w->add_component<line_renderer>(pink, "line_renderer").material = line_material::chalk_pink;
    auto& chooser = t.w->add_component<my_board>(other, "my_board");
    chooser.line_render = pink.handle();
    chooser.all = t.e("Line_Drawer").get<my_board>()->all;
    auto& mark = *t.e("Chalk_Mark").get<chalk_mark>();
    // The mark holds a handle, which lets it notice later that the chooser has been destroyed.
    mark.board = other.handle();
    t.frame();
    EXPECT_FLOAT_EQ(t.pos("Chalk_Mark").y, t.pos("Buttons/Chalk_3").y) << "the new chooser's colour";

    t.w->entities().mark_for_destroy(other);
    t.frames(2);
    EXPECT_TRUE(t.log.contains("board names a destroyed entity"));
    EXPECT_FLOAT_EQ(t.pos("Chalk_Mark").y, t.pos("Buttons/Chalk_3").y) << "the ring stays where it was";

    // The same mark recovers from the dead handle once it is given a live one.
    mark.board = t.e("Line_Drawer").handle();
    t.press("Buttons/Chalk_2");
    t.frame();
    EXPECT_FLOAT_EQ(t.pos("Chalk_Mark").y, t.pos("Buttons/Chalk_2").y) << "back on the screen's own chooser";
}

}
}
