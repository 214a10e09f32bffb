// Colour texts: four ink amounts (cyan, magenta, yellow, black) from 0 to 1
// separated by single blanks, or one of the words of the colour list.
#include "foundation/module1.h"

namespace Module1 {

const std::vector<named_color>& color_rows() {
    static const std::vector<named_color> rows = {
        {"Black", "0 0 0 1"},  {"White", "0 0 0 0"},     {"Red", "0 1 1 0"},     {"Green", "1 0 1 0"},
        {"Blue", "1 1 0 0"},   {"Cyan", "1 0 0 0"},      {"Magenta", "0 1 0 0"}, {"Yellow", "0 0 1 0"},
        {"Custom", "0 0 0 0"}, {"Gradient", "Gradient"}, {"Random", "Random"},   {"None", "None"},
    };
    return rows;
}

std::string named_color_text(const std::string& name) {
    for (const named_color& row : color_rows())
        if (equals_ci(name, row.name)) return row.text;
    return {};
}

// Every blank separates two parts, so "0  1" has an empty second part that
// reads as 0; the words read as no ink.
cmyk_color read_color(const std::string& text) {
    double part[4] = {0, 0, 0, 0};
    std::size_t start = 0;
    for (int i = 0; i < 4 && start <= text.size(); ++i) {
        std::size_t blank = text.find(' ', start);
        std::size_t end = blank == std::string::npos ? text.size() : blank;
        part[i] = val(text.substr(start, end - start));
        if (blank == std::string::npos) break;
        start = blank + 1;
    }
    return cmyk_color{part[0], part[1], part[2], part[3]};
}

} // namespace Module1
