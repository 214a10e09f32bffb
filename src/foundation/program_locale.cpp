#include "foundation/program_locale.h"

#include <clocale>
#include <locale>
#include <stdexcept>

void use_environment_locale() {
    std::setlocale(LC_ALL, "");
    try {
        // The environment's locale with C number punctuation. Made of facets,
        // it has no name, so making it global leaves the C locale alone.
        const std::locale environment("");
        std::locale::global(
            std::locale(std::locale(environment, new std::numpunct<char>), new std::numpunct<wchar_t>));
    } catch (const std::runtime_error&) {
        // the environment names a locale that is not installed: the C++ one stays classic
    }
    std::setlocale(LC_NUMERIC, "C");
}
