#!/usr/bin/env bash
# Trial by hand of the Edit menu in every window: runs the real program on a
# virtual X server with a window manager, opens each window, uses its own
# Edit menu with mouse clicks on the bar and in the popup, and reads the
# field back through the clipboard (Edit > Select All, Edit > Copy, xclip).
# The commands act at the cursor and on the selection left in a length field,
# the book's description and a plain field; a click or Tab into a length field
# selects its whole text. The same commands from the keyboard (Alt+E and the
# item's letter), and Escape from the menu giving the keys back to the field
# for what is typed next; a window made inactive and active again, a drag into a
# length field, a unit converted and undone in one step. Then the choosers'
# titles, and two short message boxes against the narrowest frame in which
# openbox draws their title whole, as the widget tests measure it on this
# display (build/tests/foundation_widgets_ui_tests).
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
    # A disabled item (Select All on a text selected whole, Copy with nothing
    # selected) leaves the popup open: a click on the bar's title closes it.
    read -r px py pw ph < <(popup_at $((y + bar)))
    if [ -n "${ph:-}" ]; then
        xdotool mousemove $((x + 15)) $((y + bar / 2)) click 1
        sleep 0.3
    fi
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

# An Edit command at the cursor or on the selection that keys left in the
# focused field: place_case WHAT WINDOW TEXT KEYS ITEM CLIPBOARD TEXT-AFTER CLIPBOARD-AFTER
place_case() {
    paste_into_focus "$2" "$3"
    # shellcheck disable=SC2086 # one key name a word
    xdotool key --delay 40 $4
    sleep 0.2
    set_clipboard "$6"
    edit_menu "$2" "$5"
    check "$1: clipboard after $5" "$8" "$(clipboard)"
    check "$1: text after $5" "$7" "$(focused_text "$2")"
}

# The four commands in the focused field holding TEXT, on its characters
# from FIRST (0-based) to the end: place_cases WHAT WINDOW TEXT FIRST PASTED
place_cases() {
    local what=$1 w=$2 text=$3 first=$4 pasted=$5 to_first="Home" select i
    for ((i = 0; i < first; i++)); do to_first+=" Right"; done
    select="$to_first shift+End"
    local head=${text:0:first} tail=${text:first}
    place_case "$what" "$w" "$text" "$to_first" Paste "$pasted" "$head$pasted$tail" "$pasted"
    place_case "$what" "$w" "$text" "$select" Copy - "$text" "$tail"
    place_case "$what" "$w" "$text" "$select" Cut - "$head" "$tail"
    place_case "$what" "$w" "$text" "$select" Delete - "$head" -
}

# What Edit > Copy takes from the focused field as it stands: its whole text
# when the whole text is selected. selected_whole WHAT WINDOW TEXT
selected_whole() {
    set_clipboard "-"
    edit_menu "$2" Copy
    check "$1" "$3" "$(clipboard)"
}

# The window the window manager made active, once it is not $1.
active_other_than() {
    local id
    for _ in $(seq 1 25); do
        id=$(xdotool getactivewindow 2>/dev/null)
        [ -n "$id" ] && [ "$id" != "$1" ] && { echo "$id"; return; }
        sleep 0.2
    done
}

# A message box's width in its frame; openbox's frame extents are added to
# the client's width.
frame_width() {
    local w left right
    [ -n "$1" ] || { echo 0; return; }
    w=$(xwininfo -id "$1" | awk '/^ *Width/ {print $NF}')
    read -r left right < <(xprop -id "$1" _NET_FRAME_EXTENTS | awk -F'[=,]' '{print $2, $3}')
    echo $((w + left + right))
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
# The Edit menu acts where the user left the cursor or the selection.
place_cases "MULTIPLE COPIES sheet width" "$ups" 320.00 3 1
# Shift+Tab and Tab between the sheet width and height, a click into the
# width from another field: each selects the whole text. The width is tidied
# as it is left.
xdotool key Tab
sleep 0.3
paste_into_focus "$ups" 475.00
xdotool key shift+Tab
sleep 0.3
selected_whole "MULTIPLE COPIES: Shift+Tab into the sheet width selects its whole text" "$ups" 320.00
xdotool key Tab
sleep 0.3
selected_whole "MULTIPLE COPIES: Tab into the sheet height selects its whole text" "$ups" 475.00
click "$ups" 630 296
click "$ups" 178 158
selected_whole "MULTIPLE COPIES: a click into the sheet width selects its whole text" "$ups" 320.00
# A click on the disabled PDF Filename field leaves the focus in the job description.
click "$ups" 630 296
click "$ups" 450 431
paste_into_focus "$ups" "Job 9"
check "MULTIPLE COPIES: Paste after a click on the disabled PDF Filename" "Job 9" "$(focused_text "$ups")"
place_cases "MULTIPLE COPIES job description" "$ups" "hello world" 6 BIG-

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
# The description: a click into it selects its whole text; the Edit menu
# acts where the user left the cursor or the selection.
click "$book" 477 284
paste_into_focus "$book" "[filename] [date]"
click "$book" 317 166
click "$book" 477 284
selected_whole "book: a click into the description selects its whole text" "$book" "[filename] [date]"
place_cases "book description" "$book" "hello world" 6 BIG-
# The selection is kept when the window is active again.
paste_into_focus "$book" "hello world"
xdotool key End shift+Left shift+Left shift+Left shift+Left shift+Left
sleep 0.2
front "$main"
front "$book"
set_clipboard "-"
edit_menu "$book" Copy
check "book: the description's selection kept when the window is active again" world "$(clipboard)"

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

# The Edit menu from the keyboard (Alt+E, then the item's letter) acts at the
# cursor and on the selection left in the field, and a length field is not
# tidied by the bar taking the focus:
# key_case WHAT WINDOW TEXT KEYS LETTER CLIPBOARD TEXT-AFTER CLIPBOARD-AFTER
key_case() {
    paste_into_focus "$2" "$3"
    # shellcheck disable=SC2086 # one key name a word
    xdotool key --delay 40 $4
    sleep 0.2
    set_clipboard "$6"
    xdotool key alt+e
    sleep 0.4
    xdotool key "$5"
    sleep 0.3
    check "$1: clipboard after Alt+E $5" "$8" "$(clipboard)"
    check "$1: text after Alt+E $5" "$7" "$(focused_text "$2")"
}

# Paste at the cursor and over the selection, Copy and Delete of the
# selection, in the focused field holding TEXT, the selection running from
# FIRST (0-based) to the end: key_cases WHAT WINDOW TEXT FIRST PASTED
key_cases() {
    local what=$1 w=$2 text=$3 first=$4 pasted=$5 to_first="Home" select i
    for ((i = 0; i < first; i++)); do to_first+=" Right"; done
    select="$to_first shift+End"
    local head=${text:0:first} tail=${text:first}
    key_case "$what" "$w" "$text" "$to_first" p "$pasted" "$head$pasted$tail" "$pasted"
    key_case "$what" "$w" "$text" "$select" p "$pasted" "$head$pasted" "$pasted"
    key_case "$what" "$w" "$text" "$select" c - "$text" "$tail"
    key_case "$what" "$w" "$text" "$select" d - "$head" -
}

front "$ups"
click "$ups" 630 296
click "$ups" 178 158
key_cases "MULTIPLE COPIES sheet width, Edit from the keyboard" "$ups" 320 1 9
click "$ups" 630 296
key_cases "MULTIPLE COPIES job description, Edit from the keyboard" "$ups" "alpha gamma" 6 beta
front "$book"
click "$book" 477 284
key_cases "book description, Edit from the keyboard" "$book" "alpha gamma" 6 beta

# Escape closes the Edit menu, opened by Alt+E or with the mouse, and gives
# the keys back to the field: what is typed next lands at the cursor or over
# the selection left there, as the bar draws no title taking the keys.
# escape_case WHAT WINDOW TEXT KEYS HOW TYPED TEXT-AFTER (HOW: alt+e or mouse)
escape_case() {
    local x y bar
    paste_into_focus "$2" "$3"
    # shellcheck disable=SC2086 # one key name a word
    xdotool key --delay 40 $4
    sleep 0.2
    if [ "$5" = mouse ]; then
        read -r x y _ _ < <(client_area "$2")
        bar=$(bar_height "$2")
        xdotool mousemove $((x + 15)) $((y + bar / 2)) click 1
    else
        xdotool key alt+e
    fi
    sleep 0.4
    xdotool key Escape
    sleep 0.3
    xdotool type --delay 60 "$6"
    sleep 0.3
    check "$1: \"$6\" typed after $5 and Escape" "$7" "$(focused_text "$2")"
}

front "$ups"
click "$ups" 630 296
click "$ups" 178 158
escape_case "MULTIPLE COPIES sheet width, at the cursor" "$ups" 320 "Home Right" alt+e 9 3920
escape_case "MULTIPLE COPIES sheet width, over the selection" "$ups" 320 "Home Right shift+Right" alt+e 9 390
escape_case "MULTIPLE COPIES sheet width, over the selection" "$ups" 320 "Home Right shift+Right" mouse 9 390
front "$book"
click "$book" 477 284
six="Home Right Right Right Right Right Right"
escape_case "book description, at the cursor" "$book" "alpha gamma" "$six" alt+e "big " "alpha big gamma"
escape_case "book description, over the selection" "$book" "alpha gamma" "$six shift+End" alt+e beta "alpha beta"
escape_case "book description, over the selection" "$book" "alpha gamma" "$six shift+End" mouse beta "alpha beta"

# Another window made active and this one again, by the window manager or by
# Alt+Tab: the sheet width keeps its text, untidy or not, the selection "2"
# and its undo. window_away_case WHAT TEXT HOW PASTED-OVER-2
window_away_case() {
    front "$ups"
    click "$ups" 630 296
    click "$ups" 178 158
    paste_into_focus "$ups" "$2"
    xdotool key --delay 40 Home Right shift+Right
    sleep 0.2
    if [ "$3" = alt+Tab ]; then
        xdotool key alt+Tab
        sleep 0.5
        check "$1: Alt+Tab made another window active" yes \
            "$([ "$(xdotool getactivewindow 2>/dev/null)" != "$ups" ] && echo yes || echo no)"
    else
        front "$main"
    fi
    front "$ups"
    set_clipboard 9
    edit_menu "$ups" Paste
    xdotool key ctrl+z
    sleep 0.2
    check "$1: Ctrl+Z after Paste over the selection kept" "$2" "$(focused_text "$ups")"
    paste_into_focus "$ups" "$2"
    xdotool key --delay 40 Home Right shift+Right
    sleep 0.2
    if [ "$3" = alt+Tab ]; then xdotool key alt+Tab; else front "$main"; fi
    sleep 0.5
    front "$ups"
    set_clipboard 9
    edit_menu "$ups" Paste
    check "$1: Paste over the selection kept" "$4" "$(focused_text "$ups")"
}
window_away_case "MULTIPLE COPIES sheet width untidy, another window active and back" 321 activate 391
window_away_case "MULTIPLE COPIES sheet width tidy, another window active and back" 321.00 activate 391.00
window_away_case "MULTIPLE COPIES sheet width untidy, Alt+Tab and back" 321 alt+Tab 391
# Left for another field of the window, the field is tidied.
click "$ups" 630 296
click "$ups" 178 158
check "MULTIPLE COPIES sheet width tidied when left for another field" 391.00 "$(focused_text "$ups")"

# A drag into the sheet width that does not have the focus: from the right
# end of "320.00" to between "32" and "0.00" selects "0.00". Where these
# places are on this display is found first by clicks into the focused field
# (the text stands at its right): the first place rightwards where the cursor
# lands at the end, then leftwards from there the place before "0.00".
front "$ups"
click "$ups" 178 158
paste_into_focus "$ups" 320.00
read -r ux uy _ _ < <(client_area "$ups")
ubar=$(bar_height "$ups")
suffix_at() { # the text from where a click at x puts the cursor to the end
    click "$ups" "$1" 158
    set_clipboard "-"
    xdotool key shift+End ctrl+c
    sleep 0.2
    clipboard
}
end="" between=""
for ((x = 178; x <= 260; x++)); do
    if [ "$(suffix_at "$x")" = - ]; then end=$x; break; fi
done
for ((x = ${end:-0}; x >= 150; x--)); do
    if [ "$(suffix_at "$x")" = 0.00 ]; then between=$x; break; fi
done
if [ -z "$end" ] || [ -z "$between" ]; then
    echo "FAIL MULTIPLE COPIES sheet width: the text's end or the place before \"0.00\" not found"
    failures=$((failures + 1))
else
    for drag in "$end $between 0.00" "$between $end 0.00"; do
        read -r from to selected <<<"$drag"
        click "$ups" 630 296
        xdotool mousemove $((ux + from)) $((uy + ubar + 158)) mousedown 1
        sleep 0.2
        for step in 1 2 3 4; do
            xdotool mousemove $((ux + from + (to - from) * step / 4)) $((uy + ubar + 158))
            sleep 0.05
        done
        xdotool mouseup 1
        sleep 0.3
        set_clipboard "-"
        edit_menu "$ups" Copy
        check "MULTIPLE COPIES sheet width: a drag from x $from to x $to selects" "$selected" "$(clipboard)"
    done
fi

# A paste or typing with a unit converts at once; one Undo, from the menu or
# Ctrl+Z, brings back the text before it. unit_case WHAT HOW UNDO
unit_case() {
    front "$ups"
    click "$ups" 178 158
    paste_into_focus "$ups" 320.00
    click "$ups" 630 296
    click "$ups" 178 158
    if [ "$2" = paste ]; then
        set_clipboard 8.5in
        edit_menu "$ups" Paste
    else
        xdotool type --delay 60 8.5in
        sleep 0.3
    fi
    if [ "$3" = menu ]; then edit_menu "$ups" Undo; else xdotool key ctrl+z; sleep 0.2; fi
    check "$1" 320.00 "$(focused_text "$ups")"
}
unit_case "MULTIPLE COPIES sheet width: \"8.5in\" pasted, then Edit > Undo" paste menu
unit_case "MULTIPLE COPIES sheet width: \"8.5in\" typed, then Ctrl+Z" type ctrl+z
# The conversion itself.
click "$ups" 630 296
click "$ups" 178 158
xdotool type --delay 60 8.5in
sleep 0.3
check "MULTIPLE COPIES sheet width: \"8.5in\" typed converts at once" 215.90 "$(focused_text "$ups")"

# Choosers say what they are for; short message boxes show their whole title.
# refused_choice WINDOW X Y TITLE FILE WHAT MESSAGE: a click at x y of the
# window opens a chooser that must be titled TITLE; FILE chosen in it is
# refused with MESSAGE, whose box's width is kept in `boxes`.
refused_choice() {
    local chooser box
    click "$1" "$2" "$3"
    chooser=$(active_other_than "$1")
    check "$6: the chooser's title" "$4" "$(xdotool getwindowname "$chooser" 2>/dev/null)"
    xdotool type --delay 20 "$5"
    xdotool key Return
    sleep 0.5
    box=$(active_other_than "$chooser")
    check "$6: the box \"$7\" shown" TESSARIN "$(xdotool getwindowname "$box" 2>/dev/null)"
    boxes+=("$7:$(frame_width "$box")")
    xdotool windowactivate --sync "$box" key Return 2>/dev/null
    sleep 0.5
}
printf 'no presets\n' >"$work/plain.txt"
: >"$work/a.pdf"
boxes=()
front "$defaults"
click "$defaults" 189 519
chooser=$(active_other_than "$defaults")
check "SET DEFAULTS: the Export chooser's title" "Export Defaults" "$(xdotool getwindowname "$chooser" 2>/dev/null)"
xdotool key Escape
sleep 0.5
front "$defaults"
refused_choice "$defaults" 344 519 "Import Defaults" "$work/plain.txt" "SET DEFAULTS: Import" "Invalid Default File"
front "$ups"
click "$ups" 178 158
paste_into_focus "$ups" 100
refused_choice "$ups" 450 491 "Select PDF files to be modified" "$work/a.pdf" "MULTIPLE COPIES" "Improper Print area"

# The narrowest frame in which openbox draws the title whole, measured by the
# widget tests' run on this display with a window framed as the boxes are.
probe=$(dirname "$app")/tests/foundation_widgets_ui_tests
narrowest=""
if [ -x "$probe" ]; then
    narrowest=$(TESSARIN_TITLE_RUN=measure QT_QPA_PLATFORM=xcb "$probe" \
        --gtest_filter=message_box_title.is_drawn_whole_by_openbox 2>/dev/null |
        sed -n 's/.*whole in a frame from \([0-9]*\) px wide.*/\1/p')
fi
for entry in "${boxes[@]}"; do
    what=${entry%%:*} width=${entry#*:}
    if [ -z "$narrowest" ]; then
        echo "FAIL \"$what\": no measure of the title from $probe"; failures=$((failures + 1))
    elif [ "$width" -ge "$narrowest" ]; then
        echo "ok   \"$what\": frame $width px, the title whole from $narrowest px"
    else
        echo "FAIL \"$what\": frame $width px, the title cut below $narrowest px"; failures=$((failures + 1))
    fi
done


# ---- Boxes after a chooser: over the window that asked ------------------------
# A box that follows a chooser is transient for the window whose action asked
# (WM_TRANSIENT_FOR names it) and centred over it. Figures: the box's centre
# and the window's, on the screen.
centre_of() { # window id: the centre of its client area
    local x y w h
    read -r x y w h < <(client_area "$1")
    echo $((x + w / 2)) $((y + h / 2))
}
box_over() { # WINDOW X Y FILE WHAT [KEYS]: a click at x y opens a chooser; FILE chosen gives a box
    local chooser box parent bx by wx wy
    front "$1"
    click "$1" "$2" "$3"
    chooser=$(active_other_than "$1")
    [ -n "$chooser" ] || { echo "FAIL $5: no chooser"; failures=$((failures + 1)); return; }
    xdotool key --delay 40 ctrl+a
    xdotool type --delay 20 "$4"
    xdotool key Return
    sleep 0.8
    box=$(active_other_than "$chooser")
    if [ -z "$box" ] || [ "$box" = "$1" ]; then
        echo "FAIL $5: no box after the chooser"; failures=$((failures + 1)); return
    fi
    parent=$(xprop -id "$box" WM_TRANSIENT_FOR 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')
    read -r bx by < <(centre_of "$box")
    read -r wx wy < <(centre_of "$1")
    check "$5: the box is transient for its window" "$(printf '0x%x' "$1")" "${parent:-none}"
    if [ $(((bx - wx) * (bx - wx) + (by - wy) * (by - wy))) -le 25 ]; then
        echo "ok   $5: box centred at $bx,$by, window at $wx,$wy"
    else
        echo "FAIL $5: box centred at $bx,$by, window at $wx,$wy"; failures=$((failures + 1))
    fi
    xdotool windowactivate --sync "$box" key Return 2>/dev/null
    sleep 0.5
}
box_over "$defaults" 344 519 "$work/plain.txt" "SET DEFAULTS: Import \"Invalid Default File\""
box_over "$defaults" 189 519 "$work/exported.txt" "SET DEFAULTS: Export \"Defaults saved as\""
front "$ups"
click "$ups" 178 158
paste_into_focus "$ups" 100
box_over "$ups" 450 491 "$work/a.pdf" "MULTIPLE COPIES: \"Improper Print area\""
box_over "$info" 608 127 "$work/a.pdf" "PDF INFO: \"Unable to open a.pdf\""
# ---- end of the boxes after a chooser ------------------------------------------

echo "$failures failure(s)"
[ "$failures" -eq 0 ]
