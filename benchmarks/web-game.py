#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The browser game's three figures, each printed beside its yardstick from
the same run:

  replay   a 45 000-tick key script replayed by the WebAssembly core in node
           against vindelkast-sim replaying it natively (goal: at least 0.4
           of the native ticks per second)
  size     everything the page loads, gzipped (goal: at most 250 KB)
  load     navigation to the first picture in headless Chromium, cold cache,
           from a portal on loopback, against a page of ours that only
           compiles and instantiates a WebAssembly module of the same size
           (the game's own, not run) and draws one picture, served the same
           way (goal: at most 2 times it)

usage: web-game.py BUILD_DIR   (the build with the portal, the runner and web/)"""

import gzip
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "portal", "tests", "browser"))
import devtools  # noqa: E402

TICKS = 45000
RUNS = 5


def long_script(path):
    """A game of random presses, held for a few ticks each, from one seed."""
    rng = random.Random(7)
    lines, tick = ["# seed: 7", "0 -", "10 F", "14 -"], 20
    while tick < TICKS - 1:
        lines.append(f"{tick} {rng.choice(['R', 'L', 'U', 'D', 'F', 'RF', 'LF', 'UF', 'DF', '-'])}")
        tick += rng.randint(4, 20)
    lines.append(f"{TICKS - 1} -")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def replay(build, folder, scratch):
    script = os.path.join(scratch, "long.keys")
    long_script(script)
    sim = os.path.join(build, "tools", "sim", "vindelkast-sim")
    native = []
    for _ in range(RUNS):
        began = time.perf_counter()
        subprocess.run([sim, "--input", script], check=True)
        native.append((time.perf_counter() - began) * 1000)
    wasm = float(subprocess.run(["node", os.path.join(here, "web-replay.mjs"),
                                 os.path.join(folder, "..", "core", "vindelkast-core.mjs"), script, str(TICKS), str(RUNS)],
                                check=True, capture_output=True, text=True).stdout)
    best = min(native)
    print(f"replay   {TICKS} ticks: wasm in node {wasm:.0f} ms, native {best:.0f} ms (best of {RUNS}): "
          f"{best / wasm:.2f} x native ticks per second (goal >= 0.4)")
    return best / wasm >= 0.4


def size(folder):
    total = 0
    parts = []
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as f:
            packed = len(gzip.compress(f.read(), 9))
        total += packed
        parts.append(f"{name} {packed / 1024:.0f}")
    print(f"size     {total / 1024:.0f} KB gzipped (goal <= 250 KB): {', '.join(parts)}")
    return total <= 250 * 1024


def start_portal(binary, folder, scratch, name):
    os.makedirs(os.path.join(scratch, name))
    process = subprocess.Popen([binary, "--listen", "127.0.0.1:0", "--database",
                                os.path.join(scratch, name, "portal.sqlite"), "--web-game", folder],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    match = re.search(r"listening on (http://127\.0\.0\.1:\d+)", process.stdout.readline())
    if not match:
        process.kill()
        raise RuntimeError("the portal did not start")
    return process, match.group(1)


def first_picture(page, url):
    page.command("Network.clearBrowserCache")
    page.goto("about:blank")
    page.goto(url)
    deadline = time.time() + 30
    while time.time() < deadline:
        mark = page.evaluate("(performance.getEntriesByName('vk-first-picture')[0] || {}).startTime")
        if mark:
            return mark
        time.sleep(0.02)
    raise TimeoutError(f"no first picture at {url}")


def load(build, folder, scratch):
    yardstick = os.path.join(scratch, "yardstick")
    shutil.copytree(os.path.join(here, "web-load"), yardstick)
    # The same module as the game's, which the yardstick only instantiates.
    shutil.copy(os.path.join(folder, "vindelkast-core.wasm"), yardstick)
    portal = os.path.join(build, "portal", "vindelkast-portal")
    game, game_base = start_portal(portal, folder, scratch, "game")
    stick, stick_base = start_portal(portal, yardstick, scratch, "stick")
    browser = None
    try:
        browser = devtools.Browser(scratch)
        page = browser.new_page()
        page.command("Network.enable")
        page.command("Network.setCacheDisabled", cacheDisabled=True)
        games, sticks = [], []
        for _ in range(2 * RUNS - 1):
            games.append(first_picture(page, game_base + "/spela/"))
            sticks.append(first_picture(page, stick_base + "/spela/"))
    finally:
        if browser is not None:
            browser.quit()
        for process in (game, stick):
            process.terminate()
            process.wait(timeout=10)
    g, s = statistics.median(games), statistics.median(sticks)
    print(f"load     first picture {g:.0f} ms, yardstick page {s:.0f} ms (medians of {len(games)} by turns, cold cache): "
          f"{g / s:.2f} x (goal <= 2)")
    return g / s <= 2


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build/check"
    folder = os.path.join(build, "web", "spela")
    if not os.path.isfile(os.path.join(folder, "vindelkast-core.wasm")):
        print(f"web-game.py: no browser game in {folder} (build it with emscripten installed)")
        return 2
    scratch = tempfile.mkdtemp(prefix="vk-web-bench-")
    try:
        results = [replay(build, folder, scratch), size(folder), load(build, folder, scratch)]
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
