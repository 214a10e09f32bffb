// Menus whose choice acts every time it is made. A QComboBox reports a change
// of row (also when code selects it) and, apart from that, the user's pick
// (also of the row already selected); a menu that applies what is chosen
// needs both, without acting twice on one pick.
#pragma once

#include <functional>

class QComboBox;
class QObject;

// Calls `handler` with the row when the selected row of `menu` changes,
// whoever changes it, and when the user picks the row already selected. A
// pick that changes the row calls it once. The calls stop with `context`.
void on_each_choice(QComboBox* menu, QObject* context, std::function<void(int)> handler);
