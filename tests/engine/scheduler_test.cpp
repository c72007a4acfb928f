// The scheduler on its own: which calls fire when, in what order, and that an
// owner on its way out runs nothing, even when it went out during the firing.
#include "engine/component.h"
#include "engine/scheduler.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace bram {
namespace {

// Drives the scheduler with hand-set times and two bare components, a and b, in place of a world.
// A call is queued with its owner, the owner's id, an operation name and a due time. Firing asks a
// check whether the owner is live and hands the call to a runner, which here only notes it.
// End-of-frame routines have their own step with the same check. The ids are 1 for a and 2 for b,
// and an id in the gone set counts as leaving.
class target : public component {};

struct fixture {
    scheduler s;
    target a, b;
    std::set<entity_id> gone;
    std::vector<std::string> ran;

    // The check reads gone when it is called, so an id added during a firing counts at once.
    scheduler::live_check live() { return [this](entity_id id) { return !gone.count(id); }; }
    scheduler::call_runner record()
    {
        // The runner is given the component and not its id, so the owner is told by address.
        return [this](component& c, const std::string& op) { ran.push_back((&c == &a ? "a." : "b.") + op); };
    }
    void fire(double now) { s.fire_due(now, live(), record()); }
};

TEST(scheduler, calls_fire_by_due_time_then_in_the_order_asked)
{
    fixture f;
    f.s.call_at(f.a, 1, "late", 0.5);
    f.s.call_at(f.b, 2, "tie_first", 0.2);
    f.s.call_at(f.a, 1, "early", 0.1);
    f.s.call_at(f.a, 1, "tie_second", 0.2);
    f.s.call_at(f.b, 2, "future", 0.9);
    f.fire(0.5);
    EXPECT_EQ(f.ran, (std::vector<std::string>{"a.early", "b.tie_first", "a.tie_second", "a.late"}));
    EXPECT_EQ(f.s.pending_calls(), 1u);
    f.fire(0.5);
    EXPECT_EQ(f.ran.size(), 4u) << "a fired call does not fire again";
}

TEST(scheduler, a_call_due_at_a_time_reached_by_summed_steps_fires_then)
{
    // Six frames of 1/60 s sum to a little under 0.1.
    double now = 0;
    for (int i = 0; i < 6; ++i)
        now += 1.0 / 60;
    ASSERT_LT(now, 0.1);
    struct row {
        double due;
        bool fires;
    };
    // The tolerance has to cover the rounding of the summed steps, yet stay below about a
    // microsecond.
    for (const row& r : {row{0.1, true}, row{now, true}, row{0.1 + 1e-6, false}}) {
        fixture f;
        f.s.call_at(f.a, 1, "op", r.due);
        f.fire(now);
        EXPECT_EQ(f.ran.size(), r.fires ? 1u : 0u) << "due " << r.due;
    }
}

TEST(scheduler, an_owner_on_its_way_out_runs_nothing_and_its_calls_are_dropped)
{
    fixture f;
    f.gone.insert(2);
    f.s.call_at(f.b, 2, "op", 0);
    f.s.call_at(f.a, 1, "op", 0);
    f.fire(0);
    EXPECT_EQ(f.ran, std::vector<std::string>{"a.op"});
    // Owner 2 counts as live again, so an empty second round shows that its call was dropped and
    // not just held back.
    f.gone.clear();
    f.fire(1);
    EXPECT_EQ(f.ran, std::vector<std::string>{"a.op"}) << "a skipped call is not kept for later";
    EXPECT_EQ(f.s.pending_calls(), 0u);
}

TEST(scheduler, an_owner_sent_away_by_an_earlier_call_in_the_same_firing_runs_nothing)
{
    fixture f;
    f.s.call_at(f.a, 1, "destroy_b", 0.1);
    f.s.call_at(f.b, 2, "op", 0.2);
    // Both calls are due in this one firing, so liveness must be asked before each call and not
    // once at the start.
    f.s.fire_due(1, f.live(), [&f](component& c, const std::string& op) {
        f.ran.push_back(op);
        if (&c == &f.a)
            f.gone.insert(2);
    });
    EXPECT_EQ(f.ran, std::vector<std::string>{"destroy_b"});
}

TEST(scheduler, work_asked_for_while_firing_waits_for_the_next_round)
{
    fixture f;
    f.s.call_at(f.a, 1, "first", 0);
    // The new call is due at once. Run in the same round, it would queue another each time and
    // never end.
    f.s.fire_due(0, f.live(), [&f](component&, const std::string& op) {
        f.ran.push_back(op);
        f.s.call_at(f.b, 2, "again", 0);
    });
    EXPECT_EQ(f.ran, std::vector<std::string>{"first"});
    EXPECT_EQ(f.s.pending_calls(), 1u);

    std::vector<int> order;
    f.s.at_end_of_frame(f.a, 1, [&] { order.push_back(1); });
    f.s.at_end_of_frame(f.b, 2, [&] { order.push_back(2); });
    auto run = [&](component& c, const std::function<void()>& fn) {
        fn();
        f.s.at_end_of_frame(c, 1, [&] { order.push_back(3); });
    };
    f.s.run_routines(f.live(), run);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // The two that ran added one each, and those wait for the next run.
    EXPECT_EQ(f.s.pending_routines(), 2u);
}

TEST(scheduler, routines_of_an_owner_on_its_way_out_are_skipped)
{
    fixture f;
    std::vector<int> order;
    f.s.at_end_of_frame(f.a, 1, [&] { order.push_back(1); });
    f.s.at_end_of_frame(f.b, 2, [&] { order.push_back(2); });
    // Marked after the routine was queued, so the check has to happen when routines run.
    f.gone.insert(1);
    f.s.run_routines(f.live(), [](component&, const std::function<void()>& fn) { fn(); });
    EXPECT_EQ(order, std::vector<int>{2});
}

TEST(scheduler, forgetting_an_owner_drops_its_calls_and_routines_only)
{
    fixture f;
    f.s.call_at(f.a, 1, "op", 0);
    f.s.call_at(f.b, 2, "op", 0);
    bool a_routine = false, b_routine = false;
    f.s.at_end_of_frame(f.a, 1, [&] { a_routine = true; });
    f.s.at_end_of_frame(f.b, 2, [&] { b_routine = true; });
    f.s.forget(1);
    f.fire(0);
    f.s.run_routines(f.live(), [](component&, const std::function<void()>& fn) { fn(); });
    EXPECT_EQ(f.ran, std::vector<std::string>{"b.op"});
    EXPECT_FALSE(a_routine);
    EXPECT_TRUE(b_routine);
}

}
}
