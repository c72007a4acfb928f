#pragma once
// The adult's way through the parental gate on a test world: hold the hand
// for two seconds, then tap on the pad the digits of the number the
// sentence names.
#include "navigation/parental_gate.h"
#include "tests/support/test_world.h"

#include <string>

namespace bram::testing {

inline const char* const gate_hand = "Parental_Gate/Panel/Hand";

inline parental_gate& gate_of(test_world& t) { return *t.e("Parental_Gate").get<parental_gate>(); }

inline std::string gate_key(int digit) { return "Parental_Gate/Panel/Pad/Key_" + std::to_string(digit); }

inline void hold_gate_hand(test_world& t, double seconds = 2.0)
{
    t.down_at(gate_hand);
    t.wait(seconds);
    t.up();
}

// Taps the two digits of the number on the pad.
inline void enter_gate_number(test_world& t, int number)
{
    t.press(gate_key(number / 10 % 10));
    t.press(gate_key(number % 10));
}

// Holds the hand and enters the number asked for; fails the test when no number was asked.
inline void pass_gate(test_world& t)
{
    hold_gate_hand(t);
    const int asked = gate_of(t).challenge();
    ASSERT_NE(asked, 0) << "the pad is not shown after the hold";
    enter_gate_number(t, asked);
}

}
