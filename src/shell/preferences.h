// The shell reads and writes pref.txt through the core's parser.
#pragma once

#include "foundation/preferences.h"

namespace shell {
using ::parse_preferences;
using ::preferences;
using ::preferences_line;
using ::read_preferences_file;
using ::write_preferences_file;
using pref_read = ::text_read;
} // namespace shell
