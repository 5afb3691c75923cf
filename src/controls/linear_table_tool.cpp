// Build tool: writes linearChannel() of the 256 values of an 8-bit channel, each as QColor
// gives it to the program (redF() of an 8-bit red), as a C++ array in hexadecimal floating
// point, so that the program reads back each value exactly as computed here.
//
// Usage: zellupo_linear_table OUTPUT
#include <QColor>
#include <cstdio>

#include "controls/linear_channel.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zellupo_linear_table OUTPUT\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out,
                 "// Written by zellupo_linear_table: linearChannel(QColor(k, 0, 0).redF()).\n");
    std::fprintf(out, "constexpr double kLinearChannel[256] = {\n");
    for (int k = 0; k < 256; ++k) {
        std::fprintf(out, "    %a,\n", zellupo::linearChannel(QColor(k, 0, 0).redF()));
    }
    std::fprintf(out, "};\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
