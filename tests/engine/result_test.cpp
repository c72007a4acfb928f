// The error-or-value type: a value reads back, a failure keeps its message
// and gains the place it is passed through, nothing in between.
#include "engine/result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace bram {
namespace {

// Two small functions, one returning a value and one returning nothing, produce the successes and
// failures that the tests read back. A failure passes through within, which adds a place, while a
// success has an empty message.
result<int> parse_digit(char c)
{
    if (c < '0' || c > '9')
        return fail(std::string("'") + c + "' is no digit");
    return c - '0';
}

result<void> check_even(int n)
{
    if (n % 2)
        return fail(std::to_string(n) + " is odd");
    return {};
}

TEST(result, carries_a_value_or_a_message_naming_the_place)
{
    const result<int> seven = parse_digit('7');
    ASSERT_TRUE(seven.ok());
    EXPECT_EQ(*seven, 7);
    EXPECT_EQ(seven.message(), "");

    const result<int> x = parse_digit('x').within("script.txt:3");
    ASSERT_FALSE(x.ok());
    EXPECT_EQ(x.message(), "script.txt:3: 'x' is no digit");

    EXPECT_TRUE(check_even(4).ok());
    // Each within puts its place in front of the message so far, so the last one called ends up
    // outermost.
    const result<void> odd = check_even(3).within("screens/Intro.json").within("content");
    ASSERT_FALSE(odd);
    EXPECT_EQ(odd.message(), "content: screens/Intro.json: 3 is odd");
}

TEST(result, hands_over_a_value_that_only_moves)
{
    result<std::unique_ptr<int>> r = std::make_unique<int>(5);
    ASSERT_TRUE(r);
    // A unique_ptr can't be copied, so take has to move it out of the result.
    std::unique_ptr<int> p = r.take();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(*p, 5);
}

TEST(result, reading_the_value_of_a_failure_aborts)
{
    const result<int> bad = parse_digit('?');
    EXPECT_DEATH((void)bad.value(), "");
}

}
}
