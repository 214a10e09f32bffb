// Small steps the frame's files share.
#pragma once

#include <filesystem>
#include <string>

#include "foundation/module1.h"
#include "foundation/pdf/pdf_document.h"

namespace tessarin::imposition::detail {

// The one PDF document shared through Module1; every drawing helper works on it.
inline pdf_document& pdf() { return Module1::shared_pdf(); }

inline std::string file_name(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// Reads the colour text through Module1::read_color and makes its four CMYK parts the stroke
// colour.
inline void stroke_color(const std::string& text) {
    const Module1::cmyk_color c = Module1::read_color(text);
    pdf().set_stroke_color(c.c, c.m, c.y, c.k);
}

} // namespace tessarin::imposition::detail
