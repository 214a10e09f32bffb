// The settings each module's window holds, by the names of its controls: the
// only names a settings file may give for that module, besides the
// program-wide pref_unit, size_tol and default_font.
#pragma once

#include <string>
#include <vector>

// The names of the controls the window of the job runner's MODULE word
// `module` holds; empty for a word it does not know.
const std::vector<std::string>& window_names(const std::string& module);

// True when the window of the job runner's MODULE word `module` holds a
// control named `name`; false for a word it does not know.
bool window_holds(const std::string& module, const std::string& name);
