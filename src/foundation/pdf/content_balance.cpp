/*
 * Reads a content stream byte by byte, over any number of feed calls, to tell whether it ends with
 * its nesting closed and the graphics state as it began. feed is a lexer whose state lex_ persists
 * between calls. Finished tokens go to operand(), which keeps the last six operands, or to op(),
 * which counts q/Q, BT/ET, marked content and BX/EX and tracks paths and state operators.
 * Per-q-depth stacks for matrix, gs and render mode are trimmed by Q. self_contained, ends_alike
 * and form_may_follow report the result.
 */
#include "foundation/pdf/content_balance.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace pdf_detail {

namespace {

bool is_space(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }

bool is_delimiter(char c) { return std::strchr("()<>[]{}/%", c) != nullptr && c != '\0'; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_value(char c) {
    if (is_digit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool one_of(std::string_view word, std::initializer_list<std::string_view> words) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// Past these the content is taken as unreadable rather than held: no reader
// draws such nesting as written.
constexpr std::size_t max_frames = 4096, max_states = 256;
// A name longer than this is looked up by no reader.
constexpr std::size_t max_name = 127;

} // namespace

void content_balance::feed(std::string_view data) {
    // Once lost_ is set, the loop reads nothing more, and later feeds do nothing.
    for (size_t i = 0; i < data.size() && !lost_; ++i) {
        const char c = data[i];
        switch (lex_) {
        case comment:
            // A comment runs to the end of its line; the newline itself needs nothing more.
            if (c == '\n' || c == '\r') lex_ = top;
            continue;
        case string:
            // Parentheses nest inside a string and a backslash hides the next character, so
            // "(a\)b)" ends only at the last ')'; the whole string counts as one operand.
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
            // A second '<' opens a dictionary, counted in nesting_ like '['; any other character
            // starts a hex string and is read as its first digit.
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
        case name:
            if (!is_space(c) && !is_delimiter(c)) {
                name_char(c);
                continue;
            }
            name_end();
            lex_ = top;
            // break, not continue: the character that ended the name is read again below, as the
            // start of the next token.
            break;
        case word:
            if (!is_space(c) && !is_delimiter(c)) {
                // Characters past the buffer are counted but not stored; a word_size_ larger than
                // the buffer later marks the token as too long to read.
                if (word_size_ < sizeof word_) word_[word_size_] = c;
                ++word_size_;
                if (numeric_) {
                    if (is_digit(c))
                        digit_ = true;
                    else if (c == '.' && !point_)
                        point_ = true;
                    else
                        number_ok_ = false; // "200cm": readers split it, some not alike
                }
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
            lex_ = name;
            name_.clear();
            name_ok_ = true;
            escape_ = 0;
            part_state_ = 0;
            underscores_ = 0;
            break;
        case ')':
        case '{':
        case '}':
            // A stray ')' or a brace has no place between tokens here, so reading stops.
            lost_ = true;
            break;
        default:
            lex_ = word;
            word_[0] = c;
            word_size_ = 1;
            numeric_ = is_digit(c) || c == '+' || c == '-' || c == '.';
            number_ok_ = true;
            digit_ = is_digit(c);
            point_ = c == '.';
            break;
        }
    }
}

void content_balance::name_char(char c) {
    if (escape_ == 0) {
        if (c == '#')
            escape_ = 1;
        else
            named(c);
        return;
    }
    // After '#', two hex digits give one byte, so "#41" adds 'A'; the first digit waits in
    // escaped_value_ until the second arrives.
    const int v = hex_value(c);
    if (v < 0) {
        // Not an escape: readers differ on what it is.
        name_ok_ = false;
        named('#');
        if (escape_ == 2) named(static_cast<char>(escaped_value_));
        escape_ = 0;
        // The current character is then read again as an ordinary name character, and it may
        // itself start another escape.
        name_char(c);
        return;
    }
    if (escape_ == 1) {
        escaped_value_ = c;
        escape_ = 2;
        return;
    }
    named(static_cast<char>(hex_value(static_cast<char>(escaped_value_)) * 16 + v));
    escape_ = 0;
}

void content_balance::named(char c) {
    if (name_.size() < max_name)
        name_ += c;
    else
        name_ok_ = false;
    // How far the name matches /Part<digits>_…: -1 once it does not.
    static constexpr std::string_view part = "Part";
    if (part_state_ < 0) return;
    if (part_state_ < 4) {
        // Example: for "Part12__", the state climbs to 4 over "Part", goes to 5 on the digits,
        // then to 6 on each '_' with underscores_ reaching 2. Any other character after an
        // underscore drops the state to -1.
        part_state_ = c == part[static_cast<size_t>(part_state_)] ? part_state_ + 1 : -1;
    } else if (part_state_ == 4 || (part_state_ == 5 && c != '_')) {
        part_state_ = is_digit(c) ? 5 : -1;
    } else if (c == '_') {
        part_state_ = 6;
        // Capped one below the maximum so that underscores_ + 1 in name_end cannot wrap.
        if (underscores_ < std::numeric_limits<std::size_t>::max() - 1) ++underscores_;
    } else {
        part_state_ = -1;
    }
}

void content_balance::name_end() {
    if (escape_ != 0) { // a name ending in a cut escape
        name_ok_ = false;
        named('#');
        if (escape_ == 2) named(static_cast<char>(escaped_value_));
        escape_ = 0;
    }
    if (part_state_ >= 5) part_marks_ = std::max(part_marks_, underscores_ + 1);
    operand();
    // Only a top-level name can feed cs, CS, scn or SCN; a name too long or holding a broken
    // escape is recorded as empty.
    if (nesting_ == 0) {
        last_is_name_ = true;
        last_name_ = name_ok_ ? name_ : std::string();
    }
}

void content_balance::token_end() {
    if (numeric_) {
        if (!number_ok_ || !digit_) {
            lost_ = true; // glued to letters, or no number at all
            return;
        }
        double x = 0;
        const char* first = word_[0] == '+' ? word_ + 1 : word_;
        const char* last = word_ + word_size_;
        // A word_size_ over the buffer means characters were dropped, so the stored text is not
        // the whole number.
        if (word_size_ > sizeof word_ ||
            std::from_chars(first, last, x, std::chars_format::fixed).ptr != last || !std::isfinite(x))
            return operand(); // a number, but none this reads exactly
        return operand(true, x);
    }
    if (word_size_ > sizeof word_) return op({}); // longer than any operator
    const std::string_view w(word_, word_size_);
    if (w == "true" || w == "false" || w == "null") return operand();
    op(w);
}

void content_balance::operand(bool number, double x) {
    // Operands inside an array or dictionary are parts of one operand, which is counted when its
    // outermost bracket closes.
    if (nesting_ != 0) return;
    ++operands_;
    // last_ holds the six latest top-level operands, oldest first, so "1 0 0 1 50 60 cm" leaves 1,
    // 0, 0, 1, 50, 60 in last_[0] to last_[5].
    std::copy(last_ + 1, last_ + 6, last_);
    last_[5] = {number, x};
    last_is_name_ = false;
}

void content_balance::op(std::string_view w) {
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
        // Q drops every matrix, gs and render-mode entry set at a deeper level, so back() of each
        // stack is again what is in force.
        close(saves_);
        while (!frames_.empty() && frames_.back().depth > saves_) frames_.pop_back();
        while (!states_.empty() && states_.back().depth > saves_) states_.pop_back();
        while (!clip_modes_.empty() && clip_modes_.back().depth > saves_) clip_modes_.pop_back();
    } else if (w == "BT") {
        if (text_) lost_ = true; // text objects do not nest
        text_ = true;
        shown_ = false;
    } else if (w == "ET") {
        if (!text_) unbalanced_ = true;
        // What it showed is added to the clip here, in a clipping mode.
        if (shown_ && saves_ == 0) shows_text_ = true;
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
        if (w == "cm") set_matrix();
        if (w == "gs") set_state();
        if (w == "Tr") set_render_mode();
        if (w == "\"") shown_ = true;
        // scn or SCN with a name operand selects a pattern; cs or CS does so only when the name is
        // Pattern.
        if ((w == "scn" || w == "SCN") && last_is_name_) pattern_ = true;
        if ((w == "cs" || w == "CS") && last_is_name_ && last_name_ == "Pattern") pattern_ = true;
    } else if (one_of(w, {"Tj", "TJ", "'"})) {
        shown_ = true;
    } else if (!one_of(w, {"Do", "sh", "MP", "DP", "Td", "Tm", "T*"})) {
        // An inline image (its data is not read here) or an operator readers
        // may take for anything.
        lost_ = true;
    }
    operands_ = 0;
    last_is_name_ = false;
}

void content_balance::set_matrix() {
    const frame* now = frames_.empty() ? nullptr : &frames_.back();
    const matrix was = now ? now->m : matrix{};
    bool known = !now || now->known;
    // The product is known only when all six operands are numbers read exactly and the matrix
    // before it is known.
    if (operands_ != 6) known = false;
    for (const value& v : last_) known = known && v.number;
    const matrix m{last_[0].x, last_[1].x, last_[2].x, last_[3].x, last_[4].x, last_[5].x};
    // The new matrix is m times was; for example, with was a move by (10,20) and m a scale by 2,
    // the product has a = d = 2, e = 10 and f = 20.
    const matrix product{m.a * was.a + m.b * was.c,         m.a * was.b + m.b * was.d,
                         m.c * was.a + m.d * was.c,         m.c * was.b + m.d * was.d,
                         m.e * was.a + m.f * was.c + was.e, m.e * was.b + m.f * was.d + was.f};
    for (double x : {product.a, product.b, product.c, product.d, product.e, product.f})
        known = known && std::isfinite(x);
    // A second cm at the same depth replaces the top entry, so the stack holds one entry per open
    // q level, up to max_frames.
    if (now && now->depth == saves_) {
        frames_.back() = {saves_, product, known};
    } else if (frames_.size() < max_frames) {
        frames_.push_back({saves_, product, known});
    } else {
        lost_ = true;
    }
}

void content_balance::set_state() {
    std::string name = operands_ == 1 && last_is_name_ ? last_name_ : std::string();
    // Only entries at the current depth are checked, so a state used again at this level is listed
    // once.
    for (auto it = states_.rbegin(); it != states_.rend() && it->depth == saves_; ++it)
        if (it->name == name) return;
    if (states_.size() < max_states)
        states_.push_back({saves_, std::move(name)});
    else
        lost_ = true;
}

void content_balance::set_render_mode() {
    const value& mode = last_[5];
    // An unreadable operand, or any mode outside the integers 0 to 3 (modes 4 to 7 add to the
    // clip), counts as clipping.
    const bool clips =
        operands_ != 1 || !mode.number || !(mode.x >= 0 && mode.x <= 3 && mode.x == std::floor(mode.x));
    if (!clip_modes_.empty() && clip_modes_.back().depth == saves_)
        clip_modes_.back().clips = clips;
    else if (clip_modes_.size() < max_states)
        clip_modes_.push_back({saves_, clips});
    else
        lost_ = true;
}

const content_balance::matrix* content_balance::ctm() const {
    static const matrix identity;
    if (frames_.empty()) return &identity;
    return frames_.back().known ? &frames_.back().m : nullptr;
}

std::vector<std::string> content_balance::states() const {
    std::vector<std::string> names;
    for (const state& s : states_) names.push_back(s.name);
    return names;
}

// Being self-contained also needs every q closed and no state operator outside a q ... Q.
bool content_balance::self_contained() const { return ends_alike() && saves_ == 0 && !changed_; }

bool content_balance::ends_alike() const {
    return form_may_follow() && marked_ == 0 && compat_ == 0 && !unbalanced_;
}

bool content_balance::form_may_follow() const {
    // Content may be followed only when nothing was lost and reading stopped between tokens,
    // outside any array, text object or open path, with no operands waiting.
    return !lost_ && lex_ == top && nesting_ == 0 && operands_ == 0 && !text_ && !path_;
}

} // namespace pdf_detail
