#pragma once
// The stars of the combined letters: on start, each letter button of the
// browser gets a row of stars for how often the letter was written and
// accepted on the black board, as the family menus star their glyphs.
#include "engine/component.h"

namespace bram {

class letter_stars : public component {
public:
    void start() override;
};

}
