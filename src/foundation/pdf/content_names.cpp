#ifndef POINTERHOLDER_TRANSITION
#define POINTERHOLDER_TRANSITION 4 // qpdf without the old PointerHolder API
#endif
#include "foundation/pdf/content_names.h"

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDFTokenizer.hh>

#include <memory>
#include <vector>

namespace pdf_detail {

namespace {

bool is_device_space(const std::string& name) {
    for (const char* device : {"/DeviceGray", "/DeviceRGB", "/DeviceCMYK", "/Pattern", "/G", "/RGB", "/CMYK"})
        if (name == device) return true;
    return false;
}

} // namespace

bool resource_names_in(std::string_view data, std::set<resource_name>& names) {
    // Read in place: the data may be a glyph or form of many megabytes.
    Buffer in_place(reinterpret_cast<unsigned char*>(const_cast<char*>(data.data())), data.size());
    auto input = std::make_shared<BufferInputSource>("content", &in_place, false);
    QPDFTokenizer tokenizer;
    tokenizer.allowEOF();
    std::vector<QPDFTokenizer::Token> operands;
    const auto name_at = [&](size_t back) -> std::string {
        if (operands.size() < back) return {};
        const QPDFTokenizer::Token& t = operands[operands.size() - back];
        return t.getType() == QPDFTokenizer::tt_name ? t.getValue() : std::string();
    };
    const auto add = [&](const char* category, const std::string& name) {
        if (!name.empty()) names.emplace(category, name);
    };
    for (;;) {
        QPDFTokenizer::Token t = tokenizer.readToken(input, "content", true);
        switch (t.getType()) {
        case QPDFTokenizer::tt_eof:
            return true;
        case QPDFTokenizer::tt_bad: {
            // Readers skip a stray token (a ')' or '>') and read on, its
            // operator's operands dropped. One that may hold a name (a bad
            // name, a hexadecimal string cut short at a '/') could hide one
            // a reader looks up; a comment at the end holds none.
            const std::string& raw = t.getRawValue();
            if (!raw.empty() && raw[0] != '%' && raw.find('/') != std::string::npos) return false;
            operands.clear();
            break;
        }
        case QPDFTokenizer::tt_word: {
            const std::string& op = t.getValue();
            if (op == "Do") {
                add("/XObject", name_at(1));
            } else if (op == "gs") {
                add("/ExtGState", name_at(1));
            } else if (op == "cs" || op == "CS") {
                if (!is_device_space(name_at(1))) add("/ColorSpace", name_at(1));
            } else if (op == "scn" || op == "SCN") {
                add("/Pattern", name_at(1));
            } else if (op == "sh") {
                add("/Shading", name_at(1));
            } else if (op == "Tf") {
                add("/Font", name_at(2));
            } else if ((op == "BDC" || op == "DP") && operands.size() >= 2) {
                add("/Properties", name_at(1));
            } else if (op == "ID") {
                // An inline image's colour space, when it is named in the resources.
                for (size_t i = 0; i + 1 < operands.size(); ++i) {
                    const std::string& key = operands[i].getValue();
                    if (operands[i].getType() == QPDFTokenizer::tt_name &&
                        (key == "/CS" || key == "/ColorSpace") &&
                        operands[i + 1].getType() == QPDFTokenizer::tt_name &&
                        !is_device_space(operands[i + 1].getValue()))
                        add("/ColorSpace", operands[i + 1].getValue());
                }
                char space;
                input->read(&space, 1); // the white space that ends "ID"
                tokenizer.expectInlineImage(input);
                if (tokenizer.readToken(input, "content", true).getType() != QPDFTokenizer::tt_inline_image)
                    return false;
            }
            operands.clear();
            break;
        }
        default:
            // Operators look at their last two operands, an inline image at its
            // dictionary: a long run of operands is cut short.
            if (operands.size() >= 512) operands.erase(operands.begin(), operands.begin() + 256);
            operands.push_back(std::move(t));
            break;
        }
    }
}

} // namespace pdf_detail
