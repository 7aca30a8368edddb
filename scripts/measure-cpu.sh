#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# CPU of the game measured from outside, each run on an X server of its own,
# all at the same time: in play (a player pressing arrows and space) and on
# the idle title screen, each once with a sound device open (SDL's dummy
# driver, which consumes the mix at the real rate as a sound card does) and
# once without one (--nosound); and the yardstick, a bare C loop that sleeps
# to absolute 40 ms deadlines, and (where Qt's development files are) a
# bare Qt window waiting as the game does, with and without one small
# picture a tick. For each: the process's CPU as a share of one
# core over the window, its wake-ups per second (voluntary context switches:
# every sleep that ends is one) of the main thread and of all its threads,
# and its X server's CPU beside it. Given a second program (an older build),
# both are measured side by side in the same window, so a change is judged
# against the same load.
#
# usage: measure-cpu.sh VINDELKAST [SECONDS] [OTHER_VINDELKAST]
set -euo pipefail

program=$1 seconds=${2:-60} other=${3:-}
for tool in Xvfb xdotool cc; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  # The servers and games write into the folder until they are gone.
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The yardstick: what a 25 Hz loop that does nothing costs.
cat >"$work/yard.c" <<'C'
#include <time.h>
int main(void)
{
    struct timespec next;
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (;;) {
        next.tv_nsec += 40000000L;
        if (next.tv_nsec >= 1000000000L) {
            next.tv_nsec -= 1000000000L;
            ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, 0);
    }
}
C
cc -O2 -o "$work/yard" "$work/yard.c"

# Two more yardsticks, for where the game's floor lies: a shown Qt window
# whose loop waits for 40 ms deadlines as the game's clock does (a precise
# timer started for each wait), and the same sending one picture of 11 832
# bytes a tick, as much as the title's animation changes.
cat >"$work/qtyard.cpp" <<'CPP'
#include <QApplication>
#include <QBasicTimer>
#include <QWidget>
#include <xcb/xcb.h>
#include <chrono>
#include <cstdlib>
#include <vector>
struct Wake : QObject {
    QBasicTimer timer;
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::Timer)
            return QObject::event(e);
        timer.stop();
        return true;
    }
};
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const bool put = argc > 1;
    QWidget window;
    window.resize(320, 400);
    window.show();
    xcb_connection_t* c = app.nativeInterface<QNativeInterface::QX11Application>()->connection();
    const xcb_window_t id = static_cast<xcb_window_t>(window.winId());
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, id, 0, nullptr);
    std::vector<std::uint32_t> pixels(87 * 34, 0x224488);
    Wake wake;
    using clock = std::chrono::steady_clock;
    auto deadline = clock::now();
    for (unsigned n = 0;; ++n) {
        deadline += std::chrono::milliseconds(40);
        for (auto left = deadline - clock::now(); left > clock::duration::zero(); left = deadline - clock::now()) {
            if (!wake.timer.isActive())
                wake.timer.start(static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count()),
                                 Qt::PreciseTimer, &wake);
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        wake.timer.stop();
        if (put) {
            pixels[n % pixels.size()] ^= 0xffffff;
            xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, id, gc, 87, 34, 10, 10, 0, 24, 87 * 34 * 4,
                          reinterpret_cast<const std::uint8_t*>(pixels.data()));
            xcb_flush(c);
        }
    }
}
CPP
qt_yards=()
if command -v g++ >/dev/null && pkg-config --exists Qt6Widgets xcb &&
  g++ -O2 -std=c++20 -fPIC -o "$work/qtyard" "$work/qtyard.cpp" $(pkg-config --cflags --libs Qt6Widgets xcb) 2>/dev/null; then
  qt_yards=(qt_yard qt_put_yard)
else
  echo "no Qt yardsticks: g++, Qt 6 Widgets or xcb's development files are missing"
fi

hz=$(getconf CLK_TCK)
# ticks PID: user + system clock ticks of a process so far.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# server NAME: an X server of its own; sets DISPLAY_<NAME> and XPID_<NAME>.
server() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/$1.display" 2>/dev/null &
  pids+=($!)
  eval "XPID_$1=$!"
  for (( i = 0; i < 50; i++ )); do [[ -s $work/$1.display ]] && break; sleep 0.1; done
  eval "DISPLAY_$1=:$(cat "$work/$1.display")"
}

game() { # game NAME PROGRAM [OPTIONS...]: the program on that server; sets GPID_<NAME>
  local display
  eval "display=\$DISPLAY_$1"
  mkdir -p -m 700 "$work/$1/runtime" "$work/$1/config/Kavlo"
  printf '[General]\nhasDisplayedInstructions=1\n' >"$work/$1/config/Kavlo/Marvo447447.conf"
  DISPLAY=$display QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work/$1/config" XDG_RUNTIME_DIR="$work/$1/runtime" \
    SDL_AUDIODRIVER=dummy "$2" "${@:3}" >"$work/$1.log" 2>&1 &
  pids+=($!)
  eval "GPID_$1=$!"
}

kinds=(play title play_nosound title_nosound)
builds=(new)
[[ -n $other ]] && builds+=(old)
runs=()
for b in "${builds[@]}"; do for k in "${kinds[@]}"; do runs+=("${k}_$b"); done; done
runs+=(yard "${qt_yards[@]}")
for n in "${runs[@]}"; do server "$n"; done
for b in "${builds[@]}"; do
  exe=$program
  [[ $b == old ]] && exe=$other
  game "play_$b" "$exe"; game "title_$b" "$exe"
  game "play_nosound_$b" "$exe" --nosound; game "title_nosound_$b" "$exe" --nosound
done
DISPLAY=$DISPLAY_yard "$work/yard" &
pids+=($!); GPID_yard=$!
if (( ${#qt_yards[@]} )); then
  DISPLAY=$DISPLAY_qt_yard QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work" "$work/qtyard" >/dev/null 2>&1 &
  pids+=($!); GPID_qt_yard=$!
  DISPLAY=$DISPLAY_qt_put_yard QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work" "$work/qtyard" put >/dev/null 2>&1 &
  pids+=($!); GPID_qt_put_yard=$!
fi
sleep 3

# The player: space to start (and to start again after a game over), then
# arrows held for a moment and space now and then, until the window ends.
player() { # player DISPLAY
  export DISPLAY=$1
  window=$(xdotool search --onlyvisible --name 'Vindelkast' | head -1)
  xdotool windowfocus "$window" 2>/dev/null || true
  arrows=(Left Right Up Down)
  while true; do
    xdotool key space
    for (( k = 0; k < 6; k++ )); do
      a=${arrows[$(( RANDOM % 4 ))]}
      xdotool keydown "$a"; sleep 0.3; xdotool keyup "$a"; sleep 0.2
    done
  done
}
for n in "${runs[@]}"; do
  [[ $n == play* ]] || continue
  eval "player \"\$DISPLAY_$n\"" >/dev/null 2>&1 &
  pids+=($!)
done
sleep 2

# wakeups PID: voluntary context switches of all its threads so far.
wakeups() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }'; }
# mainWakeups PID: the same of its main thread alone.
mainWakeups() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$1/task/$1/status"; }

declare -A before
for n in "${runs[@]}"; do
  eval "p=\$GPID_$n; xp=\$XPID_$n"
  before[g$n]=$(ticks "$p"); before[x$n]=$(ticks "$xp")
  before[w$n]=$(wakeups "$p"); before[m$n]=$(mainWakeups "$p")
done
sleep "$seconds"
echo "load average before the end: $(cut -d' ' -f1-3 /proc/loadavg)"
share() { awk -v t="$1" -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.2f %%", 100 * t / hz / s }'; }
rate() { awk -v n="$1" -v s="$seconds" 'BEGIN { printf "%.1f/s", n / s }'; }
# perWakeup TICKS WAKEUPS: the process's CPU for each wake-up of its main
# thread (on the title, each tick), to hold against the yardsticks'.
perWakeup() { awk -v t="$1" -v n="$2" -v hz="$hz" 'BEGIN { if (n > 0) printf "%.0f", 1e6 * t / hz / n; else printf "-" }'; }
for n in "${runs[@]}"; do
  eval "p=\$GPID_$n; xp=\$XPID_$n"
  g=$(ticks "$p"); x=$(ticks "$xp"); w=$(wakeups "$p"); m=$(mainWakeups "$p")
  echo "$n: process $(share $(( g - before[g$n] ))), wake-ups $(rate $(( w - before[w$n] )))" \
    "(main thread $(rate $(( m - before[m$n] ))), $(perWakeup $(( g - before[g$n] )) $(( m - before[m$n] ))) µs each)," \
    "X server $(share $(( x - before[x$n] )))"
done
