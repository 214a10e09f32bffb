// Length texts: the number reader and every conversion under each unit,
// including one that is none of the four. Results must read back as numbers.
#include "foundation/module1.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const double v = Module1::val(text);
    if (!std::isfinite(v)) __builtin_trap();
    for (const char* unit : {"mm", "in", "cm", "pt", "px"}) {
        Module1::pref_unit = unit;
        std::string a = Module1::convert_units(text);
        std::string b = Module1::convert_unitsd(text, size > 0 ? data[0] % 8 : 3);
        std::string p = Module1::points(v);
        std::string s = Module1::spoints(v);
        std::string r = Module1::pref_units_string(v);
        for (const std::string* t : {&a, &b, &p, &s, &r})
            if (!std::isfinite(Module1::val(*t))) __builtin_trap();
        if (!p.empty() && Module1::val(p) < 0) __builtin_trap();
    }
    Module1::pref_unit = "mm";
    (void)Module1::to_int(v);
    (void)Module1::to_int64(v * 1e300);
    return 0;
}
