// The locale both programs run in.
#pragma once

// Takes the locale from the environment, as a Qt application does, then puts
// back the C way of reading and writing numbers, for the C library (the PDF
// library reads real numbers through it: under a decimal-comma locale
// 841.89 would read as 841) and for the C++ global locale's numeric facet.
// Called at start, after QApplication is made, since that sets the locale.
void use_environment_locale();
