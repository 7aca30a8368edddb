#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The browser game as a player meets it, served by a portal on loopback and
played in headless Chromium: the canvas equals the headless runner's picture
pixel for pixel after a golden demo's ticks, keys sent through DevTools move
the player, a hidden page stands still, a finished game's score registers
through the page's login form and shows on the portal's table, and at a
phone's size the picture fits and the on-screen keys move the player, and
the rules in both languages name the keys the player chose in the page's
keys dialog. Pictures of the page at desktop and phone sizes are left in the
output folder.

usage: web_game_test.py PORTAL SIM WEB_GAME_FOLDER GOLDEN_FOLDER OUTPUT_FOLDER
Exit 77 (skipped) when Chromium is not installed."""

import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "portal", "tests",
                                "browser"))
import devtools  # noqa: E402

MAIL = "webbspelare@example.se"
PASSWORD = "hemligt1"
# The golden demo and the ticks at which the canvas is compared.
DEMO = "complete-level-1"
COMPARED_TICKS = (1, 52, 300, 791)
# After its keys the demo's player stands still until the ghosts have taken
# every try: the game is over by then with a score above 0.
GAME_OVER_BY = 2200
problems = []


def check(condition, what):
    if not condition:
        problems.append(what)
        print("FAIL:", what)
    return condition


def read_indexed_png(path):
    """The RGB rows of an 8-bit indexed PNG as the runner writes it."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, palette = 8, b"", b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", chunk[:10])
            assert depth == 8 and colour == 3, "an 8-bit indexed picture"
        elif kind == b"PLTE":
            palette = chunk
        elif kind == b"IDAT":
            idat += chunk
        pos += 12 + length
    raw = zlib.decompress(idat)
    rgb, previous, stride = bytearray(), bytearray(width), width + 1
    for y in range(height):
        kind, row = raw[y * stride], bytearray(raw[y * stride + 1:(y + 1) * stride])
        for x in range(width):
            left = row[x - 1] if x > 0 else 0
            up = previous[x]
            upper_left = previous[x - 1] if x > 0 else 0
            if kind == 1:
                row[x] = (row[x] + left) & 255
            elif kind == 2:
                row[x] = (row[x] + up) & 255
            elif kind == 3:
                row[x] = (row[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - upper_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - upper_left)
                row[x] = (row[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else upper_left)) & 255
        for index in row:
            rgb += palette[3 * index:3 * index + 3]
        previous = row
    return width, height, bytes(rgb)


def start_portal(binary, web_game, scratch):
    log = open(os.path.join(scratch, "portal.log"), "w")
    process = subprocess.Popen([binary, "--listen", "127.0.0.1:0", "--database", os.path.join(scratch, "portal.sqlite"),
                                "--password-iterations", "1000", "--web-game", web_game],
                               stdout=subprocess.PIPE, stderr=log, text=True)
    line = process.stdout.readline()
    match = re.search(r"listening on (http://127\.0\.0\.1:\d+)", line)
    if not match:
        process.kill()
        raise RuntimeError("the portal did not start: " + line)
    return process, match.group(1)


def wait_for(page, expression, what, timeout=30):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if page.evaluate(expression):
            return True
        time.sleep(0.05)
    return check(False, what)


def wait_for_quietly(page, expression, timeout):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if page.evaluate(expression):
            return True
        time.sleep(0.05)
    return False


def open_game(page, base):
    page.goto(base + "/spela/?test")
    wait_for(page, "!!window.vindelkastTest", "the page loads its game")
    # The first visit shows the rules, as the desktop's first start does.
    page.evaluate("document.getElementById('textDialog').open && document.querySelector('#textDialog .ok').click()")
    wait_for(page, "vindelkastTest.formOpen() === ''", "the rules close")
    # Past the moment the World stands still after the rules.
    wait_for(page, "vindelkastTest.ticks() > 10", "the game ticks")


KEYS = {"ArrowRight": 39, "ArrowLeft": 37, "ArrowUp": 38, "ArrowDown": 40, "Space": 32, "Enter": 13, "KeyP": 80,
        "KeyA": 65, "ControlLeft": 17}


def key(page, code, down):
    key_name = {"Space": " ", "KeyP": "p", "KeyA": "a", "ControlLeft": "Control"}.get(code, code)
    page.command("Input.dispatchKeyEvent", type="keyDown" if down else "keyUp", code=code, key=key_name,
                 windowsVirtualKeyCode=KEYS[code])


def press(page, code, seconds=0.2):
    key(page, code, True)
    time.sleep(seconds)
    key(page, code, False)


def player(page):
    return page.evaluate("vindelkastTest.state().player")


def compare_canvas(page, sim, golden, scratch):
    keys = os.path.join(golden, DEMO + ".keys")
    with open(keys) as f:
        script = f.read()
    seed = re.search(r"^# seed: *(\d+)", script, re.M).group(1)
    for ticks in COMPARED_TICKS:
        frame = os.path.join(scratch, f"frame-{ticks}.png")
        subprocess.run([sim, "--seed", seed, "--input", keys, "--ticks", str(ticks), "--frame", frame], check=True)
        width, height, expected = read_indexed_png(frame)
        check(page.evaluate(f"vindelkastTest.replay({json.dumps(script)}, {ticks})"), "the page takes the demo")
        rgba = page.evaluate("vindelkastTest.pixels()")
        got = bytes(v for i, v in enumerate(rgba) if i % 4 != 3)
        differing = sum(1 for i in range(0, len(expected), 3) if expected[i:i + 3] != got[i:i + 3])
        check((width, height) == (320, 400) and differing == 0,
              f"the canvas after {ticks} ticks equals the runner's picture ({differing} pixels differ)")


def register_member(page, base):
    page.goto(base + "/registrera/")
    page.submit_after("(function(){const f=(id,v)=>{document.getElementById(id).value=v;};"
                      f"f('mail',{MAIL!r});f('namn','Webbspelare');f('losen',{PASSWORD!r});f('losen2',{PASSWORD!r});"
                      "document.querySelector('form button').click();})()")


def register_score(page, base, golden, sim, scratch):
    with open(os.path.join(golden, DEMO + ".keys")) as f:
        script = f.read()
    page.evaluate(f"vindelkastTest.playScript({json.dumps(script)}, {GAME_OVER_BY})")
    state = page.evaluate("vindelkastTest.state()")
    if not check(state["gameOver"] and state["score"] > 0, f"the played game is over with a score: {state}"):
        return
    score = state["score"]
    # The page's demo of that game replays in the runner to the same end.
    demo_replays_to(page, sim, scratch, "finished", ("tick", "score", "gameOver", "level"))
    # The local table first, as on the desktop: a name, then the table.
    check(page.evaluate("vindelkastTest.formOpen()") == "name", "a finished game is offered to the local table")
    page.evaluate("document.getElementById('tableName').value='Webbspelare';"
                  "document.querySelector('#nameForm .ok').click()")
    wait_for(page, "vindelkastTest.formOpen() === 'table'", "the local table shows")
    row = page.evaluate("Array.from(document.querySelectorAll('#bestGames tbody tr.highlight td'))"
                        ".map(td => td.textContent)")
    check(row[:3] == ["1", "Webbspelare", str(score)], f"the local table holds the game: {row}")
    page.evaluate("document.querySelector('#tableDialog .ok').click()")
    wait_for(page, "vindelkastTest.formOpen() === 'prompt'", "the registration prompt opens", timeout=10)
    check(page.evaluate("document.querySelector('#promptDialog .caption').textContent") == "Registrera/Register",
          "the prompt's caption")
    page.evaluate("document.querySelector('#promptDialog .yes').click()")
    wait_for(page, "vindelkastTest.formOpen() === 'login'", "the login form opens")
    caption = page.evaluate("document.querySelector('#loginDialog .caption').textContent")
    check(caption == f"Registrera din poäng/Register your score ({score})", f"the login caption: {caption}")
    # A wrong password first: the portal's message, and the button asks again.
    page.evaluate(f"document.getElementById('userName').value={MAIL!r};"
                  "document.getElementById('password').value='fel';"
                  "document.querySelector('#loginDialog .ok').click()")
    wait_for(page, "document.querySelector('#loginDialog .ok').textContent === 'Försök igen/Try again'",
             "a wrong password leaves the form open with Try again")
    check(not page.evaluate("document.querySelector('#loginDialog .notice').hidden"), "the portal's message shows")
    page.evaluate(f"document.getElementById('password').value={PASSWORD!r};"
                  "document.querySelector('#loginDialog .ok').click()")
    wait_for(page, "vindelkastTest.formOpen() === 'message'", "the registration is confirmed")
    check(page.evaluate("document.querySelector('#messageDialog .message').textContent") ==
          "Din poäng har registrerats/Your score has been registred", "the confirmation's text")
    page.evaluate("document.querySelector('#messageDialog .ok').click()")
    check(page.evaluate("vindelkastTest.state().score") == 0, "the registered score is cleared from the game")
    page.goto(base + "/")
    cells = page.evaluate("Array.from(document.querySelectorAll('#best tbody tr:first-child td'))"
                          ".map(td => td.textContent)")
    check(cells[1:3] == ["Webbspelare", str(score)], f"the portal's table shows the score: {cells}")


# Some layouts (about one in ten) put boxes on both open sides of the
# player's corner: no arrow walks there, and another game is laid out.
LAYOUTS_TRIED = 3


def walks_in_some_layout(page, start, walk, what):
    """Starts games from the title until one of them lets walk() move the
    player; checks that one did."""
    for layout in range(LAYOUTS_TRIED):
        if layout > 0:
            page.evaluate("document.querySelector('#menu [data-command=newGame]').click()")
            wait_for(page, "vindelkastTest.state().phase === 0", "a new game goes back to the title", timeout=15)
        start()
        wait_for(page, "vindelkastTest.state().phase !== 0 && vindelkastTest.state().player.x > 0",
                 f"a game starts ({what})", timeout=15)
        time.sleep(3)  # the level's start
        before = player(page)
        moved = f"(p => p.x !== {before['x']} || p.y !== {before['y']})(vindelkastTest.state().player)"
        walk(moved)
        after = player(page)
        if after["x"] != before["x"] or after["y"] != before["y"]:
            return True
    return check(False, f"{what} move the player: {before} {after}")


def keys_move_player(page):
    def walk(moved):
        # A box may stand on one side: the arrows in turn until one walks.
        for code in ("ArrowRight", "ArrowDown", "ArrowLeft", "ArrowUp"):
            key(page, code, True)
            done = wait_for_quietly(page, moved, 2)
            key(page, code, False)
            if done:
                break

    # The title: Return starts with the strong helper.
    walks_in_some_layout(page, lambda: press(page, "Enter"), walk, "the arrows")
    # The first key let the page start its audio, and every effect has its voices.
    sound = page.evaluate("vindelkastTest.audio()")
    check(sound["state"] == "running" and sound["voices"] >= 12, f"the page's audio runs: {sound}")


def demo_replays_to(page, sim, scratch, name, fields):
    demo = os.path.join(scratch, f"{name}.keys")
    with open(demo, "w") as f:
        f.write(page.evaluate("vindelkastTest.demo()"))
    dump = os.path.join(scratch, f"{name}.dump.json")
    subprocess.run([sim, "--input", demo, "--dump", dump], check=True)
    with open(dump) as f:
        replayed = json.load(f)
    state = page.evaluate("vindelkastTest.state()")
    check({k: replayed[k] for k in fields} == {k: state[k] for k in fields},
          f"the page's {name} demo replays to the same state: {replayed['tick']} {state['tick']}")


def hidden_page_stands_still(browser, page, sim, scratch):
    # Another tab in front hides the game's page.
    other = browser.new_page()
    other.command("Page.bringToFront")
    wait_for(page, "document.hidden", "the page is hidden behind another tab", timeout=10)
    ticks = page.evaluate("vindelkastTest.ticks()")
    time.sleep(1.0)
    still = page.evaluate("vindelkastTest.ticks()")
    check(page.evaluate("vindelkastTest.paused()") and still == ticks,
          f"a hidden page stands paused ({ticks} then {still} ticks)")
    # The game played live so far, late ticks and all, replays in the runner
    # to the very state the paused page shows.
    demo_replays_to(page, sim, scratch, "live", ("tick", "phase", "score", "player", "ghosts", "boxes"))
    page.command("Page.bringToFront")
    wait_for(page, "!document.hidden", "the page shows again", timeout=10)
    time.sleep(0.5)
    check(page.evaluate("vindelkastTest.paused()") and page.evaluate("vindelkastTest.ticks()") == still,
          "the game stays paused when the page shows again")
    press(page, "KeyP")
    time.sleep(0.5)
    check(not page.evaluate("vindelkastTest.paused()") and page.evaluate("vindelkastTest.ticks()") > still,
          "P goes on after the pause")


def phone(page, base, output):
    page.command("Emulation.setDeviceMetricsOverride", width=390, height=844, deviceScaleFactor=2, mobile=True)
    page.command("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    open_game(page, base)
    box = page.evaluate("(() => { const r = document.getElementById('picture').getBoundingClientRect();"
                        " return [r.left, r.top, r.right, r.bottom]; })()")
    check(box[0] >= 0 and box[2] <= 390 and box[3] <= 844, f"the picture fits a phone's screen: {box}")
    check(page.evaluate("document.documentElement.scrollWidth") <= 390, "the page fits a phone's width")

    def touch(action, seconds=0.0, until=None):
        r = page.evaluate(f"(() => {{ const r = document.querySelector('#touch [data-action={action}]')"
                          ".getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()")
        point = [{"x": r[0], "y": r[1]}]
        page.command("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)
        # A loaded machine (the whole suite at once) may run the page's ticks
        # late for seconds: hold the arrow long enough for a step.
        done = wait_for_quietly(page, until, 6) if until else time.sleep(seconds)
        page.command("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
        return done

    check(page.evaluate("getComputedStyle(document.getElementById('touch')).display") != "none",
          "the on-screen keys show on a touch screen")
    def walk(moved):
        for action in ("right", "down", "left", "up"):
            if touch(action, until=moved):
                break

    walks_in_some_layout(page, lambda: touch("start", 0.5), walk, "the on-screen arrows")
    data = page.command("Page.captureScreenshot", format="png")["data"]
    with open(os.path.join(output, "spela-phone.png"), "wb") as f:
        f.write(__import__("base64").b64decode(data))


def click(page, selector):
    """A mouse click in the middle of the element, as a player's."""
    x, y = page.evaluate(f"(() => {{ const r = document.querySelector({json.dumps(selector)})"
                         ".getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()")
    for kind in ("mousePressed", "mouseReleased"):
        page.command("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)


def rules_paragraph(page, selector):
    """The last paragraph of the rules the menu's button opens, and whether
    the dialog's text is only text."""
    page.evaluate(f"document.querySelector('#menu [data-selector=\"{selector}\"]').click()")
    wait_for(page, "vindelkastTest.formOpen() === 'text'", f"the rules ({selector}) open")
    body = "document.querySelector('#textDialog .body')"
    text = page.evaluate(f"{body}.textContent")
    only_text = page.evaluate(f"{body}.children.length === 0")
    return text.split("\n\n")[-1], only_text


def close_rules(page):
    page.evaluate("document.querySelector('#textDialog .ok').click()")
    wait_for(page, "vindelkastTest.formOpen() === ''", "the rules close")


def rules_name_keys(page, base, output):
    open_game(page, base)
    for selector, usual in (("0", "Dina tangenter (knappen Tangenter/Keys): Vänster: Pil vänster; Höger: Pil höger; "
                                  "Upp: Pil upp; Ner: Pil ner; Slå och knuffa: Mellanslag; "
                                  "Starta: Enter eller Num Enter."),
                            ("4", "Your keys (the Tangenter/Keys button): Left: Left arrow; Right: Right arrow; "
                                  "Up: Up arrow; Down: Down arrow; Fire: Space; Start: Enter or Num Enter.")):
        last, _ = rules_paragraph(page, selector)
        check(last == usual, f"the rules ({selector}) name the usual keys: {last!r}")
        close_rules(page)
    # A second key for Left and Left Ctrl in place of Space, as a player
    # chooses them: a click on the place, then the key.
    page.evaluate("document.querySelector('#menu [data-command=keys]').click()")
    wait_for(page, "vindelkastTest.formOpen() === 'keys'", "the keys dialog opens")
    for action, place, code in (("left", 1, "KeyA"), ("fire", 0, "ControlLeft")):
        click(page, f"#keysDialog button[data-action={action}][data-place=\"{place}\"]")
        key(page, code, True)
        key(page, code, False)
    # The dialog names the keys as the rules do.
    names = page.evaluate("Array.from(document.querySelectorAll('#keysDialog button[data-action]'))"
                          ".map(b => b.textContent)")
    check(names[:2] == ["Pil vänster/Left arrow", "A"] and names[8] == "Vänster Ctrl/Left Ctrl",
          f"the keys dialog names the chosen keys: {names}")
    page.screenshot(os.path.join(output, "spela-keys-desktop.png"), 1280, 900, False)
    click(page, "#keysDialog .ok")
    wait_for(page, "vindelkastTest.formOpen() === ''", "the keys dialog closes")
    last, only_text = rules_paragraph(page, "0")
    check(last == "Dina tangenter (knappen Tangenter/Keys): Vänster: Pil vänster eller A; Höger: Pil höger; "
                  "Upp: Pil upp; Ner: Pil ner; Slå och knuffa: Vänster Ctrl; Starta: Enter eller Num Enter.",
          f"the Swedish rules name the chosen keys: {last!r}")
    check(only_text, "the Swedish rules are text only")
    page.evaluate("document.querySelector('#textDialog .body').scrollTop = 1e6")
    page.screenshot(os.path.join(output, "spela-rules-desktop.png"), 1280, 900, False)
    close_rules(page)
    last, _ = rules_paragraph(page, "4")
    check(last == "Your keys (the Tangenter/Keys button): Left: Left arrow or A; Right: Right arrow; Up: Up arrow; "
                  "Down: Down arrow; Fire: Left Ctrl; Start: Enter or Num Enter.",
          f"the English rules name the chosen keys: {last!r}")
    close_rules(page)


def rules_on_phone(page, output):
    # The keys chosen at the desktop's size are the page's still.
    last, _ = rules_paragraph(page, "4")
    check("Left: Left arrow or A;" in last and "Fire: Left Ctrl;" in last, f"the phone's rules name the keys: {last!r}")
    page.evaluate("document.querySelector('#textDialog .body').scrollTop = 1e6")
    page.screenshot(os.path.join(output, "spela-rules-phone.png"), 390, 844, True)
    close_rules(page)
    page.evaluate("document.querySelector('#menu [data-command=keys]').click()")
    wait_for(page, "vindelkastTest.formOpen() === 'keys'", "the keys dialog opens on a phone")
    fits = page.evaluate("(d => d.getBoundingClientRect().right <= innerWidth && d.scrollWidth <= d.clientWidth)"
                         "(document.getElementById('keysDialog'))")
    check(fits, "the keys dialog with its names fits a phone's width")
    page.screenshot(os.path.join(output, "spela-keys-phone.png"), 390, 844, True)
    page.evaluate("document.querySelector('#keysDialog .cancel').click()")
    wait_for(page, "vindelkastTest.formOpen() === ''", "the keys dialog closes on a phone")


def stored_markup_stays_text(page, base):
    # A key's name in storage that reads as markup is shown as it stands.
    keys = {"left": ["<img src=x onerror=window.shown=1>"], "right": ["ArrowRight"], "up": ["ArrowUp"],
            "down": ["ArrowDown"], "fire": ["Space"], "start": ["Enter"]}
    page.evaluate(f"localStorage.setItem('vindelkast.keys', {json.dumps(json.dumps(keys))})")
    open_game(page, base)
    last, only_text = rules_paragraph(page, "4")
    check(last.startswith("Your keys (the Tangenter/Keys button): Left: <img src=x onerror=window.shown=1>; ")
          and only_text and not page.evaluate("!!window.shown"), f"a stored name shows as text: {last!r}")
    close_rules(page)


def main():
    portal_binary, sim, web_game, golden, output = sys.argv[1:6]
    if shutil.which("chromium") is None and shutil.which("chromium-browser") is None:
        print("skipped: Chromium is not installed")
        return 77
    os.makedirs(output, exist_ok=True)
    scratch = tempfile.mkdtemp(prefix="vk-web-game-")
    portal, base = start_portal(portal_binary, web_game, scratch)
    browser = None
    try:
        browser = devtools.Browser(scratch)
        page = browser.new_page()
        page.command("Emulation.setDeviceMetricsOverride", width=1280, height=900, deviceScaleFactor=1, mobile=False)
        open_game(page, base)
        page.command("Page.bringToFront")
        keys_move_player(page)
        page.screenshot(os.path.join(output, "spela-desktop.png"), 1280, 900, False)
        hidden_page_stands_still(browser, page, sim, scratch)
        compare_canvas(page, sim, golden, scratch)
        register_member(page, base)
        open_game(page, base)
        register_score(page, base, golden, sim, scratch)
        rules_name_keys(page, base, output)
        phone(page, base, output)
        rules_on_phone(page, output)
        stored_markup_stays_text(page, base)
    finally:
        if browser is not None:
            browser.quit()
        portal.terminate()
        try:
            portal.wait(timeout=10)
        except subprocess.TimeoutExpired:
            portal.kill()
        shutil.rmtree(scratch, ignore_errors=True)

    if problems:
        return 1
    print(f"ok: the browser game matches the runner, plays, pauses, registers and names the player's keys;"
          f" pictures in {output}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
