#include "support/viewer_render.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "support/engine_fixtures.h"
#include "support/hostile_pdfs.h"
#include "support/pdf_fixtures.h"

namespace test_support {

namespace {

struct viewer_info {
    const char* name;
    const char* program;
};

viewer_info info(viewer v) {
    switch (v) {
    case viewer::mupdf:
        return {"MuPDF", "mutool"};
    case viewer::ghostscript:
        return {"Ghostscript", "gs"};
    case viewer::poppler:
        break;
    }
    return {"poppler", "pdftoppm"};
}

// The next number of a PPM header, past blanks and comments.
int header_number(const std::string& ppm, size_t& at) {
    while (at < ppm.size()) {
        if (ppm[at] == '#') {
            while (at < ppm.size() && ppm[at] != '\n') ++at;
        } else if (std::isspace(static_cast<unsigned char>(ppm[at]))) {
            ++at;
        } else {
            break;
        }
    }
    int n = 0;
    const size_t start = at;
    while (at < ppm.size() && std::isdigit(static_cast<unsigned char>(ppm[at])))
        n = n * 10 + (ppm[at++] - '0');
    if (at == start) throw std::runtime_error("not a PPM image");
    return n;
}

} // namespace

const char* viewer_name(viewer v) { return info(v).name; }

std::vector<viewer> installed_viewers() {
    std::vector<viewer> found;
    for (viewer v : {viewer::poppler, viewer::mupdf, viewer::ghostscript})
        if (!find_program(info(v).program).empty()) found.push_back(v);
    return found;
}

viewer_page::viewer_page(viewer v, const std::string& path, int page, double dpi) : dpi_(dpi) {
    temp_folder dir;
    const std::string image = dir.file("page.ppm"), p = std::to_string(page), r = std::to_string(dpi);
    const std::string program = find_program(info(v).program);
    if (program.empty()) throw std::runtime_error(std::string(info(v).program) + " is not installed");
    std::vector<std::string> args;
    switch (v) {
    case viewer::poppler:
        args = {"-r", r, "-f", p, "-l", p, "-singlefile", path, dir.file("page")};
        break;
    case viewer::mupdf:
        args = {"draw", "-q", "-r", r, "-o", image, path, p};
        break;
    case viewer::ghostscript:
        args = {"-q",     "-dNOPAUSE",        "-dBATCH",         "-dSAFER", "-sDEVICE=ppmraw",
                "-r" + r, "-dFirstPage=" + p, "-dLastPage=" + p, "-o",      image,
                path};
        break;
    }
    const program_result run = run_program(program, args);
    const std::string ppm = read_file(image);
    if (run.status != 0 || ppm.rfind("P6", 0) != 0)
        throw std::runtime_error(std::string(viewer_name(v)) + " rendered no page: " + run.err);
    size_t at = 2;
    width_ = header_number(ppm, at);
    height_ = header_number(ppm, at);
    if (header_number(ppm, at) != 255) throw std::runtime_error("not an 8-bit PPM image");
    pixels_ = ppm.substr(at + 1);
    if (pixels_.size() < static_cast<size_t>(width_) * static_cast<size_t>(height_) * 3)
        throw std::runtime_error("a PPM image shorter than its size");
}

rgb viewer_page::pixel(double x, double y) const {
    const int column = std::clamp(static_cast<int>(x / 72 * dpi_), 0, width_ - 1);
    const int row = std::clamp(height_ - 1 - static_cast<int>(y / 72 * dpi_), 0, height_ - 1);
    const size_t i =
        (static_cast<size_t>(row) * static_cast<size_t>(width_) + static_cast<size_t>(column)) * 3;
    auto byte = [&](size_t k) { return static_cast<unsigned char>(pixels_[i + k]); };
    return {byte(0), byte(1), byte(2)};
}

} // namespace test_support
