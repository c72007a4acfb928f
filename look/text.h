#pragma once
// Text from TrueType fonts, drawn by the same font face as the glyph
// pictures: Andika for Latin letters and digits, Noto Sans Tamil (shaped as
// Tamil) for Tamil, each found through fontconfig with a fallback. Text
// comes out as coverage masks that pictures paint.
#include "look/canvas.h"
#include "system/fonts/font_face.h"
#include "system/fonts/glyph_picture.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bram::look {

// A source of text masks; pictures take one so they can be painted
// without a font library in tests.
class text_source {
public:
    virtual ~text_source() = default;
    // The text as one line at an em size of `em_px` pixels; empty when
    // there is nothing to draw.
    virtual alpha_mask render(const std::string& text, int em_px) = 0;
};

// Whether the UTF-8 text holds any letter of the Tamil block.
using text::has_tamil;

// The number of code points in the UTF-8 text.
std::size_t code_points(std::string_view utf8);

struct font_paths {
    std::vector<std::string> latin; // tried in order
    std::vector<std::string> tamil;
    static font_paths standard();
};

class font_set : public text_source {
public:
    using log_fn = std::function<void(const std::string&)>;
    font_set(const font_paths& paths, log_fn log);
    ~font_set() override;
    font_set(const font_set&) = delete;
    font_set& operator=(const font_set&) = delete;

    alpha_mask render(const std::string& text, int em_px) override;

    bool has_latin_font() const { return m_latin.font != nullptr; }
    bool has_tamil_font() const { return m_tamil.font != nullptr; }
    // The font files in use; empty where none could be opened.
    const std::string& latin_path() const { return m_latin.path; }
    const std::string& tamil_path() const { return m_tamil.path; }

private:
    struct face {
        std::unique_ptr<text::font_face> font;
        std::string path;
    };
    void open_face(face& f, const std::vector<std::string>& candidates, const char* script, const char* what);
    // Boxes standing in for the letters when no font could be opened.
    static alpha_mask boxes(const std::string& text, int em_px);

    log_fn m_log;
    face m_latin;
    face m_tamil;
};

}
