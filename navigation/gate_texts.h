#pragma once
// What the parental gate says: its title, the hold instruction, the question
// and the note on a link that did not open, from the interface's catalogues
// (English for a language without one); the question names a number from 10
// to 99 in words ("forty-seven"; in Tamil "நாற்பத்தேழு").
#include <string>

namespace bram {

// The smallest and largest number the gate asks for: two digits on the pad.
inline constexpr int gate_number_min = 10;
inline constexpr int gate_number_max = 99;

// The number (clamped to 10..99) in words.
std::string gate_number_words(const std::string& language, int number);

std::string gate_title(const std::string& language);
std::string gate_hold_sentence(const std::string& language);
// The question naming the number (clamped to 10..99) in words.
std::string gate_number_sentence(const std::string& language, int number);
// The note shown after the gate when a store link could not be opened.
std::string link_failed_sentence(const std::string& language);

}
