# Sourced by home_terminal.bash and home_wine.bash: the home_* calls that
# are done the same way on both homes, from each home's own keys and reads:
#
#   _home_down, _home_tab        the keys Down and Tab
#   _home_type TEXT              types TEXT
#   _home_list_shows ROW         the capacity list shows ROW ("005 Gbyte")
#   _home_name_shows NAME        the name box holds NAME

# home_play GIB NAME: picks GIB in the list (1 to 5, 10), types NAME into
# the name box, presses Enter on Play.
home_play() {
  local downs i row
  case $1 in 1 | 2 | 3 | 4 | 5) downs=$(($1 - 1)) ;; 10) downs=5 ;; *) fail "no row for $1 GiB here" ;; esac
  row=$(printf '%03d Gbyte' "$1")
  for ((i = 0; i < downs; i++)); do _home_down; done
  poll 10 "the list to show $1 GiB" _home_list_shows "$row"
  _home_tab
  _home_type "$2"
  poll 10 "the typed name" _home_name_shows "$2"
  _home_list_shows "$row" || fail "the list no longer shows $1 GiB after the name was typed: the name went into it"
  _home_tab
  home_key_enter
}

home_clock_seconds() { clock_seconds "$(home_clock_text)"; }
