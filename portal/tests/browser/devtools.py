# SPDX-License-Identifier: GPL-3.0-or-later
"""A small driver for headless Chromium over its DevTools protocol, with the
standard library only: the browser is started in a scratch profile with a
debugging port of the system's choosing, and pages are driven by commands
over a WebSocket on loopback."""

import base64
import json
import os
import socket
import struct
import subprocess
import time
import urllib.request


class WebSocket:
    """Just enough of RFC 6455 for a client on loopback: text frames out
    (masked), text frames in (possibly fragmented), no extensions."""

    def __init__(self, host, port, path, timeout):
        self.sock = socket.create_connection((host, port), timeout=timeout)
        key = base64.b64encode(os.urandom(16)).decode()
        request = (f"GET {path} HTTP/1.1\r\nHost: {host}:{port}\r\nUpgrade: websocket\r\n"
                   f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n")
        self.sock.sendall(request.encode())
        header = b""
        while b"\r\n\r\n" not in header:
            chunk = self.sock.recv(1)
            if not chunk:
                raise ConnectionError("the browser closed the DevTools connection")
            header += chunk
        if b" 101 " not in header.split(b"\r\n")[0]:
            raise ConnectionError("no WebSocket upgrade: " + header.decode(errors="replace"))

    def _read_exactly(self, count):
        data = b""
        while len(data) < count:
            chunk = self.sock.recv(count - len(data))
            if not chunk:
                raise ConnectionError("the DevTools connection closed")
            data += chunk
        return data

    def send(self, text):
        payload = text.encode()
        header = bytes([0x81])
        length = len(payload)
        if length < 126:
            header += bytes([0x80 | length])
        elif length < 65536:
            header += bytes([0x80 | 126]) + struct.pack(">H", length)
        else:
            header += bytes([0x80 | 127]) + struct.pack(">Q", length)
        mask = os.urandom(4)
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        self.sock.sendall(header + mask + masked)

    def receive(self):
        message = b""
        while True:
            first, second = self._read_exactly(2)
            opcode = first & 0x0F
            length = second & 0x7F
            if length == 126:
                length = struct.unpack(">H", self._read_exactly(2))[0]
            elif length == 127:
                length = struct.unpack(">Q", self._read_exactly(8))[0]
            payload = self._read_exactly(length)
            if opcode == 0x8:
                raise ConnectionError("the browser closed the DevTools connection")
            if opcode in (0x9, 0xA):
                continue  # ping and pong carry nothing for us
            message += payload
            if first & 0x80:
                return message.decode()

    def close(self):
        self.sock.close()


class Browser:
    def __init__(self, scratch, timeout=60):
        self.timeout = timeout
        profile = os.path.join(scratch, "profile")
        os.makedirs(profile, exist_ok=True)
        binary = next((b for b in ("chromium", "chromium-browser", "google-chrome")
                       if subprocess.run(["which", b], capture_output=True).returncode == 0), None)
        if binary is None:
            raise FileNotFoundError("no Chromium installed")
        arguments = [binary, "--headless=new", "--disable-gpu", "--no-first-run", "--no-default-browser-check",
                     "--disable-extensions", "--disable-background-networking", "--disable-sync",
                     "--disable-component-update", "--metrics-recording-only", "--password-store=basic",
                     "--remote-debugging-address=127.0.0.1", "--remote-debugging-port=0",
                     f"--user-data-dir={profile}", "about:blank"]
        if os.geteuid() == 0:
            arguments.insert(1, "--no-sandbox")  # Chromium's sandbox refuses root
        self.log = open(os.path.join(scratch, "chromium.log"), "wb")
        self.process = subprocess.Popen(arguments, stdout=self.log, stderr=subprocess.STDOUT)
        active = os.path.join(profile, "DevToolsActivePort")
        deadline = time.time() + timeout
        while not os.path.exists(active) or os.path.getsize(active) == 0:
            if time.time() > deadline or self.process.poll() is not None:
                self.quit()
                raise TimeoutError("Chromium did not open its DevTools port")
            time.sleep(0.05)
        time.sleep(0.05)
        with open(active) as f:
            self.port = int(f.readline().strip())
        self.next_id = 0

    def new_page(self):
        request = urllib.request.Request(f"http://127.0.0.1:{self.port}/json/new?about:blank", method="PUT")
        with urllib.request.urlopen(request, timeout=self.timeout) as reply:
            target = json.load(reply)
        path = target["webSocketDebuggerUrl"].split(str(self.port), 1)[1]
        return Page(self, WebSocket("127.0.0.1", self.port, path, self.timeout))

    def quit(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()


class Page:
    def __init__(self, browser, socket_):
        self.browser = browser
        self.ws = socket_
        self.events = []
        self.command("Page.enable")
        self.command("Runtime.enable")

    def command(self, method, **params):
        self.browser.next_id += 1
        ident = self.browser.next_id
        self.ws.send(json.dumps({"id": ident, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.receive())
            if message.get("id") == ident:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            self.events.append(message)

    def wait_for_event(self, name):
        deadline = time.time() + self.browser.timeout
        while time.time() < deadline:
            for i, event in enumerate(self.events):
                if event.get("method") == name:
                    return self.events.pop(i)
            self.events.append(json.loads(self.ws.receive()))
        raise TimeoutError(f"no {name}")

    def _settle(self):
        self.events = [e for e in self.events if e.get("method") != "Page.loadEventFired"]

    def goto(self, url):
        self._settle()
        self.command("Page.navigate", url=url)
        self.wait_for_event("Page.loadEventFired")

    def evaluate(self, expression):
        result = self.command("Runtime.evaluate", expression=expression, returnByValue=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def submit_after(self, expression):
        """Runs script that submits a form, and waits for the next page."""
        self._settle()
        self.evaluate(expression)
        self.wait_for_event("Page.loadEventFired")

    def screenshot(self, path, width, height, mobile):
        self.command("Emulation.setDeviceMetricsOverride", width=width, height=height,
                     deviceScaleFactor=2 if mobile else 1, mobile=mobile)
        full = self.evaluate("Math.ceil(document.documentElement.scrollHeight)")
        self.command("Emulation.setDeviceMetricsOverride", width=width, height=max(height, full),
                     deviceScaleFactor=2 if mobile else 1, mobile=mobile)
        data = self.command("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
