#ifndef POINTERHOLDER_TRANSITION
#define POINTERHOLDER_TRANSITION 4 // qpdf without the old PointerHolder API
#endif
#include "foundation/pdf/content_names.h"

#include <qpdf/Pl_QPDFTokenizer.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFTokenizer.hh>

#include <algorithm>
#include <vector>

namespace pdf_detail {

namespace {

// The operators that look a name up, the category they look in, and which
// operand (counted back from the operator) is the name.
struct lookup {
    const char* op;
    const char* category;
    size_t back;
};
constexpr lookup lookups[] = {
    {"Do", "/XObject", 1},     {"gs", "/ExtGState", 1},  {"cs", "/ColorSpace", 1}, {"CS", "/ColorSpace", 1},
    {"scn", "/Pattern", 1},    {"SCN", "/Pattern", 1},   {"sh", "/Shading", 1},    {"Tf", "/Font", 2},
    {"BDC", "/Properties", 1}, {"DP", "/Properties", 1},
};

// Colour spaces named without a resource: the device ones, their inline-image
// abbreviations, and the pattern space.
bool unnamed_space(const std::string& name) {
    static const char* const spaces[] = {"/DeviceGray", "/DeviceRGB", "/DeviceCMYK", "/Pattern",
                                         "/G",          "/RGB",       "/CMYK"};
    return std::any_of(std::begin(spaces), std::end(spaces), [&](const char* s) { return name == s; });
}

// Takes the tokens in order and keeps the last few operands: no operator
// looks further back than two, and an inline image's dictionary is short.
class name_reader : public QPDFObjectHandle::TokenFilter {
public:
    explicit name_reader(std::set<resource_name>& names) : names_(names) {}
    void handleToken(const QPDFTokenizer::Token& token) override {
        switch (token.getType()) {
        case QPDFTokenizer::tt_space:
        case QPDFTokenizer::tt_comment:
            return;
        case QPDFTokenizer::tt_bad:
            readable = false;
            return;
        case QPDFTokenizer::tt_inline_image:
            operands_.clear();
            return;
        case QPDFTokenizer::tt_word:
            apply(token.getValue());
            operands_.clear();
            return;
        default:
            if (operands_.size() >= kept()) operands_.erase(operands_.begin());
            operands_.push_back(token);
        }
    }
    bool readable = true;

private:
    size_t kept() const { return in_image_ ? 64 : 2; }
    // The operand `back` places before the operator when it is a name.
    std::string name_at(size_t back) const {
        if (operands_.size() < back) return {};
        const QPDFTokenizer::Token& t = operands_[operands_.size() - back];
        return t.getType() == QPDFTokenizer::tt_name ? t.getValue() : std::string();
    }
    void apply(const std::string& op) {
        if (op == "BI") {
            in_image_ = true;
            return;
        }
        if (op == "ID") {
            in_image_ = false;
            // Its colour space, when it is one of the resources'.
            for (size_t i = 0; i + 1 < operands_.size(); ++i) {
                const std::string& key = operands_[i].getValue();
                if (operands_[i].getType() == QPDFTokenizer::tt_name &&
                    (key == "/CS" || key == "/ColorSpace"))
                    add("/ColorSpace", operands_[i + 1].getType() == QPDFTokenizer::tt_name
                                           ? operands_[i + 1].getValue()
                                           : std::string());
            }
            return;
        }
        for (const lookup& l : lookups) {
            if (op != l.op) continue;
            // marked content names its properties after its tag
            if (l.category == std::string_view("/Properties") && operands_.size() < 2) return;
            add(l.category, name_at(l.back));
            return;
        }
    }
    void add(const char* category, const std::string& name) {
        if (name.empty()) return;
        if (category == std::string_view("/ColorSpace") && unnamed_space(name)) return;
        names_.emplace(category, name);
    }

    std::set<resource_name>& names_;
    std::vector<QPDFTokenizer::Token> operands_;
    bool in_image_ = false;
};

} // namespace

bool resource_names_in(std::string_view data, std::set<resource_name>& names) {
    name_reader reader(names);
    Pl_QPDFTokenizer tokens("content names", &reader);
    tokens.write(reinterpret_cast<const unsigned char*>(data.data()), data.size());
    tokens.finish(); // reads every token: inline images are found and skipped
    return reader.readable;
}

} // namespace pdf_detail
