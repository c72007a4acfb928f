// write_expectations OUTPUT_PATH: writes the expectations that the glyph
// stroke scripts place on their authored screens, as JSON, to OUTPUT_PATH.
#include "glyphs/expectations.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_expectations OUTPUT_PATH\n");
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << bram::expectations_json();
    out.close();
    if (!out) {
        std::fprintf(stderr, "write_expectations: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
