// Fields whose whole text is selected when they gain focus, so that typing
// replaces it.
#pragma once

class QLineEdit;

void select_all_on_focus(QLineEdit* field);
