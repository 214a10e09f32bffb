#include "support/viewer_render.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "support/engine_fixtures.h"
#include "support/hostile_pdfs.h"
#include "support/pdf_fixtures.h"

namespace test_support {

namespace {

const char* program_of(viewer v) {
    switch (v) {
    case viewer::mupdf:
        return "mutool";
    case viewer::ghostscript:
        return "gs";
    case viewer::poppler:
        break;
    }
    return "pdftoppm";
}

// A binary PPM (P6, maxval 255).
raster read_ppm(const std::string& bytes) {
    raster r;
    size_t at = 0;
    auto field = [&]() {
        for (;;) {
            while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[at]))) ++at;
            if (at < bytes.size() && bytes[at] == '#') {
                while (at < bytes.size() && bytes[at] != '\n') ++at;
                continue;
            }
            break;
        }
        const size_t start = at;
        while (at < bytes.size() && !std::isspace(static_cast<unsigned char>(bytes[at]))) ++at;
        return bytes.substr(start, at - start);
    };
    if (field() != "P6") throw std::runtime_error("the viewer's image is not a PPM");
    r.width = std::atoi(field().c_str());
    r.height = std::atoi(field().c_str());
    if (field() != "255") throw std::runtime_error("the viewer's image is not 8 bits a channel");
    ++at; // the one blank after the header
    const size_t size = static_cast<size_t>(r.width) * static_cast<size_t>(r.height) * 3;
    if (r.width <= 0 || r.height <= 0 || bytes.size() < at + size)
        throw std::runtime_error("the viewer's image is cut short");
    r.rgb_bytes.assign(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + size));
    return r;
}

} // namespace

const char* viewer_name(viewer v) {
    switch (v) {
    case viewer::mupdf:
        return "MuPDF";
    case viewer::ghostscript:
        return "Ghostscript";
    case viewer::poppler:
        break;
    }
    return "poppler";
}

bool viewer_installed(viewer v) { return !find_program(program_of(v)).empty(); }

std::vector<viewer> installed_viewers() {
    std::vector<viewer> found;
    for (viewer v : {viewer::poppler, viewer::mupdf, viewer::ghostscript})
        if (viewer_installed(v)) found.push_back(v);
    return found;
}

raster render_with(viewer v, const std::string& path, int page, double dpi, std::string* messages) {
    const std::string program = find_program(program_of(v));
    if (program.empty()) throw std::runtime_error(std::string(program_of(v)) + " is not installed");
    temp_folder dir;
    const std::string image = dir.file("page.ppm"), p = std::to_string(page), r = std::to_string(dpi);
    std::vector<std::string> args;
    switch (v) {
    case viewer::poppler:
        args = {"-r", r, "-f", p, "-l", p, "-singlefile", path, dir.file("page")};
        break;
    case viewer::mupdf:
        args = {"draw", "-q", "-c", "rgb", "-r", r, "-F", "pnm", "-o", image, path, p};
        break;
    case viewer::ghostscript:
        args = {"-q",
                "-dNOPAUSE",
                "-dBATCH",
                "-dSAFER",
                "-sDEVICE=ppmraw",
                "-r" + r,
                "-dFirstPage=" + p,
                "-dLastPage=" + p,
                "-sOutputFile=" + image,
                path};
        break;
    }
    const program_result run = run_program(program, args);
    if (messages) *messages = run.out + run.err;
    const std::string bytes = read_file(image);
    if (bytes.empty())
        throw std::runtime_error(std::string(program_of(v)) + " drew no image: " + run.out + run.err);
    raster out = read_ppm(bytes);
    out.dpi = dpi;
    return out;
}

rgb raster::pixel(double x, double y) const {
    const int column = std::clamp(static_cast<int>(std::floor(x * dpi / 72)), 0, width - 1);
    const int row = std::clamp(height - 1 - static_cast<int>(std::floor(y * dpi / 72)), 0, height - 1);
    const size_t at =
        (static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)) * 3;
    return {rgb_bytes[at], rgb_bytes[at + 1], rgb_bytes[at + 2]};
}

int differing_pixels(const raster& a, const raster& b, int tolerance) {
    if (a.width != b.width || a.height != b.height) return std::max(a.width * a.height, b.width * b.height);
    int n = 0;
    for (size_t i = 0; i < a.rgb_bytes.size(); i += 3)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(a.rgb_bytes[i + c] - b.rgb_bytes[i + c]) > tolerance) {
                ++n;
                break;
            }
    return n;
}

} // namespace test_support
