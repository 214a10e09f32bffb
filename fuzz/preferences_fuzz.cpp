// The preferences file pref.txt: any bytes. What it reads must write back as a
// line that reads the same.
#include "foundation/module1.h"
#include "foundation/preferences.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string content(reinterpret_cast<const char*>(data), size);
    const preferences p = parse_preferences(content);
    if (p.damaged) return 0;
    if (p.unit && !Module1::is_unit(*p.unit)) __builtin_trap();
    if (p.tolerance && p.tolerance->empty()) __builtin_trap();
    const std::string unit = p.unit.value_or("mm");
    const std::string tolerance = p.tolerance.value_or("1");
    const bool view = p.view_imposed.value_or(false);
    const preferences again = parse_preferences(preferences_line(unit, tolerance, view) + "\n");
    if (again.damaged || again.unit != unit || again.tolerance != tolerance || again.view_imposed != view)
        __builtin_trap();
    return 0;
}
