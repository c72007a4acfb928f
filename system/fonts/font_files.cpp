#include "system/fonts/font_files.h"

#ifndef BRAM_NO_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <array>
#include <cstring>
#include <initializer_list>
#include <filesystem>
#include <mutex>
#include <optional>
#include <strings.h>

namespace bram::text {

namespace {

struct family_row {
    font_family f;
    const char* name;
    // Where Debian's font packages put the regular face: the one place that
    // names these paths.
    const char* debian_path;
};

constexpr std::array<family_row, 6> families = {{
    {font_family::andika, "Andika", "/usr/share/fonts/truetype/andika/Andika-Regular.ttf"},
    {font_family::noto_sans_tamil, "Noto Sans Tamil", "/usr/share/fonts/truetype/noto/NotoSansTamil-Regular.ttf"},
    {font_family::dejavu_sans, "DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    {font_family::noto_sans, "Noto Sans", "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"},
    {font_family::noto_serif_tamil, "Noto Serif Tamil", "/usr/share/fonts/truetype/noto/NotoSerifTamil-Regular.ttf"},
    {font_family::lohit_tamil, "Lohit Tamil", "/usr/share/fonts/truetype/lohit-tamil/Lohit-Tamil.ttf"},
}};

const family_row& row(font_family f)
{
    for (const auto& r : families)
        if (r.f == f)
            return r;
    return families[0];
}

// Fontconfig's file for the family's regular face; nothing when its best
// match is another family (fontconfig always offers some font). Without
// fontconfig (the browser build) the fonts sit at the Debian paths.
std::optional<std::string> ask_fontconfig([[maybe_unused]] const char* family)
{
#ifdef BRAM_NO_FONTCONFIG
    return std::nullopt;
#else
    FcPattern* want = FcPatternCreate();
    if (!want)
        return std::nullopt;
    FcPatternAddString(want, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddString(want, FC_STYLE, reinterpret_cast<const FcChar8*>("Regular"));
    FcPatternAddBool(want, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, want, FcMatchPattern);
    FcDefaultSubstitute(want);
    FcResult result = FcResultNoMatch;
    FcPattern* got = FcFontMatch(nullptr, want, &result);
    FcPatternDestroy(want);
    if (!got)
        return std::nullopt;
    std::optional<std::string> file;
    FcChar8* got_family = nullptr;
    FcChar8* got_file = nullptr;
    if (FcPatternGetString(got, FC_FAMILY, 0, &got_family) == FcResultMatch &&
        FcPatternGetString(got, FC_FILE, 0, &got_file) == FcResultMatch &&
        strcasecmp(reinterpret_cast<const char*>(got_family), family) == 0)
        file = reinterpret_cast<const char*>(got_file);
    FcPatternDestroy(got);
    return file;
#endif
}

std::mutex guard;
std::array<std::optional<std::string>, families.size()> found;

}

const char* family_name(font_family f) { return row(f).name; }

std::string debian_font_file(font_family f) { return row(f).debian_path; }

std::string font_file(font_family f)
{
    std::lock_guard lock(guard);
    auto& slot = found[static_cast<std::size_t>(f)];
    if (!slot) {
        // Debian's path first: asking fontconfig reads its whole configuration
        // and font cache, a good part of the time a start takes to its first frame.
        std::error_code ec;
        if (std::filesystem::is_regular_file(row(f).debian_path, ec)) {
            slot = std::string(row(f).debian_path);
        } else {
            auto file = ask_fontconfig(row(f).name);
            slot = file ? *file : std::string(row(f).debian_path);
        }
    }
    return *slot;
}

namespace {

// The families' files in order, up to the first that is there: the ones after
// it are never opened, and looking them up may mean asking fontconfig.
std::vector<std::string> up_to_first_present(std::initializer_list<font_family> order)
{
    std::vector<std::string> files;
    for (font_family f : order) {
        files.push_back(font_file(f));
        std::error_code ec;
        if (std::filesystem::is_regular_file(files.back(), ec))
            break;
    }
    return files;
}

}

std::vector<std::string> latin_font_files()
{
    return up_to_first_present({font_family::andika, font_family::dejavu_sans, font_family::noto_sans});
}

std::vector<std::string> tamil_font_files()
{
    return up_to_first_present({font_family::noto_sans_tamil, font_family::noto_serif_tamil, font_family::lohit_tamil});
}

}
