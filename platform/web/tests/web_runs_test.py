#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Proven games from the browser page, end to end, with a portal on loopback
and headless Chromium: a game played through the page's own loop with late
ticks registers through the page's login form, the page uploads its
recording and the portal proves it; the same recording with one key
changed, under a raised score, or with another seed stays unproven; the
page's table shows the proven row, and Watch plays it to the very picture
and state the headless runner gives for that recording. Pictures of the
table and of a watched game at desktop and phone sizes are left in the
output folder.

usage: web_runs_test.py PORTAL SIM GAME_POST WEB_GAME_FOLDER GOLDEN_FOLDER OUTPUT_FOLDER
Exit 77 (skipped) when Chromium is not installed."""

import base64
import gzip
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_game_test as game  # noqa: E402
from web_game_test import check, wait_for  # noqa: E402

DEMO = "complete-level-1"
# Every 37th tick the page comes 130 ms late: that tick and the two or
# three that fell due meanwhile run undrawn.
LATE_EVERY, LATE_BY = 37, 130
PLAYED_TICKS = 6000
VERDICT = re.compile(r"run=(\d+) verdict=(\w+) reason=\"([^\"]*)\"")


def verdicts(log_path):
    with open(log_path) as f:
        return {int(m.group(1)): (m.group(2), m.group(3)) for m in VERDICT.finditer(f.read())}


def wait_for_verdict(log_path, run, timeout=60):
    deadline = time.time() + timeout
    while time.time() < deadline:
        found = verdicts(log_path).get(run)
        if found:
            return found
        time.sleep(0.1)
    return None


# A second member, whose registration of the same score and time is a
# registration of its own.
OTHER_MAIL = "andra@example.se"
OTHER_NAME = "Andra spelaren"


def register_other(page, base):
    page.goto(base + "/registrera/")
    page.submit_after("(function(){const f=(id,v)=>{document.getElementById(id).value=v;};"
                      f"f('mail',{OTHER_MAIL!r});f('namn',{OTHER_NAME!r});f('losen',{game.PASSWORD!r});"
                      f"f('losen2',{game.PASSWORD!r});document.querySelector('form button').click();}})()")


def upload(base, query, recording, mail=game.MAIL):
    request = urllib.request.Request(base + "/api/v1/runs?" + query, data=gzip.compress(recording.encode()),
                                     method="POST")
    login = base64.b64encode(f"{mail}:{game.PASSWORD}".encode()).decode()
    request.add_header("Authorization", "Basic " + login)
    request.add_header("Content-Type", "application/gzip")
    try:
        with urllib.request.urlopen(request, timeout=30) as reply:
            return reply.status, json.load(reply)
    except urllib.error.HTTPError as error:
        return error.code, json.load(error)


def get(base, path):
    with urllib.request.urlopen(base + path, timeout=30) as reply:
        return reply.read()


def runner_end(sim, scratch, name, recording):
    """The runner's last state for a recording: tick, score, game over."""
    path = os.path.join(scratch, name + ".keys")
    with open(path, "w") as f:
        f.write(recording)
    dump = os.path.join(scratch, name + ".json")
    subprocess.run([sim, "--input", path, "--dump", dump], check=True)
    with open(dump) as f:
        state = json.load(f)
    return path, state


def play_and_register(page):
    """The golden demo's keys through the page's loop with late ticks, then
    the page's forms as a player fills them. The score and the game's
    recording as the page keeps it."""
    with open(os.path.join(GOLDEN, DEMO + ".keys")) as f:
        script = f.read()
    page.evaluate(f"vindelkastTest.playScript({json.dumps(script)}, {PLAYED_TICKS}, {LATE_EVERY}, {LATE_BY})")
    state = page.evaluate("vindelkastTest.state()")
    recording = page.evaluate("vindelkastTest.demo()")
    if not check(state["gameOver"] and state["score"] > 0, f"the late game is over with a score: {state}"):
        return None, recording
    check("# late: " in recording, "the page's recording names late ticks")
    wait_for(page, "vindelkastTest.formOpen() === 'name'", "the local table's name form opens")
    page.evaluate("document.querySelector('#nameDialog .cancel').click()")
    wait_for(page, "vindelkastTest.formOpen() === 'table'", "the local table shows")
    page.evaluate("document.querySelector('#tableDialog .ok').click()")
    wait_for(page, "vindelkastTest.formOpen() === 'prompt'", "the registration prompt opens")
    page.evaluate("document.querySelector('#promptDialog .yes').click()")
    wait_for(page, "vindelkastTest.formOpen() === 'login'", "the login form opens")
    # A refused registration sends no recording.
    page.evaluate(f"document.getElementById('userName').value={game.MAIL!r};"
                  "document.getElementById('password').value='fel';"
                  "document.querySelector('#loginDialog .ok').click()")
    wait_for(page, "document.querySelector('#loginDialog .ok').textContent === 'Försök igen/Try again'",
             "a wrong password leaves the form open")
    time.sleep(0.3)
    check(page.evaluate("vindelkastTest.uploads().length") == 0, "a refused registration uploads nothing")
    page.evaluate(f"document.getElementById('userName').value={game.MAIL!r};"
                  f"document.getElementById('password').value={game.PASSWORD!r};"
                  "document.querySelector('#loginDialog .ok').click()")
    wait_for(page, "vindelkastTest.formOpen() === 'message'", "the registration is confirmed")
    page.evaluate("document.querySelector('#messageDialog .ok').click()")
    return state["score"], recording


def tampered(base, post, sim, scratch, log, recording, honest):
    """Uploads with a registration of their own each; none is proven."""
    score, game_time = honest["score"], honest["gameTime"]
    lines = recording.split("\n")
    # One key changed: the first line of keys whose change the runner sees.
    changed = None
    for i, line in enumerate(lines):
        match = re.match(r"^(\d+) (\S+)$", line)
        if not match or int(match.group(1)) < 100:
            continue
        keys = "-" if match.group(2) != "-" else "R"
        candidate = "\n".join(lines[:i] + [f"{match.group(1)} {keys}"] + lines[i + 1:])
        _, end = runner_end(sim, scratch, "changed", candidate)
        if (end["tick"], end["score"]) != (honest["tick"], score):
            changed = candidate
            break
    check(changed is not None, "a key change that alters the game")
    other_seed = re.sub(r"^# seed: (\d+)$", lambda m: f"# seed: {int(m.group(1)) + 1}", recording, flags=re.M)
    variants = [
        ("one key changed", changed or recording, score, game.MAIL),
        ("a raised score", recording, score + 5, game.MAIL),
        ("another seed", other_seed, score, OTHER_MAIL),
    ]
    for what, text, claimed, mail in variants:
        result = subprocess.run([post, base, mail, game.PASSWORD, str(claimed), str(game_time)],
                                capture_output=True, text=True, timeout=60)
        check(result.returncode == 0, f"{what}: the form registers ({result.stdout.strip()})")
        status, answer = upload(base, f"score={claimed}&gametime={game_time}", text, mail)
        if not check(status == 202, f"{what}: the portal takes the upload: {status} {answer}"):
            continue
        verdict = wait_for_verdict(log, answer["run"])
        check(verdict is not None and verdict[0] == "unverified", f"{what}: stays unverified: {verdict}")


def portal_table(page):
    page.evaluate("document.querySelector('#menu [data-command=table]').click()")
    wait_for(page, "vindelkastTest.formOpen() === 'table'", "the table opens")
    page.evaluate("document.getElementById('portalTab').click()")
    wait_for(page, "document.querySelector('#portalGames .status').textContent === ''"
                   " && document.querySelectorAll('#portalTable tbody tr').length > 0", "the portal's table shows")
    return page.evaluate("Array.from(document.querySelectorAll('#portalTable tbody tr')).map(tr =>"
                         " Array.from(tr.cells).map(td => td.textContent))")


def watch(page, sim, scratch, base, run, output):
    page.evaluate("Array.from(document.querySelectorAll('#portalTable tbody button'))"
                  ".find(b => b.textContent === 'Titta/Watch').click()")
    wait_for(page, "vindelkastTest.formOpen() === 'watch' && vindelkastTest.watching().ticks > 25",
             "Watch plays the proven game in the page")
    check(not page.evaluate("document.getElementById('watching').hidden"), "the page says what it is watching")
    check(page.evaluate("document.activeElement.classList.contains('stop')"), "the stop button has the focus")
    page.screenshot(os.path.join(output, "spela-watching-desktop.png"), 1280, 900, False)
    page.evaluate("vindelkastTest.watchToEnd()")
    stored = gzip.decompress(get(base, f"/api/v1/runs/{run}/demo")).decode()
    keys, replayed = runner_end(sim, scratch, "watched", stored)
    state = page.evaluate("vindelkastTest.state()")
    fields = ("tick", "score", "gameOver", "level", "player", "ghosts", "boxes")
    check({k: state[k] for k in fields} == {k: replayed[k] for k in fields},
          f"the watched game ends where the runner's replay does: {state['tick']} {replayed['tick']}")
    frame = os.path.join(scratch, "watched.png")
    subprocess.run([sim, "--input", keys, "--frame", frame], check=True)
    width, height, expected = game.read_indexed_png(frame)
    rgba = page.evaluate("vindelkastTest.pixels()")
    got = bytes(v for i, v in enumerate(rgba) if i % 4 != 3)
    differing = sum(1 for i in range(0, len(expected), 3) if expected[i:i + 3] != got[i:i + 3])
    check(differing == 0, f"the watched game's last picture is the runner's ({differing} pixels differ)")
    check(page.evaluate("vindelkastTest.watching().over"), "the watched game is over")
    check(page.evaluate("document.querySelector('#watching .what').textContent").startswith("Slut/The end"),
          "the page says the watched game ended")
    # Nothing of a watched game is counted: no forms, no upload.
    time.sleep(0.5)
    check(page.evaluate("vindelkastTest.formOpen()") == "watch", "a watched game's end opens no form")
    ticks = page.evaluate("vindelkastTest.ticks()")
    for kind in ("keyDown", "keyUp"):
        page.command("Input.dispatchKeyEvent", type=kind, code="Escape", key="Escape", windowsVirtualKeyCode=27)
    wait_for(page, "vindelkastTest.formOpen() === '' && vindelkastTest.watching() === null",
             "Escape goes back to the player's game")
    wait_for(page, f"vindelkastTest.ticks() > {ticks}", "the player's game goes on")
    check(page.evaluate("vindelkastTest.uploads().length") == 1, "a watched game is never uploaded")


def main():
    global GOLDEN
    portal_binary, sim, post, web_game, GOLDEN, output = sys.argv[1:7]
    if shutil.which("chromium") is None and shutil.which("chromium-browser") is None:
        print("skipped: Chromium is not installed")
        return 77
    os.makedirs(output, exist_ok=True)
    scratch = tempfile.mkdtemp(prefix="vk-web-runs-")
    portal, base = game.start_portal(portal_binary, web_game, scratch)
    log = os.path.join(scratch, "portal.log")
    browser = None
    try:
        browser = game.devtools.Browser(scratch)
        page = browser.new_page()
        page.command("Emulation.setDeviceMetricsOverride", width=1280, height=900, deviceScaleFactor=1, mobile=False)
        game.register_member(page, base)
        register_other(page, base)
        game.open_game(page, base)
        score, recording = play_and_register(page)
        if score is None:
            return 1
        wait_for(page, "vindelkastTest.uploads().length === 1", "the page uploads the registered game")
        uploads = page.evaluate("vindelkastTest.uploads()")
        check(uploads and uploads[0]["ok"], f"the portal takes the page's upload: {uploads}")
        match = re.search(r"run (\d+)", uploads[0]["line"]) if uploads else None
        run = int(match.group(1)) if match else 0
        verdict = wait_for_verdict(log, run)
        check(verdict is not None and verdict[0] == "verified", f"the portal proves the page's game: {verdict}")
        stored = gzip.decompress(get(base, f"/api/v1/runs/{run}/demo")).decode()
        _, honest = runner_end(sim, scratch, "honest", stored)
        check(stored == recording, "the portal holds the recording of the registered game")
        honest["gameTime"] = next(row[2] for row in json.loads(get(base, "/api/v1/top?verified=1"))["rows"])

        tampered(base, post, sim, scratch, log, recording, honest)
        proven = json.loads(get(base, "/api/v1/top?verified=1"))["rows"]
        check([row[1:] for row in proven] == [[score, honest["gameTime"], run]],
              f"only the page's game is proven: {proven}")

        # The table keeps each member's best: the raised score, unproven.
        rows = portal_table(page)
        time_text = game_time_text(honest["gameTime"])
        check(rows == [["1", "Webbspelare", str(score + 5), time_text, ""], ["2", OTHER_NAME, str(score), time_text, ""]],
              f"the tampered scores show unproven: {rows}")
        page.evaluate("document.getElementById('verifiedOnly').click()")
        wait_for(page, "!!document.querySelector('#portalTable tbody td.proven')", "verified only: the proven row")
        rows = page.evaluate("Array.from(document.querySelectorAll('#portalTable tbody tr')).map(tr =>"
                             " Array.from(tr.cells).map(td => td.textContent))")
        check(rows == [["1", "Webbspelare", str(score), time_text, "✓ Titta/Watch"]],
              f"the proven row has its mark and Watch: {rows}")
        page.screenshot(os.path.join(output, "spela-portal-table-desktop.png"), 1280, 900, False)
        watch(page, sim, scratch, base, run, output)

        # At a phone's size: the table and a watched game fit.
        page.command("Emulation.setDeviceMetricsOverride", width=390, height=844, deviceScaleFactor=2, mobile=True)
        game.open_game(page, base)
        page.evaluate("document.getElementById('verifiedOnly').checked = true")
        portal_table(page)
        wide = page.evaluate("Array.from(document.querySelectorAll('body *')).filter(e =>"
                             " e.getBoundingClientRect().right > 390).map(e => e.tagName + '#' + e.id)")
        check(page.evaluate("document.documentElement.scrollWidth") <= 390 and not wide,
              f"the portal's table fits a phone: {wide}")
        page.screenshot(os.path.join(output, "spela-portal-table-phone.png"), 390, 844, True)
        page.evaluate("Array.from(document.querySelectorAll('#portalTable tbody button'))"
                      ".find(b => b.textContent === 'Titta/Watch').click()")
        wait_for(page, "vindelkastTest.formOpen() === 'watch' && vindelkastTest.watching().ticks > 50",
                 "Watch plays on a phone")
        box = page.evaluate("(() => { const r = document.getElementById('picture').getBoundingClientRect();"
                            " return [r.left, r.right, r.bottom]; })()")
        check(box[0] >= 0 and box[1] <= 390 and box[2] <= 844, f"the watched picture fits a phone: {box}")
        page.screenshot(os.path.join(output, "spela-watching-phone.png"), 390, 844, True)
        page.evaluate("document.querySelector('#watching .stop').click()")
        wait_for(page, "vindelkastTest.formOpen() === ''", "the stop button goes back to the game")

        # Without the portal the table says so.
        portal.terminate()
        portal.wait(timeout=10)
        page.evaluate("document.querySelector('#menu [data-command=table]').click()")
        page.evaluate("document.getElementById('portalTab').click()")
        wait_for(page, "document.querySelector('#portalGames .status').textContent.includes('kunde inte hämtas')",
                 "the table says when the portal cannot be reached")
    finally:
        if browser is not None:
            browser.quit()
        if portal.poll() is None:
            portal.terminate()
            try:
                portal.wait(timeout=10)
            except subprocess.TimeoutExpired:
                portal.kill()
        shutil.rmtree(scratch, ignore_errors=True)

    if game.problems:
        return 1
    print(f"ok: the page's late game is proven, tampered ones are not, and Watch replays it; pictures in {output}")
    return 0


def game_time_text(milliseconds):
    seconds = milliseconds // 1000
    return f"{seconds // 60}:{seconds % 60:02d}"


if __name__ == "__main__":
    sys.exit(main())
