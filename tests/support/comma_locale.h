// Switching the C locale to one that writes a decimal comma, so tests can show
// that numbers in texts and PDFs do not depend on the user's locale.
#pragma once

namespace test_support {

// Sets LC_ALL to an installed decimal-comma locale, else to one compiled with
// localedef into a folder in TMPDIR (LOCPATH then points there), which is
// removed when the test program ends. False when neither works.
bool use_comma_locale();

} // namespace test_support
