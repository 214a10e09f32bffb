/*
 * Tests Module1's length and number helpers. convert_units reads a length with an optional unit
 * suffix and writes it in the current or a given unit; points, spoints and mm give PDF points; val
 * reads a leading number. str, format, round_decimal, to_int and to_int64 cover output text,
 * rounding and saturation. Module1::pref_unit is shared static state, so unit_scope sets it per
 * case and puts "mm" back on destruction. The last test repeats some calls under a decimal-comma C
 * locale to show the results do not change.
 */
#include "foundation/module1.h"

#include <gtest/gtest.h>

#include "support/comma_locale.h"

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

namespace {

// Sets the current unit for one test and puts "mm" back afterwards.
class unit_scope {
public:
    explicit unit_scope(const std::string& unit) { Module1::pref_unit = unit; }
    ~unit_scope() { Module1::pref_unit = "mm"; }
};

// One table row: the unit in force, the input text and the expected text.
struct length_case {
    const char* unit;
    const char* text;
    const char* expected;
};

const length_case convert_cases[] = {
    // current unit mm
    {"mm", "25.4", "25.40"},
    {"mm", "1in", "25.40"},
    {"mm", "1 in", "25.40"},
    {"mm", "1IN", "25.40"},
    {"mm", "  1in", "25.40"},
    {"mm", "72pt", "25.40"},
    {"mm", "2.54cm", "25.40"},
    {"mm", "-1in", "-25.40"},
    {"mm", "12.5mm", "12.50"},
    {"mm", "5", "5.00"},
    {"mm", "in", ""},
    {"mm", " cm ", ""},
    {"mm", "MM", ""},
    {"mm", "1 in ", "0"},
    {"mm", "1inch", "0"},
    {"mm", "25px", "0"},
    {"mm", "", "0"},
    {"mm", "m", "0"},
    {"mm", "min", "0.00"},
    {"mm", "-0.001", "0.00"}, // no "-0.00"
    {"mm", "2.005", "2.00"},  // stored as 2.00499999...: below the half
    {"mm", "0.125", "0.13"},  // exact half: away from zero
    {"mm", "-0.125", "-0.13"},
    {"mm", "9.999", "10.00"},
    {"mm", "1,5", "1.00"}, // a comma ends the number
    {"mm", "+3", "3.00"},
    {"mm", "1e3", "1.00"}, // no exponent
    {"mm", ".5", "0.50"},
    {"mm", "abc9", "0.00"},
    // current unit in
    {"in", "25.4mm", "1.00"},
    {"in", "72pt", "1.00"},
    {"in", "2.54cm", "1.00"},
    {"in", "10mm", "0.39"},
    // current unit cm
    {"cm", "10mm", "1.00"},
    {"cm", "1in", "2.54"},
    {"cm", "72pt", "2.54"},
    // current unit pt
    {"pt", "1in", "72.00"},
    {"pt", "10mm", "28.35"},
    {"pt", "2.54cm", "72.00"},
    // current unit in capitals is still a unit
    {"MM", "1in", "25.40"},
    // current unit none of the four
    {"px", "12", "12.00"},
    {"px", "12mm", ""},
    {"px", "mm", ""},
    {"px", "12xy", ""},
    {"", "12", "12.00"},
    {"", "1in", ""},
};

TEST(units, convert_units_table) {
    for (const length_case& c : convert_cases) {
        unit_scope u(c.unit);
        EXPECT_EQ(Module1::convert_units(c.text), c.expected)
            << "unit \"" << c.unit << "\" text \"" << c.text << "\"";
    }
    // The same with the unit given, whatever unit is in force.
    unit_scope other("pt");
    // Here the unit is passed in while "pt" is in force, so every row must match using the given
    // unit alone.
    for (const length_case& c : convert_cases)
        EXPECT_EQ(Module1::convert_units(c.text, c.unit), c.expected)
            << "given unit \"" << c.unit << "\" text \"" << c.text << "\"";
}

TEST(units, convert_unitsd_uses_the_given_decimals) {
    unit_scope u("mm");
    EXPECT_EQ(Module1::convert_unitsd("72pt", 3), "25.400");
    EXPECT_EQ(Module1::convert_unitsd("595.276pt", 3), "210.000");
    EXPECT_EQ(Module1::convert_unitsd("1in", 0), "25");
    EXPECT_EQ(Module1::convert_unitsd("in", 3), "");
    EXPECT_EQ(Module1::convert_unitsd("1 in ", 3), "0");
    EXPECT_EQ(Module1::convert_unitsd("3", 1), "3.0");
    // Set directly; unit_scope u puts "mm" back when the test ends. A suffixed length now gives
    // "", but a bare number is still formatted.
    Module1::pref_unit = "xx";
    EXPECT_EQ(Module1::convert_unitsd("3mm", 3), "");
    EXPECT_EQ(Module1::convert_unitsd("3", 3), "3.000");
}

// One row: the unit in force, a value x in that unit, and the expected points, signed points and
// preferred-unit texts.
struct point_case {
    const char* unit;
    double x;
    const char* points;
    const char* spoints;
    const char* pref;
};

TEST(units, points_spoints_and_pref_units_string) {
    // points gives the magnitude: -10mm gives 28.35 while spoints keeps the sign. Both drop
    // trailing zeros, as in 5184 and 8.5. pref_units_string reads x as points, so 210 in mm is 210
    // × 25.4 / 72 = 74.083 → "74.08". An unknown unit gives "" everywhere, and "Pt" still counts
    // as points.
    const point_case cases[] = {
        {"mm", 210, "595.28", "595.28", "74.08"},
        {"mm", 297, "841.89", "841.89", "104.78"},
        {"mm", -10, "28.35", "-28.35", "-3.53"},
        {"mm", 72, "204.09", "204.09", "25.40"},
        {"in", 72, "5184", "5184", "1.00"},
        {"in", -0.5, "36", "-36", "-0.01"},
        {"cm", 72, "2040.94", "2040.94", "2.54"},
        {"pt", 72, "72", "72", "72.00"},
        {"pt", 0.004, "0", "0", "0.00"},
        {"pt", -0.004, "0", "0", "0.00"},
        {"Pt", 8.5, "8.5", "8.5", "8.50"},
        {"px", 10, "", "", ""},
        {"", 10, "", "", ""},
    };
    for (const point_case& c : cases) {
        unit_scope u(c.unit);
        SCOPED_TRACE(std::string("unit \"") + c.unit + "\" x " + std::to_string(c.x));
        EXPECT_EQ(Module1::points(c.x), c.points);
        EXPECT_EQ(Module1::spoints(c.x), c.spoints);
        EXPECT_EQ(Module1::pref_units_string(c.x), c.pref);
        // The same conversion with the unit passed in, whatever unit is in force.
        unit_scope other("in");
        // The numeric forms equal the texts read back, so they carry the same two-decimal
        // rounding.
        EXPECT_EQ(Module1::to_points(c.x, c.unit), Module1::val(c.points));
        EXPECT_EQ(Module1::to_signed_points(c.x, c.unit), Module1::val(c.spoints));
    }
}

TEST(units, to_points_gives_finite_numbers_without_a_negative_zero) {
    // -0.001pt rounds to zero, and the result must not carry a sign bit.
    EXPECT_FALSE(std::signbit(Module1::to_signed_points(-0.001, "pt")));
    // 1e308 in × 72 overflows a double, so the result is clamped to DBL_MAX; NaN gives 0.
    EXPECT_EQ(Module1::to_points(1e308, "in"), DBL_MAX);
    EXPECT_EQ(Module1::to_signed_points(-1e308, "in"), -DBL_MAX);
    EXPECT_EQ(Module1::to_points(std::nan(""), "mm"), 0);
}

TEST(units, mm_ignores_the_current_unit) {
    for (const char* unit : {"mm", "in", "cm", "pt", "px"}) {
        unit_scope u(unit);
        // mm reads x as millimetres whatever unit is in force: 2 × 72 / 25.4 = 5.669 → "5.67", and
        // 3mm gives 8.503 → "8.5" with trailing zeros dropped.
        EXPECT_EQ(Module1::mm(2), "5.67");
        EXPECT_EQ(Module1::mm(3), "8.5");
        EXPECT_EQ(Module1::mm(1.5), "4.25");
        EXPECT_EQ(Module1::mm(-2), "-5.67");
        EXPECT_EQ(Module1::mm(0), "0");
    }
}

TEST(units, round_decimal) {
    EXPECT_DOUBLE_EQ(Module1::round_decimal(28.346456, 2), 28.35);
    EXPECT_DOUBLE_EQ(Module1::round_decimal(-28.346456, 2), -28.35);
    // Halves round away from zero on both sides, and negative digits round to tens or hundreds:
    // 1234.5678 at -2 gives 1200.
    EXPECT_DOUBLE_EQ(Module1::round_decimal(2.5, 0), 3.0);
    EXPECT_DOUBLE_EQ(Module1::round_decimal(-2.5, 0), -3.0);
    EXPECT_DOUBLE_EQ(Module1::round_decimal(1234.5678, -2), 1200.0);
    // 10^-400 is 0 in a double: the result is 0, not 0 / 0.
    EXPECT_EQ(Module1::round_decimal(5, -400), 0.0);
    // Values too large to scale are returned unchanged, never infinity.
    EXPECT_EQ(Module1::round_decimal(1e300, 2), 1e300);
    EXPECT_TRUE(std::isnan(Module1::round_decimal(std::nan(""), 2)));
}

TEST(units, number_reader) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"25.4", 25.4}, {"-1.5xyz", -1.5}, {"  7", 7}, {"+2", 2},    {"3.", 3},  {"-.25", -0.25},
        {"", 0},        {"-", 0},          {".", 0},   {"abc", 0},   {"1,5", 1}, {"1e3", 1},
        {"12 mm", 12},  {"007", 7},        {"--1", 0}, {"0.1", 0.1},
    };
    // val skips leading spaces and reads an optional sign, digits and one point. It stops at
    // anything else, including ",", "e" and a second sign, and gives 0 when no digit comes first.
    for (const auto& c : cases) EXPECT_EQ(Module1::val(c.text), c.value) << '"' << c.text << '"';
    // Out of the double range: saturates, never infinity.
    std::string huge = "1" + std::string(400, '0');
    EXPECT_EQ(Module1::val(huge), std::numeric_limits<double>::max());
    EXPECT_EQ(Module1::val("-" + huge), -std::numeric_limits<double>::max());
    // A value below the smallest double reads as 0.
    EXPECT_EQ(Module1::val("0." + std::string(400, '0') + "1"), 0.0);
}

TEST(units, plain_number_text_reads_back) {
    const struct {
        double x;
        const char* text;
    } cases[] = {
        {8.5, "8.5"},
        {28.35, "28.35"},
        {-3, "-3"},
        {0, "0"},
        {-0.0, "0"},
        {595.28, "595.28"},
        {1e21, "1000000000000000000000"},
        {0.0001, "0.0001"},
    };
    // str writes plain digits with no exponent, even for 1e21, and -0.0 as "0".
    for (const auto& c : cases) EXPECT_EQ(Module1::str(c.x), c.text);
    // These values come back exactly from val, so str writes enough digits to read back the same
    // double.
    for (double x : {0.1, 1.0 / 3, 123456.789, 1e-7, 1e300, -2.5e-300})
        EXPECT_EQ(Module1::val(Module1::str(x)), x) << x;
    EXPECT_EQ(Module1::str(std::nan("")), "0");
    // The text written for infinity reads back as the largest double, not as infinity.
    EXPECT_EQ(Module1::val(Module1::str(INFINITY)), std::numeric_limits<double>::max());
}

TEST(units, masks) {
    const struct {
        double x;
        const char* mask;
        const char* text;
    } cases[] = {
        {25.4, "-0.00", "25.40"},
        {-1.5, "-0.00", "-1.50"},
        {0, "-0.00", "0.00"},
        {-0.004, "-0.00", "0.00"},
        {0.996, "-0.00", "1.00"},
        {5, "00", "05"},
        {31, "00", "31"},
        {2024, "0000", "2024"},
        {7, "0000", "0007"},
        {25.4, "-0.000", "25.400"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {1e20, "-0.00", "100000000000000000000.00"},
    };
    // Per the rows, the result is padded with leading zeros to the mask's digit count and rounded
    // half away from zero, and -0.004 gives "0.00" with no sign.
    for (const auto& c : cases) EXPECT_EQ(Module1::format(c.x, c.mask), c.text) << c.x << " with " << c.mask;
}

TEST(units, saturating_conversions) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double x;
        int i;
        long long ll;
    } cases[] = {
        {std::nan(""), 0, 0},        {inf, INT_MAX, LLONG_MAX},    {-inf, INT_MIN, LLONG_MIN},
        {1e300, INT_MAX, LLONG_MAX}, {-1e300, INT_MIN, LLONG_MIN}, {12.9, 12, 12},
        {-12.9, -12, -12},           {3e9, INT_MAX, 3000000000LL}, {9.3e18, INT_MAX, LLONG_MAX},
    };
    for (const auto& c : cases) {
        // Both truncate toward zero, saturate at their type's limits and map NaN to 0; 3e9 fits in
        // 64 bits but not in int.
        EXPECT_EQ(Module1::to_int(c.x), c.i) << c.x;
        EXPECT_EQ(Module1::to_int64(c.x), c.ll) << c.x;
    }
}

TEST(units, is_unit_ignores_case) {
    for (const char* u : {"mm", "MM", "In", "cm", "PT"}) EXPECT_TRUE(Module1::is_unit(u)) << u;
    // The match ignores case but needs exactly one of the four names, with no spaces.
    for (const char* u : {"", "m", "mmm", " mm", "px"}) EXPECT_FALSE(Module1::is_unit(u)) << u;
}

// The same texts under a decimal-comma C locale: nothing may change.
TEST(units, independent_of_a_decimal_comma_locale) {
    // Kept so the locale can be put back at the end of the test.
    std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!test_support::use_comma_locale())
        GTEST_SKIP() << "no decimal-comma locale is installed and localedef could not make one";
    // The locale really writes commas, so the checks below can fail.
    char probe[16];
    // The probe proves the comma locale is really active.
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5");

    unit_scope u("mm");
    EXPECT_EQ(Module1::val("25.4"), 25.4);
    // A comma still ends the number under this locale, so "1,5" reads as 1.
    EXPECT_EQ(Module1::val("1,5"), 1.0);
    EXPECT_EQ(Module1::convert_units("1in"), "25.40");
    EXPECT_EQ(Module1::convert_unitsd("72pt", 3), "25.400");
    EXPECT_EQ(Module1::points(210), "595.28");
    EXPECT_EQ(Module1::pref_units_string(72), "25.40");
    EXPECT_EQ(Module1::str(8.5), "8.5");
    EXPECT_EQ(Module1::format(-1.5, "-0.00"), "-1.50");
    std::setlocale(LC_ALL, previous.c_str());
}

} // namespace
