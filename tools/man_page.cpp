// man_page VERSION DATE writes the manual page of brambleton (roff, section 1)
// to standard output. The options come from the table --help prints, so the
// two never differ; the build runs it (cmake/desktop.cmake).
#include "app/app_options.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

namespace {

// Text for roff: backslashes escaped, and the hyphens of words that start
// with one (options such as --log) written as minus signs, so that they can
// be typed and searched for as they show.
std::string roff(std::string_view text)
{
    std::string out;
    bool word_start = true;
    bool option_word = false;
    for (char c : text) {
        if (word_start)
            option_word = c == '-';
        word_start = c == ' ' || c == '(';
        if (c == '\\')
            out += "\\e";
        else if (c == '-' && option_word)
            out += "\\-";
        else
            out += c;
    }
    // A line starting with a dot or an apostrophe would be read as a request.
    if (!out.empty() && (out.front() == '.' || out.front() == '\''))
        out.insert(0, "\\&");
    return out;
}

}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: man_page VERSION DATE\n");
        return 2;
    }
    const std::string version = argv[1], date = argv[2];
    std::ostream& out = std::cout;
    out << ".TH BRAMBLETON 1 \"" << date << "\" \"brambleton " << version << "\" \"User Commands\"\n"
        << ".SH NAME\n"
        << "brambleton \\- handwriting practice for young children\n"
        << ".SH SYNOPSIS\n"
        << ".B brambleton\n"
        << "[\\fIoptions\\fR]\n"
        << ".SH DESCRIPTION\n"
        << "A child of three to seven picks a letter, a number or a shape from a menu and traces it with a finger\n"
        << "or the mouse over a dotted outline: the dots light up in stroke order, the next ones are previewed, and\n"
        << "a completion effect plays after the last dot. Two more levels have the child write the glyph from its\n"
        << "marked stroke starts over a faint model, and then alone, each stroke judged as the finger lifts.\n"
        << "A \"show me\" button plays a demonstration of the strokes.\n"
        << "There are the English capital and small letters, the numbers 1 to 10, ten shapes, the Tamil vowels and\n"
        << "consonants, the Tamil combined letters written free-hand on a black board, and a drawing board with\n"
        << "four chalk colours and an eraser.\n"
        << ".PP\n"
        << "The app starts full screen on the main menu. Grown-ups reach the picture of the child's progress\n"
        << "through the \\(lqParents\\(rq button, behind a parental gate that also stands before every link out of\n"
        << "the app.\n"
        << ".SH OPTIONS\n";
    for (const bram::option_help& row : bram::option_table()) {
        if (row.value.empty())
            out << ".TP\n.B " << roff(row.option) << "\n";
        else
            out << ".TP\n.BI \"" << roff(row.option) << " \" \"" << roff(row.value) << "\"\n";
        for (std::string_view line : row.lines)
            out << roff(line) << "\n";
    }
    out << ".SH EXIT STATUS\n"
        << ".TP\n.B 0\nThe app was closed, or a script, a report or the help ran to its end.\n"
        << ".TP\n.B 1\nA dump, screenshot or progress report could not be written whole, or the preference file\n"
        << "stayed locked by another program.\n"
        << ".TP\n.B 2\nThe command line or a script is wrong; a message says what is wrong.\n"
        << ".TP\n.B 128 + N\nA headless run was ended by the signal N (SIGINT, SIGTERM or SIGHUP).\n"
        << ".SH FILES\n"
        << ".TP\n.I $XDG_DATA_HOME/brambleton/prefs.db\n"
        << "The preferences and the record of finished glyphs (SQLite); without XDG_DATA_HOME,\n"
        << ".IR ~/.local/share/brambleton/prefs.db .\n"
        << ".TP\n.I /usr/share/brambleton/content\n"
        << "The screens (of the package; the app finds them from its own folder as\n"
        << ".IR ../share/brambleton/content ,\n"
        << "wherever it is installed).\n"
        << ".SH SEE ALSO\n"
        << "The automation scripts, the dump format and the preference store are described in the README.md\n"
        << "installed with the documentation,\n"
        << ".I /usr/share/doc/brambleton/README.md\n"
        << "from the package.\n";
    return out.good() ? 0 : 1;
}
