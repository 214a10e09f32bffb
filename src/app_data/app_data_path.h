// Where the program keeps its files. The application and the uninstaller both
// call this one function, so they always name the same folder; it needs only
// Qt Core.
#pragma once

#include <string>

// The application-data folder: "TESSARIN" under the generic data location.
// Empty when the platform gives no data location.
std::string app_data_path();
