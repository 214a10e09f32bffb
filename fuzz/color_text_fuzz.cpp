// Colour texts as read from fields and presets.
#include "foundation/module1.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

// Any bytes read as a colour must give four finite CMYK parts; the named-colour lookup on the same
// text only has to return.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Module1::cmyk_color c = Module1::read_color(text);
    for (double x : {c.c, c.m, c.y, c.k})
        if (!std::isfinite(x)) __builtin_trap();
    (void)Module1::named_color_text(text);
    return 0;
}
