// Number texts and length texts. Everything here is locale-independent: the
// reader scans the text itself and the formatters go through std::to_chars, so
// a decimal-comma locale changes nothing.
#include "foundation/module1.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <string_view>
#include <system_error>

namespace Module1 {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Formatting never sees NaN or an infinity: NaN writes as 0 and an infinity as
// the largest finite value of its sign, so every text reads back as a number.
double finite_value(double x) {
    if (std::isnan(x)) return 0.0;
    if (std::isinf(x)) return x > 0 ? DBL_MAX : -DBL_MAX;
    return x;
}

// Big enough for the exact fixed expansion of any double: 309 integer digits,
// a point and up to 1074 fractional digits, plus a sign.
constexpr int exact_decimals = 1080;
// More decimals than any double has; longer masks are cut to this.
constexpr int max_decimals = 1075;
using number_buffer = std::array<char, 1500>;

std::string trim_blanks(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && is_blank(s[b])) ++b;
    while (e > b && is_blank(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

// Index of `unit` in unit_array (case ignored), or -1.
int unit_index(const std::string& unit) {
    for (std::size_t i = 0; i < unit_array.size(); ++i)
        if (equals_ci(unit, unit_array[i])) return static_cast<int>(i);
    return -1;
}

enum unit_id { u_mm = 0, u_in = 1, u_cm = 2, u_pt = 3 };

// A unit -> points, in the order of operations the stored values were made
// with (a division written first is done first).
double unit_to_points(double x, int unit) {
    switch (unit) {
    case u_in:
        return x * 72;
    case u_mm:
        return x / 25.4 * 72;
    case u_cm:
        return x / 2.54 * 72;
    default:
        return x;
    }
}

// Points -> a unit.
double from_points(double x, int unit) {
    switch (unit) {
    case u_in:
        return x / 72;
    case u_mm:
        return x / 72 * 25.4;
    case u_cm:
        return x / 72 * 2.54;
    default:
        return x;
    }
}

// Length in unit `from` expressed in unit `to`.
double between_units(double v, int from, int to) {
    if (from == to) return v;
    switch (from) {
    case u_mm:
        return to == u_in ? v / 25.4 : to == u_cm ? v / 10 : v / 25.4 * 72;
    case u_in:
        return to == u_mm ? v * 25.4 : to == u_cm ? v * 2.54 : v * 72;
    case u_cm:
        return to == u_mm ? v * 10 : to == u_in ? v / 2.54 : v / 2.54 * 72;
    default: // pt
        return to == u_mm ? v / 72 * 25.4 : to == u_in ? v / 72 : v / 72 * 2.54;
    }
}

std::string convert_with_mask(const std::string& s, const std::string& mask, const std::string& unit) {
    if (!s.empty() && is_digit(s.back())) return format(val(s), mask);
    if (is_unit(trim_blanks(s))) return {};
    int current = unit_index(unit);
    if (current < 0) return {};
    if (s.size() < 2) return "0";
    int suffix = unit_index(s.substr(s.size() - 2));
    if (suffix < 0) return "0";
    double v = val(trim_blanks(std::string_view(s).substr(0, s.size() - 2)));
    return format(between_units(v, suffix, current), mask);
}

} // namespace

// The reader accepts leading blanks and a leading "+" besides the "-", then
// digits with an optional "." and fraction. It stops at anything else, so a
// comma ends the number and there is no exponent ("1e3" reads as 1). Values
// beyond the double range saturate to the largest finite value.
double val(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size() && is_blank(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        negative = s[i] == '-';
        ++i;
    }
    const std::size_t start = i;
    std::size_t int_digits = 0, frac_digits = 0;
    bool nonzero_int = false;
    while (i < s.size() && is_digit(s[i])) {
        nonzero_int = nonzero_int || s[i] != '0';
        ++i;
        ++int_digits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && is_digit(s[i])) {
            ++i;
            ++frac_digits;
        }
    }
    if (int_digits + frac_digits == 0) return 0.0;

    double v = 0.0;
    const char* first = s.data() + start;
    auto r = std::from_chars(first, s.data() + i, v, std::chars_format::fixed);
    if (r.ec == std::errc::result_out_of_range)
        v = nonzero_int ? DBL_MAX : 0.0; // too large, or too small to be anything but 0
    else if (r.ec != std::errc())
        v = 0.0;
    return negative ? -v : v;
}

std::string str(double x) {
    x = finite_value(x);
    if (x == 0) return "0"; // also for -0
    number_buffer buf;
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::fixed);
    return std::string(buf.data(), r.ptr);
}

// Mask: an optional "-", zeros before an optional ".", zeros after it. The
// zeros before the point give the least number of integer digits, those after
// it the decimals. A negative value always gets its minus sign (masks without
// "-" are only used for values that cannot be negative), except when it rounds
// to zero: -0.001 with "-0.00" writes "0.00", never "-0.00".
// Rounding is half away from zero on the exact binary value, like
// round_decimal; the mask "-0." writes no point.
std::string format(double x, const std::string& mask) {
    x = finite_value(x);
    int min_int = 0, decimals = 0;
    bool after_point = false;
    for (char c : mask) {
        if (c == '.')
            after_point = true;
        else if (c == '0')
            ++(after_point ? decimals : min_int);
    }
    if (min_int == 0) min_int = 1;
    min_int = std::min(min_int, max_decimals);
    decimals = std::min(decimals, max_decimals);

    // The exact decimal expansion, then our own rounding on its digits.
    number_buffer buf;
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(x), std::chars_format::fixed,
                           exact_decimals);
    std::string_view exact(buf.data(), static_cast<std::size_t>(r.ptr - buf.data()));
    std::size_t point = exact.find('.');
    std::string digits(exact.substr(0, point)); // integer part
    std::string_view frac = exact.substr(point + 1);
    digits.append(frac.substr(0, static_cast<std::size_t>(decimals)));
    if (frac[static_cast<std::size_t>(decimals)] >= '5') {
        std::size_t k = digits.size();
        while (k > 0 && digits[k - 1] == '9') digits[--k] = '0';
        if (k == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[k - 1];
    }
    std::string int_part = digits.substr(0, digits.size() - static_cast<std::size_t>(decimals));
    std::string frac_part = digits.substr(int_part.size());
    std::size_t nz = int_part.find_first_not_of('0');
    int_part = nz == std::string::npos ? std::string() : int_part.substr(nz);
    if (static_cast<int>(int_part.size()) < min_int)
        int_part.insert(0, static_cast<std::size_t>(min_int) - int_part.size(), '0');

    bool all_zero = digits.find_first_not_of('0') == std::string::npos;
    std::string out;
    if (x < 0 && !all_zero) out += '-';
    out += int_part;
    if (decimals > 0) {
        out += '.';
        out += frac_part;
    }
    return out;
}

int to_int(double x) {
    if (std::isnan(x)) return 0;
    if (x >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (x <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(x);
}

long long to_int64(double x) {
    if (std::isnan(x)) return 0;
    // 2^63 is exactly representable; LLONG_MAX is not.
    if (x >= 9223372036854775808.0) return LLONG_MAX;
    if (x <= -9223372036854775808.0) return LLONG_MIN;
    return static_cast<long long>(x);
}

// Round(x * 10^n) / 10^n with halves away from zero. A value whose scaled form
// is already whole (or would overflow) is returned as it is; a power too small
// for a double (n below about -323) rounds every finite value to 0.
double round_decimal(double x, int n) {
    double p = std::pow(10.0, static_cast<double>(n));
    if (p == 0 && std::isfinite(x)) return 0.0;
    double scaled = x * p;
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 4503599627370496.0) // 2^52
        return x;
    return std::round(scaled) / p;
}

std::string mm(double x) { return str(round_decimal(x / 25.4 * 72, 2)); }

// The number a points text reads back as: no NaN, no infinity, no -0.
double signed_points(double x, int unit) {
    if (unit < 0) return 0;
    const double p = finite_value(round_decimal(unit_to_points(x, unit), 2));
    return p == 0 ? 0.0 : p;
}

double to_points(double x, const std::string& unit) { return std::fabs(signed_points(x, unit_index(unit))); }

double to_signed_points(double x, const std::string& unit) { return signed_points(x, unit_index(unit)); }

std::string points(double x) {
    if (!is_unit(pref_unit)) return {};
    return str(to_points(x, pref_unit));
}

std::string spoints(double x) {
    if (!is_unit(pref_unit)) return {};
    return str(to_signed_points(x, pref_unit));
}

std::string pref_units_string(double x) {
    int unit = unit_index(pref_unit);
    if (unit < 0) return {};
    return format(round_decimal(from_points(x, unit), 2), "-0.00");
}

std::string convert_units(const std::string& s) { return convert_with_mask(s, "-0.00", pref_unit); }

std::string convert_units(const std::string& s, const std::string& unit) {
    return convert_with_mask(s, "-0.00", unit);
}

std::string convert_unitsd(const std::string& s, int d) {
    return convert_with_mask(s, "-0." + replicate("0", std::min(d, max_decimals)), pref_unit);
}

bool is_unit(const std::string& s) { return unit_index(s) >= 0; }

} // namespace Module1
