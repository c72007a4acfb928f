#include "glyphs/tamil_letters.h"

namespace bram {

namespace {
// The consonants without their pulli, in the consonant family's order, and
// the vowel signs in the vowel family's order (அ adds none).
const char* const consonant_bases[] = {
    "க", "ங", "ச", "ஞ", "ட", "ண", "த", "ந", "ப", "ம", "ய", "ர", "ல", "வ", "ழ", "ள", "ற", "ன"};
const char* const vowel_signs[] = {"", "ா", "ி", "ீ", "ு", "ூ", "ெ", "ே", "ை", "ொ", "ோ", "ௌ"};
static_assert(std::size(consonant_bases) * std::size(vowel_signs) == combined_letter_count);
}

std::string combined_letter(int num)
{
    if (num < 1 || num > combined_letter_count)
        return "";
    const auto k = static_cast<std::size_t>(num - 1);
    return std::string(consonant_bases[k / std::size(vowel_signs)]) + vowel_signs[k % std::size(vowel_signs)];
}

std::string combined_letter_name(int num) { return "uyir_mei_general/" + std::to_string(num); }

}
