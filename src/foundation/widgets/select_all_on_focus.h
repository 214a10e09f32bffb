// Fields whose whole text is selected when the user brings the focus to them
// (a click, Tab, a shortcut, the window's first focus), so that typing
// replaces it; a press that brings the focus and drags selects what the drag
// covers, as in any field. A menu or a window that gives the focus back
// leaves the cursor and the selection where the user left them, so the Edit
// menu acts there.
#pragma once

class QLineEdit;

void select_all_on_focus(QLineEdit* field);
