#!/usr/bin/env bash
# The game in a real window: under Xvfb (an X server drawing into memory, with the real GL swap
# of Mesa's software driver), at 1334x750 and 2048x1536, bench_window plays a picture and prints
# frame times, the CPU it uses while rubbing and while nothing moves, and its resident memory,
# once drawing every frame whole and once drawing only what changes (only the frames that change,
# and in them only the part of the window that changed); then it starts the game as a player does
# (intro, menu) and prints the menu's idle frames and resident memory, and last the same window
# with next to nothing in it (the driver's own memory, which every GL program at that size pays).
# When GCompris and Tux Paint are installed, each is started filling the same X server
# (GCompris on GL, as we are), left idle, and measured the same way; the ratios follow.
#
#   bench/window_bench.sh [BUILD_DIR]                 measure (default build folder: build)
#   bench/window_bench.sh --install-peers [BUILD_DIR] first install gcompris-qt and tuxpaint (apt)
set -uo pipefail
# Debian installs both peers under /usr/games.
PATH="$PATH:/usr/games"

if [ "${1:-}" = "--install-peers" ]; then
  shift
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  { $SUDO apt-get update -q && $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends gcompris-qt tuxpaint; } || echo "window_bench: peers not installed"
fi

BUILD="${1:-build}"
BENCH="$BUILD/bin/bench_window"
if [ ! -x "$BENCH" ]; then
  echo "window_bench: $BENCH is missing (build first)"
  exit 1
fi
if ! command -v Xvfb >/dev/null; then
  echo "window_bench: Xvfb is not installed; skipped"
  exit 0
fi

free_display() {
  local n=90
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  echo "$n"
}

# CPU seconds (user + system) a process and its threads have used so far.
cpu_seconds() {
  awk -v hz="$(getconf CLK_TCK)" '{ print ($14 + $15) / hz }' "/proc/$1/stat" 2>/dev/null || echo 0
}

resident_mib() {
  awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status" 2>/dev/null || echo 0
}

# resident_in OUTPUT LABEL: the MiB figure after LABEL on bench_window's "resident memory" line.
resident_in() {
  echo "$1" | awk -v label="$2" '/resident memory/ { for (i = 1; i < NF; i++) if ($i == label) print $(i + 1) }'
}

# Asks a peer to quit, then ends it: Tux Paint answers a quit request with a question.
stop_peer() {
  kill "$1" 2>/dev/null
  for _ in 1 2 3 4 5 6; do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.5
  done
  kill -9 "$1" 2>/dev/null
  wait "$1" 2>/dev/null
}

# measure_peer NAME DISPLAY COMMAND...: starts it, lets it settle 8 s, then samples 10 s idle.
# Prints "NAME CPU% RSS" to stdout.
measure_peer() {
  local name="$1" display="$2"
  shift 2
  DISPLAY=":$display" SDL_AUDIODRIVER=dummy "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep 8
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "$name - -"
    return
  fi
  local before after
  before=$(cpu_seconds "$pid")
  sleep 10
  after=$(cpu_seconds "$pid")
  local rss
  rss=$(resident_mib "$pid")
  stop_peer "$pid"
  echo "$name $(awk -v a="$before" -v b="$after" 'BEGIN { printf "%.1f", (b - a) * 10 }') $rss"
}

for size in 1334x750 2048x1536; do
  display=$(free_display)
  Xvfb ":$display" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  sleep 1
  # Every frame drawn whole (the loop's old way) first, then only what changes.
  DISPLAY=":$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$BENCH" --frame "$size" --always-draw 2>/dev/null
  out=$(DISPLAY=":$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$BENCH" --frame "$size" 2>/dev/null)
  echo "$out"
  ours_cpu=$(echo "$out" | awk -F'CPU' '/jigsaw, still/ { split($2, a, " "); print a[1] }')
  ours_rss=$(resident_in "$out" "open:")
  # The game's start (intro, then the menu) in a process of its own, for the memory the menu holds.
  menu_out=$(DISPLAY=":$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$BENCH" --frame "$size" --menu 2>/dev/null | tail -n +2)
  echo "$menu_out"
  # The same window with next to nothing in it: what the GL driver takes whatever is drawn.
  floor_out=$(DISPLAY=":$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$BENCH" --frame "$size" --floor 2>/dev/null | tail -n +2)
  echo "$floor_out"
  menu_rss=$(resident_in "$menu_out" "screen:")
  floor_rss=$(resident_in "$floor_out" "floor):")
  awk -v p="$ours_rss" -v m="$menu_rss" -v f="$floor_rss" 'BEGIN {
    if (f > 0) printf "  the game above the driver'"'"'s floor: %.1f MiB with a picture open, %.1f MiB with the menu\n", p - f, m - f }'

  peers=()
  if command -v gcompris-qt >/dev/null; then
    peers+=("$(measure_peer GCompris "$display" gcompris-qt --fullscreen --mute --opengl-renderer)")
  fi
  if command -v tuxpaint >/dev/null; then
    peers+=("$(measure_peer "Tux-Paint" "$display" tuxpaint --windowed "--$size" --nosound --nolockfile)")
  fi
  if [ ${#peers[@]} -eq 0 ]; then
    echo "  peers: GCompris and Tux Paint are not installed (bench/window_bench.sh --install-peers)"
  fi
  for line in "${peers[@]}"; do
    read -r name cpu rss <<<"$line"
    if [ "$cpu" = "-" ]; then
      echo "  $name did not start at $size"
      continue
    fi
    awk -v n="$name" -v c="$cpu" -v r="$rss" -v oc="$ours_cpu" -v orss="$ours_rss" 'BEGIN {
      printf "  %-10s idle CPU %5.1f %% of one core, resident %6.1f MiB; ours/theirs: CPU %.2f, memory %.2f\n",
             n, c, r, (c > 0 ? oc / c : 0), (r > 0 ? orss / r : 0) }'
  done
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
done
