// Text, date and flag helpers, and the yes/no question through the dialog seam.
#include "foundation/dialogs.h"
#include "foundation/module1.h"

#include <ctime>

namespace Module1 {

namespace {

std::string fixed_date; // set for reproducible runs; empty: the clock's date

char fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

// ---- questions and messages -----------------------------------------------------

bool confirm(const std::string& question) { return dialogs().question(question); }

// The same Yes/No question; kept as its own name for the quit question.
bool clarification(const std::string& question) { return dialogs().question(question); }

void msg_box(const std::string& message) { dialogs().message(message); }

// ---- date -----------------------------------------------------------------------

std::string date_string(int day, int month, int year) {
    return format(day, "00") + "-" + format(month, "00") + "-" + format(year, "0000");
}

void set_fixed_date(const std::string& date) { fixed_date = date; }

std::string current_date_string() {
    if (!fixed_date.empty()) return fixed_date;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return date_string(local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
}

// ---- texts ----------------------------------------------------------------------

std::string replicate(const std::string& text, int count) {
    std::string out;
    if (count < 1) return out;
    out.reserve(text.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) out += text;
    return out;
}

std::string linefeed(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The pieces between line ends, empty ones included; so the empty text is
// one empty line, and joining the lines with LF gives linefeed(text) back.
std::vector<std::string> split_line(const std::string& text) {
    std::string s = linefeed(text);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t lf = s.find('\n', start);
        if (lf == std::string::npos) {
            lines.push_back(s.substr(start));
            return lines;
        }
        lines.push_back(s.substr(start, lf - start));
        start = lf + 1;
    }
}

// ---- flags ----------------------------------------------------------------------

// A flag is set when its value, cut to a whole number, is 1. A text is read
// with the number reader first, so "1", " 1" and "1.0" are set and "0",
// "yes" and the empty text are not.
bool true_false(const std::string& value) { return true_false(val(value)); }

bool true_false(double value) { return to_int(value) == 1; }

std::string one_zero(bool flag) { return flag ? "1" : "0"; }

// ---- case-insensitive helpers -------------------------------------------------

std::string lower(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = fold(c);
    return out;
}

bool equals_ci(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

std::size_t find_ci(const std::string& haystack, const std::string& needle, std::size_t from) {
    if (from > haystack.size() || needle.size() > haystack.size() - from) return std::string::npos;
    for (std::size_t i = from; i + needle.size() <= haystack.size(); ++i) {
        std::size_t k = 0;
        while (k < needle.size() && fold(haystack[i + k]) == fold(needle[k])) ++k;
        if (k == needle.size()) return i;
    }
    return std::string::npos;
}

std::string replace_all_ci(const std::string& text, const std::string& what, const std::string& with) {
    if (what.empty()) return text;
    std::string out;
    std::size_t pos = 0;
    for (;;) {
        std::size_t hit = find_ci(text, what, pos);
        if (hit == std::string::npos) break;
        out.append(text, pos, hit - pos);
        out += with;
        pos = hit + what.size();
    }
    out.append(text, pos, std::string::npos);
    return out;
}

} // namespace Module1
