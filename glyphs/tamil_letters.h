#pragma once
// The combined Tamil letters (uyirmei): each of the 18 consonants joined
// with each of the 12 vowels, numbered 1 to 216 in consonant order.
#include <string>

namespace bram {

constexpr int combined_letter_count = 216;

// The text of combined letter num: consonant (num-1)/12+1 with vowel
// (num-1)%12+1; empty for a number out of range.
std::string combined_letter(int num);

// The name combined letter num goes by in the record of finished glyphs and
// among the board's letter forms: the letter screen's name, a slash and the
// number ("uyir_mei_general/27").
std::string combined_letter_name(int num);

}
