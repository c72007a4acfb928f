/*
 * Turns the text of an automation script into a list of commands, without running any of them.
 * parse_script cuts each line into words, picks the command by the first word and has to_float,
 * to_count or to_seconds check the numbers. The first bad line ends the parse with a failure, so a
 * caller gets the whole script or none of it.
 */
#include "app/automation_script.h"

#include "engine/text_safety.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace bram {

namespace {

// Bounds one command, whether it counts frames or seconds; it does not bound the script's total.
constexpr long max_frames = 10'000'000;
constexpr double max_coordinate = 1e6;

bool to_float(const std::string& s, float& out)
{
    char* end = nullptr;
    double d = std::strtod(s.c_str(), &end);
    // strtod stops at the first character it cannot use, so *end catches "12px". It also accepts
    // "inf" and "nan", which isfinite refuses.
    if (end == s.c_str() || *end != '\0' || !std::isfinite(d) || std::fabs(d) > max_coordinate)
        return false;
    out = static_cast<float>(d);
    return true;
}

bool to_count(const std::string& s, long& out)
{
    // Nine digits fit even a 32-bit long, so atol cannot overflow before the limit is tested. Zero
    // is allowed.
    if (s.empty() || s.size() > 9)
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    out = std::atol(s.c_str());
    return out <= max_frames;
}

bool to_seconds(const std::string& s, double& out)
{
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // Seconds are held to the frame limit at 60 frames a second: 166666 passes, 166667 would be
    // 10,000,020 frames and fails.
    return end != s.c_str() && *end == '\0' && std::isfinite(out) && out >= 0 && out * 60 <= max_frames;
}

}

result<std::vector<script_command>> parse_script(const std::string& text, const std::string& file_label)
{
    std::vector<script_command> commands;
    std::istringstream in(text);
    std::string raw;
    int line_no = 0;
    while (std::getline(in, raw)) {
        ++line_no;
        // getline strips only the newline, so a file with CRLF line ends would otherwise leave
        // '\r' behind.
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        // Editors may begin a UTF-8 file with a byte-order mark.
        if (line_no == 1 && raw.rfind("\xEF\xBB\xBF", 0) == 0)
            raw.erase(0, 3);
        std::istringstream words(raw);
        std::vector<std::string> w;
        // A word starting with '#' begins a comment that runs to the end of the line.
        for (std::string word; words >> word && word[0] != '#';)
            w.push_back(word);
        // Skipped lines have already been counted, so messages keep the line numbers an editor
        // shows.
        if (w.empty())
            continue;
        auto bad_line = [&](const std::string& what) {
            return fail(printable(file_label + ":" + std::to_string(line_no) + ": " + what));
        };
        script_command c;
        c.line = line_no;
        const std::string& verb = w[0];
        if (verb == "down" || verb == "move" || verb == "tap") {
            // The word count is tested first, which makes w[1] and w[2] valid to read.
            if (w.size() != 3 || !to_float(w[1], c.x) || !to_float(w[2], c.y))
                return bad_line(verb + " takes two numbers X Y");
            c.op = verb == "down" ? script_op::down : verb == "move" ? script_op::move : script_op::tap;
        } else if (verb == "up" || verb == "back") {
            if (w.size() != 1)
                return bad_line(verb + " takes nothing");
            c.op = verb == "up" ? script_op::up : script_op::back;
        } else if (verb == "press") {
            if (w.size() != 2)
                return bad_line("press takes one entity path");
            c.op = script_op::press;
            c.text = w[1];
        } else if (verb == "frames") {
            if (w.size() != 2 || !to_count(w[1], c.count))
                return bad_line("frames takes a whole number up to " + std::to_string(max_frames));
            c.op = script_op::frames;
        } else if (verb == "wait") {
            if (w.size() != 2 || !to_seconds(w[1], c.seconds))
                return bad_line("wait takes a number of seconds");
            c.op = script_op::wait;
        } else if (verb == "dump" || verb == "screenshot") {
            // Words split at white space and quotes mean nothing, so a file name with a space is
            // refused as too many words.
            if (w.size() != 2)
                return bad_line(verb + " takes one file name");
            c.op = verb == "dump" ? script_op::dump : script_op::screenshot;
            c.text = w[1];
        } else {
            return bad_line("unknown command '" + verb + "'");
        }
        commands.push_back(std::move(c));
    }
    return commands;
}

}
