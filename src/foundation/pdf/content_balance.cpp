#include "foundation/pdf/content_balance.h"

#include <algorithm>
#include <cstring>

namespace pdf_detail {

namespace {

bool is_space(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }

bool is_delimiter(char c) { return std::strchr("()<>[]{}/%", c) != nullptr && c != '\0'; }

bool one_of(std::string_view word, std::initializer_list<std::string_view> words) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

} // namespace

void content_balance::feed(std::string_view data) {
    for (size_t i = 0; i < data.size() && !lost_; ++i) {
        const char c = data[i];
        switch (lex_) {
        case comment:
            if (c == '\n' || c == '\r') lex_ = top;
            continue;
        case string:
            if (escaped_)
                escaped_ = false;
            else if (c == '\\')
                escaped_ = true;
            else if (c == '(')
                ++parens_;
            else if (c == ')' && --parens_ == 0) {
                lex_ = top;
                operand();
            }
            continue;
        case open_angle:
            if (c == '<') {
                ++nesting_;
                lex_ = top;
                continue;
            }
            lex_ = hex;
            [[fallthrough]];
        case hex:
            if (c == '>') {
                lex_ = top;
                operand();
            }
            continue;
        case close_angle:
            if (c != '>' || nesting_ == 0) {
                lost_ = true; // a stray '>', which readers skip with what it belongs to
                continue;
            }
            lex_ = top;
            if (--nesting_ == 0) operand();
            continue;
        case word:
            if (!is_space(c) && !is_delimiter(c)) {
                if (word_size_ < sizeof word_) word_[word_size_] = c;
                ++word_size_;
                continue;
            }
            token_end();
            lex_ = top;
            break;
        case top:
            break;
        }
        // Between tokens.
        if (is_space(c)) continue;
        switch (c) {
        case '%':
            lex_ = comment;
            break;
        case '(':
            lex_ = string;
            parens_ = 1;
            escaped_ = false;
            break;
        case '<':
            lex_ = open_angle;
            break;
        case '>':
            lex_ = close_angle;
            break;
        case '[':
            ++nesting_;
            break;
        case ']':
            if (nesting_ == 0) {
                lost_ = true;
                break;
            }
            if (--nesting_ == 0) operand();
            break;
        case '/':
            lex_ = word;
            word_is_name_ = true;
            word_size_ = 0;
            break;
        case ')':
        case '{':
        case '}':
            lost_ = true;
            break;
        default:
            lex_ = word;
            word_is_name_ = false;
            word_[0] = c;
            word_size_ = 1;
            break;
        }
    }
}

void content_balance::token_end() {
    if (word_is_name_) return operand();
    const char first = word_[0];
    if ((first >= '0' && first <= '9') || first == '+' || first == '-' || first == '.') return operand();
    if (word_size_ > sizeof word_) return op({}); // longer than any operator
    const std::string_view w(word_, word_size_);
    if (w == "true" || w == "false" || w == "null") return operand();
    op(w);
}

void content_balance::operand() {
    if (nesting_ == 0) ++operands_;
}

void content_balance::op(std::string_view w) {
    operands_ = 0;
    if (nesting_ > 0) { // an operator inside an array or dictionary
        lost_ = true;
        return;
    }
    auto close = [this](int& open) {
        if (open == 0)
            unbalanced_ = true;
        else
            --open;
    };
    if (w == "q") {
        ++saves_;
    } else if (w == "Q") {
        close(saves_);
        if (joins_at_ > saves_) joins_at_ = -1;
    } else if (w == "BT") {
        if (text_) lost_ = true; // text objects do not nest
        text_ = true;
    } else if (w == "ET") {
        if (!text_) unbalanced_ = true;
        text_ = false;
    } else if (w == "BMC" || w == "BDC") {
        ++marked_;
    } else if (w == "EMC") {
        close(marked_);
    } else if (w == "BX") {
        ++compat_;
    } else if (w == "EX") {
        close(compat_);
    } else if (one_of(w, {"m", "l", "c", "v", "y", "h", "re"})) {
        path_ = true;
    } else if (one_of(w, {"S", "s", "f", "F", "f*", "B", "B*", "b", "b*", "n"})) {
        path_ = false;
    } else if (one_of(w, {"cm",  "w",  "J",   "j",  "M",  "d",  "ri", "i",  "gs", "CS", "cs", "SC",
                          "SCN", "sc", "scn", "G",  "g",  "RG", "rg", "K",  "k",  "Tc", "Tw", "Tz",
                          "TL",  "Tf", "Tr",  "Ts", "TD", "\"", "W",  "W*", "d0", "d1"})) {
        // The graphics state after the content, text state included, unless
        // a q ... Q around it puts it back.
        if (saves_ == 0) changed_ = true;
        if ((w == "cm" || w == "gs") && joins_at_ < 0) joins_at_ = saves_;
    } else if (!one_of(w, {"Do", "sh", "MP", "DP", "Tj", "TJ", "'", "Td", "Tm", "T*"})) {
        // An inline image (its data is not read here) or an operator readers
        // may take for anything.
        lost_ = true;
    }
}

bool content_balance::self_contained() const {
    return form_may_follow() && saves_ == 0 && marked_ == 0 && compat_ == 0 && !changed_ && !unbalanced_;
}

bool content_balance::form_may_follow() const {
    return !lost_ && lex_ == top && nesting_ == 0 && operands_ == 0 && !text_ && !path_ && joins_at_ < 0;
}

} // namespace pdf_detail
