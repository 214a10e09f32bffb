#!/usr/bin/env bash
# Trial by hand of the Edit menu in every window: runs the real program on a
# virtual X server with a window manager, opens each window, uses its own
# Edit menu with mouse clicks on the bar and in the popup, and reads the
# field back through the clipboard (Edit > Select All, Edit > Copy, xclip).
#
#   apt-get install -y xvfb xdotool xclip openbox x11-utils
#   tests/trial/edit_menu_trial.sh [path/to/tessarin]     (default build/tessarin)
#
# Prints one line per check and ends with the count of failures. Places are
# the windows' design coordinates (each window's controls sit under its menu
# bar); the popup's rows are found from its height.
set -u

app=${1:-build/tessarin}
display=:$((90 + $$ % 9))
work=$(mktemp -d)
pids=()
failures=0

cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT

for tool in Xvfb openbox xdotool xclip xwininfo; do
    command -v "$tool" >/dev/null || { echo "missing $tool: apt-get install -y xvfb xdotool xclip openbox x11-utils"; exit 2; }
done
[ -x "$app" ] || { echo "no program at $app: build it first"; exit 2; }

export DISPLAY=$display
Xvfb "$display" -screen 0 1600x1000x24 >"$work/xvfb.log" 2>&1 & pids+=($!)
sleep 1
openbox >"$work/wm.log" 2>&1 & pids+=($!)
sleep 1
XDG_DATA_HOME="$work/data" QT_QPA_PLATFORM=xcb "$app" >"$work/app.log" 2>&1 & pids+=($!)

check() { # what, expected, seen
    if [ "$2" = "$3" ]; then echo "ok   $1: \"$3\""; else echo "FAIL $1: expected \"$2\", saw \"$3\""; failures=$((failures + 1)); fi
}

window_id() { xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -1; }

# The window's client area on the screen: x y width height.
client_area() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                             /^ *Width/ {w=$NF} /^ *Height/ {h=$NF} END {print x, y, w, h}'
}

# Every window's controls take 600 pixels of height under the bar.
bar_height() { read -r _ _ _ h < <(client_area "$1"); echo $((h - 600)); }

front() { xdotool windowactivate --sync "$1" 2>/dev/null; sleep 0.3; }

# A click at design coordinates x y of window $1.
click() {
    local x y w h
    read -r x y w h < <(client_area "$1")
    xdotool mousemove $((x + $2)) $((y + $(bar_height "$1") + $3)) click 1
    sleep 0.3
}

# The open popup menu under the bar at screen row $1: x y width height.
popup_at() {
    xwininfo -root -tree | awk -v top="$1" '/"tessarin" "tessarin"/ {
        n = split($0, f, " "); for (i = 1; i <= n; i++) if (f[i] ~ /^[0-9]+x[0-9]+\+/) {
            split(f[i], g, /[x+]/); if (g[4] == top) { print g[3], g[4], g[1], g[2]; exit } } }'
}

# Edit > item of window $1, with the mouse. Rows: Undo, -, Cut, Copy, Paste,
# Delete, -, Select All; a separator is `sep` pixels high, an item `row`.
edit_menu() {
    local x y w h bar px py pw ph sep=7 row index centre
    read -r x y w h < <(client_area "$1")
    bar=$(bar_height "$1")
    xdotool mousemove $((x + 15)) $((y + bar / 2)) click 1
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        read -r px py pw ph < <(popup_at $((y + bar)))
        [ -n "${ph:-}" ] && break
        sleep 0.2
    done
    if [ -z "${ph:-}" ]; then echo "FAIL no Edit popup in window $1"; failures=$((failures + 1)); return; fi
    row=$(((ph - 2 - 2 * sep) / 6))
    case $2 in
    Undo) index=0 ;; Cut) index=1 ;; Copy) index=2 ;; Paste) index=3 ;; Delete) index=4 ;; SelectAll) index=5 ;;
    esac
    centre=$((1 + index * row + row / 2 + (index >= 1 ? sep : 0) + (index >= 5 ? sep : 0)))
    xdotool mousemove $((px + pw / 2)) $((py + centre)) click 1
    sleep 0.3
}

set_clipboard() { printf %s "$1" | xclip -i -selection clipboard >/dev/null 2>&1; sleep 0.2; }
clipboard() { timeout 3 xclip -o -selection clipboard 2>/dev/null; }

# The text of the field focused in window $1, read through its own Edit menu.
focused_text() {
    set_clipboard "-"
    edit_menu "$1" SelectAll
    edit_menu "$1" Copy
    clipboard
}

paste_into_focus() { # window text
    set_clipboard "$2"
    edit_menu "$1" SelectAll
    edit_menu "$1" Paste
}

main=$(window_id "TESSARIN Utilities")
[ -n "$main" ] || { echo "FAIL the main menu did not open"; exit 1; }
echo "main menu: window $main, menu bar $(bar_height "$main") pixels"

# Main menu: the Size Tolerance field.
front "$main"
click "$main" 315 115
paste_into_focus "$main" 12
check "main menu: Paste into Size Tolerance" 12 "$(focused_text "$main")"

# Keyboard: from the first control, Tab to the MULTIPLE COPIES launcher and
# press Space. The first control is the one before Size Tolerance.
click "$main" 315 115
xdotool key shift+Tab
sleep 0.2
xdotool key Tab Tab
sleep 0.2
xdotool key space
sleep 1
ups=$(xdotool search --onlyvisible --name "MULTIPLE COPIES" 2>/dev/null | head -1)
if [ -n "$ups" ]; then
    check "main menu: Tab to MULTIPLE COPIES and Space opens it" opened opened
else
    check "main menu: Tab to MULTIPLE COPIES and Space opens it" opened "not opened"
    # The key went to the next control, the View Imposed PDF box: back as it was.
    xdotool key space
    front "$main"
    click "$main" 262 262
    ups=$(window_id "MULTIPLE COPIES")
fi
[ -n "$ups" ] || { echo "FAIL MULTIPLE COPIES did not open"; exit 1; }
# The main menu's focus goes back to Size Tolerance before leaving it.
front "$main"
click "$main" 315 115

# MULTIPLE COPIES: its sheet width has the focus as it opens.
front "$ups"
paste_into_focus "$ups" 250
check "MULTIPLE COPIES: Paste into the sheet width focused at opening" 250 "$(focused_text "$ups")"
# A click on the disabled PDF Filename field leaves the focus in the job description.
click "$ups" 630 296
click "$ups" 450 431
paste_into_focus "$ups" "Job 9"
check "MULTIPLE COPIES: Paste after a click on the disabled PDF Filename" "Job 9" "$(focused_text "$ups")"

# Back to the main menu, by a click on an empty spot: its own field again.
front "$main"
click "$main" 800 400
check "main menu: Size Tolerance kept, read through its own menu" 12 "$(focused_text "$main")"

# SINGLE COPY, opened after a click into Size Tolerance: its sheet width.
click "$main" 315 115
click "$main" 447 262
single=$(window_id "Impose Single Copy")
front "$single"
paste_into_focus "$single" 300
check "SINGLE COPY: Paste into the sheet width focused at opening" 300 "$(focused_text "$single")"

# The book window: Pages / section, then the disabled minimum-pages field.
front "$main"
click "$main" 632 262
book=$(window_id "Veduda Rid Books")
front "$book"
click "$book" 317 166
click "$book" 317 214
paste_into_focus "$book" 8
check "book: Paste after a click on the disabled Min. pages field" 8 "$(focused_text "$book")"

# SET DEFAULTS: the set name.
front "$main"
click "$main" 597 500
defaults=$(window_id "DEFAULTS")
front "$defaults"
click "$defaults" 625 189
paste_into_focus "$defaults" Trial
check "SET DEFAULTS: Paste into the set name" Trial "$(focused_text "$defaults")"

# PDF INFO: the page number.
front "$main"
click "$main" 747 500
info=$(window_id "PDF Information")
front "$info"
click "$info" 766 459
paste_into_focus "$info" 3
check "PDF INFO: Paste into the page number" 3 "$(focused_text "$info")"

# Nothing of all this reached the main menu's field.
front "$main"
click "$main" 800 400
check "main menu: Size Tolerance still as pasted" 12 "$(focused_text "$main")"

echo "$failures failure(s)"
[ "$failures" -eq 0 ]
