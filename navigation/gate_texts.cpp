#include "navigation/gate_texts.h"

#include "engine/interface_texts.h"
#include "texts/catalogues.h"

#include <algorithm>

namespace bram {

namespace {

// A sentence of the gate in the language: the catalogue's translation of the
// English msgid, the msgid itself for English or a language without one.
std::string in(const std::string& language, const char* msgid)
{
    if (auto t = texts::translate(language, msgid))
        return *t;
    return msgid;
}

int clamped(int number) { return std::clamp(number, gate_number_min, gate_number_max); }

// English: ten to nineteen by name, then the tens joined to the units by a hyphen.
const char* const english_units[] = {"", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
const char* const english_teens[] = {
    "ten", "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
const char* const english_tens[] = {"", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};

std::string english_words(int n)
{
    if (n < 20)
        return english_teens[n - 10];
    std::string s = english_tens[n / 10];
    if (n % 10)
        s += std::string("-") + english_units[n % 10];
    return s;
}

// Tamil: ten to nineteen by name. From twenty on a ten is its word alone
// (இருபது) or its joining stem, ending in a dead consonant, before the units:
// a unit that begins with a vowel takes that consonant with the vowel's
// sign (இருபத் + ஏழு = இருபத்தேழு); one that begins with a consonant follows
// the stem's consonant with u, as a word of its own (இருபத்து மூன்று).
const char* const tamil_teens[] = {"பத்து", "பதினொன்று", "பன்னிரண்டு", "பதின்மூன்று", "பதினான்கு", "பதினைந்து",
    "பதினாறு", "பதினேழு", "பதினெட்டு", "பத்தொன்பது"};

struct tamil_ten {
    const char* word;      // the ten alone
    const char* stem;      // the joining stem, ending in the consonant with its pulli
    const char* consonant; // that consonant without the pulli
};
const tamil_ten tamil_tens[] = {{"", "", ""}, {"", "", ""}, {"இருபது", "இருபத்", "த"}, {"முப்பது", "முப்பத்", "த"},
    {"நாற்பது", "நாற்பத்", "த"}, {"ஐம்பது", "ஐம்பத்", "த"}, {"அறுபது", "அறுபத்", "த"}, {"எழுபது", "எழுபத்", "த"},
    {"எண்பது", "எண்பத்", "த"}, {"தொண்ணூறு", "தொண்ணூற்", "ற"}};

struct tamil_unit {
    const char* word;
    const char* joined; // after the stem's consonant: the vowel sign and the rest; null for a consonant start
};
const tamil_unit tamil_units[] = {{"", nullptr}, {"ஒன்று", "ொன்று"}, {"இரண்டு", "ிரண்டு"}, {"மூன்று", nullptr},
    {"நான்கு", nullptr}, {"ஐந்து", "ைந்து"}, {"ஆறு", "ாறு"}, {"ஏழு", "ேழு"}, {"எட்டு", "ெட்டு"}, {"ஒன்பது", "ொன்பது"}};

std::string tamil_words(int n)
{
    if (n < 20)
        return tamil_teens[n - 10];
    const tamil_ten& ten = tamil_tens[n / 10];
    const tamil_unit& unit = tamil_units[n % 10];
    if (n % 10 == 0)
        return ten.word;
    if (unit.joined)
        return std::string(ten.stem) + ten.consonant + unit.joined;
    return std::string(ten.stem) + ten.consonant + "ு " + unit.word;
}

}

std::string gate_number_words(const std::string& language, int number)
{
    return language == "ta" ? tamil_words(clamped(number)) : english_words(clamped(number));
}

std::string gate_title(const std::string& language) { return in(language, ui_text("For grown-ups")); }

std::string gate_hold_sentence(const std::string& language) { return in(language, ui_text("Hold the hand for two seconds")); }

std::string link_failed_sentence(const std::string& language) { return in(language, ui_text("The store could not be opened")); }

std::string gate_number_sentence(const std::string& language, int number)
{
    // The catalogue places the number's words where {number} stands.
    std::string s = in(language, ui_text("Tap the number {number}"));
    const std::string words = gate_number_words(language, number);
    if (auto at = s.find("{number}"); at != std::string::npos)
        s.replace(at, 8, words);
    else
        s += " " + words;
    return s;
}

}
