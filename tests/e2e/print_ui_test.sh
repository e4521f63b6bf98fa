#!/usr/bin/env bash
# The print path as the player meets it, in an X server of its own with no printer: the about
# box, the print preview (and the board repainted when it closes), Ctrl+P on the set-up screen
# opening the print dialog, which offers a PDF file in the documents folder and prints there,
# Ctrl+P doing nothing once play has started, and Alt+F4 leaving without a question.
# Usage: print_ui_test.sh PATH/TO/sumbrix   (SUMBRIX_E2E_SHOTS=DIR keeps the screenshots)
. "$(dirname "$0")/e2e_lib.sh"
e2e_init print_ui_test "${1:-}"
work=$E2E_WORK
keep() { e2e_keep; }
fail() { e2e_fail "$@"; }
step() { e2e_step "$@"; }

e2e_xvfb 1100x860
# A home of its own, and no print server: the print dialog has only a PDF file to offer.
export HOME="$work/home" CUPS_SERVER="$work/no-cups.sock"
unset XDG_CONFIG_HOME XDG_DOCUMENTS_DIR
mkdir -p "$HOME"
e2e_game --screen 1024x768
e2e_window
game_pid=$GAME_PID main=$WID

shot() { e2e_shot "$1"; }
colour() { e2e_colour "$@"; }
# How many pixels of a client rectangle differ between two screenshots.
differ() { # name1 name2 left top right bottom
    convert "$work/$1.png" -crop "$(($5 - $3))x$(($6 - $4))+$(($3 + ox))+$(($4 + oy))" +repage "$work/a.png"
    convert "$work/$2.png" -crop "$(($5 - $3))x$(($6 - $4))+$(($3 + ox))+$(($4 + oy))" +repage "$work/b.png"
    compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 || true
}
# Nearly black pixels of a screen rectangle: text, not the preview's grey or the page's white.
dark() { # name left top width height
    convert "$work/$1.png" -crop "$4x$5+$2+$3" +repage -colorspace gray -threshold 25% -format "%[fx:int(w*h*(1-mean))]" info:
}
keys() { xdotool windowfocus --sync "$main" 2>/dev/null || true; xdotool key --clearmodifiers "$@"; }
# drawn WINDOW NAME: screenshot NAME of a window; true once it shows more than 8 colours.
drawn() { import -window "$1" "$work/$2.png" && [ "$(identify -format '%k' "$work/$2.png")" -gt 8 ]; }

e2e_shot_client_top start
ox=0 oy=$E2E_CLIENT_TOP
[ "${oy:-0}" -gt 0 ] || fail "no menu bar above the client area"
e2e_board_at "$ox" "$oy"
caption=$(xdotool getwindowname "$main")
echo "  caption: $caption"
case "$caption" in *" -- Version D509 of - Sumbrix") ;; *) fail "the caption is '$caption'" ;; esac

step "the about box"
keys alt+h a
about=$(e2e_wait_other 50) || fail "Help > About opened no window"
[ "$(xdotool getwindowname "$about")" = "About Sumbrix" ] || fail "the about box is titled '$(xdotool getwindowname "$about")'"
e2e_wait 10 drawn "$about" about || fail "the about box is blank"
xdotool key --clearmodifiers Return
e2e_wait_gone || fail "Return did not close the about box (OK is the default button)"

step "the print preview"
keys alt+f v
preview=$(e2e_wait_other 50) || fail "File > Print Preview opened no window"
# With no printer the PDF file is the printer: the preview comes at once, under the frame's caption.
[ "$(xdotool getwindowname "$preview")" = "$caption" ] || fail "File > Print Preview opened '$(xdotool getwindowname "$preview")'"
eval "$(xdotool getwindowgeometry --shell "$preview")"
# The page: a white sheet with the title and 42 lines of black text on it, below the buttons.
page_shown() { shot preview && text=$(dark preview "$X" "$((Y + 40))" "$WIDTH" "$((HEIGHT - 40))") && [ "$text" -gt 2000 ]; }
text=0
e2e_wait 10 page_shown || fail "the preview shows no text ($text dark pixels on the page)"
echo "  $text dark pixels on the page"
xdotool key --clearmodifiers Escape
e2e_wait_gone || fail "Escape did not close the preview"
# Once the game has taken the closing and painted what it uncovered.
e2e_idle || fail "the program does not answer after the preview"
repainted() { shot after-preview && [ "$(differ start after-preview 0 0 1020 700)" -lt 50 ]; }
e2e_wait 5 repainted || fail "the board was not repainted after the preview"

step "Ctrl+P on the set-up screen"
keys ctrl+p
dialog=$(e2e_wait_other 50) || fail "Ctrl+P opened no print dialog"
[ "$(xdotool getwindowname "$dialog")" = "Print" ] || fail "the print dialog is titled '$(xdotool getwindowname "$dialog")'"
e2e_wait 10 drawn "$dialog" print-dialog || fail "the print dialog is blank"
xdotool key --clearmodifiers Return
e2e_wait_gone || fail "the print dialog did not close"
pdf="$HOME/Documents/Sumbrix instructions.pdf"
for _ in $(seq 100); do [ -s "$pdf" ] && break; sleep 0.1; done
[ -s "$pdf" ] || fail "nothing was printed to '$pdf'"
pdftotext -layout "$pdf" - | grep -q "Sumbrix is a game of sums and products" || fail "the PDF holds no instructions"
echo "  printed to $pdf"

step "Ctrl+P once play has started"
click() { xdotool mousemove $(($1 + ox)) $(($2 + oy)) click 1; }
e2e_pick click 200 150 green playing
keys ctrl+p
# Then Help > About, taken after Ctrl+P: the first window to open must be the about box (a print
# dialog would have opened first, and being modal, kept the menu from opening).
keys alt+h a
w=$(e2e_wait_other 50) || fail "Help > About opened no window after Ctrl+P"
[ "$(xdotool getwindowname "$w")" = "About Sumbrix" ] || fail "Ctrl+P during play opened '$(xdotool getwindowname "$w")'"
xdotool key --clearmodifiers Return
e2e_wait_gone || fail "Return did not close the about box"

step "Alt+F4 leaves"
keys alt+F4
e2e_wait_exit "$game_pid" 10
[ "$E2E_STATUS" -eq 0 ] || fail "the program left with status $E2E_STATUS"
keep
echo "print_ui_test: OK"
