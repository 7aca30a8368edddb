#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The portal as a player meets it: headless Chromium registers a member
through /registrera/, the game's own exchange code registers a score for that
member, and the home page then shows it, the member's name as text however
much markup it holds. Pictures of the pages at desktop and phone widths are
left in the output folder.

usage: browser_test.py PORTAL GAME_POST OUTPUT_FOLDER
Exit 77 (skipped) when Chromium is not installed."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402

NAME = "<b>Anna</b> & Co"
MAIL = "anna@example.se"
PASSWORD = "hemligt1"
problems = []


def check(condition, what):
    if not condition:
        problems.append(what)
        print("FAIL:", what)


def start_portal(binary, scratch):
    log = open(os.path.join(scratch, "portal.log"), "w")
    process = subprocess.Popen([binary, "--listen", "127.0.0.1:0", "--database", os.path.join(scratch, "portal.sqlite"),
                                "--password-iterations", "1000"], stdout=subprocess.PIPE, stderr=log, text=True)
    line = process.stdout.readline()
    match = re.search(r"listening on (http://127\.0\.0\.1:\d+)", line)
    if not match:
        process.kill()
        raise RuntimeError("the portal did not start: " + line)
    return process, match.group(1)


def game_post(binary, base, password, score, game_time):
    result = subprocess.run([binary, base, MAIL, password, str(score), str(game_time)], capture_output=True,
                            text=True, timeout=60)
    return result.stdout.strip()


def main():
    portal_binary, post_binary, output = sys.argv[1:4]
    if shutil.which("chromium") is None and shutil.which("chromium-browser") is None:
        print("skipped: Chromium is not installed")
        return 77
    os.makedirs(output, exist_ok=True)
    scratch = tempfile.mkdtemp(prefix="vk-portal-browser-")
    portal, base = start_portal(portal_binary, scratch)
    browser = None
    try:
        browser = devtools.Browser(scratch)
        page = browser.new_page()

        page.goto(base + "/registrera/")
        check(page.evaluate("document.title").startswith("Bli medlem"), "the registration page's title")
        page.screenshot(os.path.join(output, "registrera-phone.png"), 390, 844, True)
        check(page.evaluate("document.documentElement.scrollWidth") <= 390,
              "the registration page fits a phone's width")
        fill = ("(function(){const f=(id,v)=>{document.getElementById(id).value=v;};"
                f"f('mail',{MAIL!r});f('namn',{NAME!r});f('losen',{PASSWORD!r});f('losen2',{PASSWORD!r});"
                "document.querySelector('form button').click();})()")
        page.submit_after(fill)
        text = page.evaluate("document.querySelector('main').innerText")
        check(f"Välkommen, {NAME}!" in text, "the welcome names the member as typed: " + text[:200])
        check(page.evaluate("document.querySelectorAll('main b').length") == 0, "no markup from the member's name")

        # The same address again: a clear error, the address kept in its field.
        page.goto(base + "/registrera/")
        page.submit_after(fill.replace(NAME, "Someone else"))
        text = page.evaluate("document.querySelector('main').innerText")
        check("Det finns redan en medlem med den e-postadressen" in text, "a taken address is refused clearly")
        check(page.evaluate("document.getElementById('mail').value") == MAIL, "the address stays in its field")
        page.screenshot(os.path.join(output, "registrera-error-desktop.png"), 1280, 900, False)

        # The game registers: a wrong password first, then the right one.
        check(game_post(post_binary, base, "fel", 1, 1000).startswith("3 "), "a wrong password gets 3")
        answer = game_post(post_binary, base, PASSWORD, 447, 83000)
        check(answer.startswith("0 1 "), "the game's exchange registers the score: " + answer)

        page.goto(base + "/")
        cells = page.evaluate("Array.from(document.querySelectorAll('#best tbody tr:first-child td'))"
                              ".map(td => td.textContent)")
        # An unproven score: its proof cell is empty.
        check(cells[:5] == ["1", NAME, "447", "", "1:23"], f"the high-score table shows the score: {cells}")
        check(page.evaluate("document.querySelectorAll('#best b, #newest b').length") == 0,
              "the name shows as text in the tables")
        newest = page.evaluate("document.querySelector('#newest tbody td.name').textContent")
        check(newest == NAME, "the newest registrations show it too")
        page.screenshot(os.path.join(output, "home-desktop.png"), 1280, 900, False)
        page.screenshot(os.path.join(output, "home-phone.png"), 390, 844, True)
        check(page.evaluate("document.documentElement.scrollWidth") <= 390, "the home page fits a phone's width")

        for path, name in (("/dll/", "dll"), ("/useradm/challenge/?mail=anna%40example.se", "challenge"),
                           ("/getpass.asp?mail=anna%40example.se", "getpass"), ("/version.asp?gameid=2", "version")):
            page.goto(base + path)
            check(page.evaluate("getComputedStyle(document.body).fontFamily") != "", f"{path} has its style sheet")
            page.screenshot(os.path.join(output, f"{name}-phone.png"), 390, 844, True)
            check(page.evaluate("document.documentElement.scrollWidth") <= 390, f"{path} fits a phone's width")
        page.screenshot(os.path.join(output, "version-desktop.png"), 1280, 900, False)
    finally:
        if browser is not None:
            browser.quit()
        portal.terminate()
        try:
            portal.wait(timeout=10)
        except subprocess.TimeoutExpired:
            portal.kill()
        check(portal.returncode == 0, f"the portal ends cleanly on SIGTERM (status {portal.returncode})")
        shutil.rmtree(scratch, ignore_errors=True)

    if problems:
        return 1
    print(f"ok: registered through the browser, scored through the game's exchange; pictures in {output}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
