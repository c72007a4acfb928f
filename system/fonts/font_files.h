#pragma once
// Where the app's fonts are: at the paths of Debian's font packages, and
// where a file is not there, asked of fontconfig by family.
#include <string>
#include <vector>

namespace bram::text {

enum class font_family {
    andika,          // Latin letters and digits, shaped for early readers
    noto_sans_tamil, // Tamil
    dejavu_sans,     // stands in when a font above is missing
    noto_sans,
    noto_serif_tamil,
    lohit_tamil,
};

// The file of that family's regular face: the Debian path when the file is
// there, else fontconfig's, else the Debian path. The file may not exist.
std::string font_file(font_family f);

// Where Debian's font package puts the family's regular face (a path
// below /usr/share/fonts, where the browser build packs its fonts).
std::string debian_font_file(font_family f);

// The family's name as fontconfig knows it.
const char* family_name(font_family f);

// Files to try in order for Latin and for Tamil text, up to the first that is there.
std::vector<std::string> latin_font_files();
std::vector<std::string> tamil_font_files();

}
