#!/usr/bin/env python3
"""Drives the browser build of Stickfall in headless chromium over the DevTools protocol.

  browser.py test BUILD_DIR [--screenshot FILE]   the browser test (ctest runs it)
  browser.py measure BUILD_DIR [--level N]        frames per second, start to menu, download size

Only the standard library: a small WebSocket client speaks the protocol. Every wait is for a state
of the page (Module.stickfall, Module.stickfallSync) with a deadline, never a blind sleep.
"""

import argparse
import base64
import functools
import gzip
import http.server
import json
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request
import zlib


class Failure(Exception):
    pass


# --- a minimal WebSocket client (RFC 6455), enough for the DevTools protocol -------------------

class WebSocket:
    def __init__(self, url):
        assert url.startswith("ws://")
        host_port, _, path = url[len("ws://"):].partition("/")
        host, _, port = host_port.partition(":")
        self.sock = socket.create_connection((host, int(port)), timeout=60)
        key = base64.b64encode(os.urandom(16)).decode()
        request = (f"GET /{path} HTTP/1.1\r\nHost: {host_port}\r\nUpgrade: websocket\r\n"
                   f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n"
                   "Sec-WebSocket-Version: 13\r\n\r\n")
        self.sock.sendall(request.encode())
        response = b""
        while b"\r\n\r\n" not in response:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise Failure("the browser closed the DevTools connection during the handshake")
            response += chunk
        head, _, self.buffer = response.partition(b"\r\n\r\n")
        if b" 101 " not in head.split(b"\r\n")[0]:
            raise Failure("the browser refused the DevTools connection: " + head.decode(errors="replace"))

    def send(self, text):
        payload = text.encode()
        header = bytearray([0x81])
        if len(payload) < 126:
            header.append(0x80 | len(payload))
        elif len(payload) < 65536:
            header.append(0x80 | 126)
            header += struct.pack(">H", len(payload))
        else:
            header.append(0x80 | 127)
            header += struct.pack(">Q", len(payload))
        mask = os.urandom(4)
        header += mask
        self.sock.sendall(bytes(header) + bytes(b ^ mask[i % 4] for i, b in enumerate(payload)))

    def _read(self, count):
        while len(self.buffer) < count:
            chunk = self.sock.recv(1 << 20)
            if not chunk:
                raise Failure("the browser closed the DevTools connection")
            self.buffer += chunk
        data, self.buffer = self.buffer[:count], self.buffer[count:]
        return data

    def receive(self):
        message = b""
        while True:
            first, second = self._read(2)
            length = second & 0x7F
            if length == 126:
                length = struct.unpack(">H", self._read(2))[0]
            elif length == 127:
                length = struct.unpack(">Q", self._read(8))[0]
            payload = self._read(length)
            opcode = first & 0x0F
            if opcode == 0x8:
                raise Failure("the browser closed the DevTools connection")
            if opcode in (0x9, 0xA):  # ping, pong: not part of a message
                continue
            message += payload
            if first & 0x80:
                return message.decode()


class DevTools:
    """One page's DevTools session: commands by id, events kept for whoever waits on them."""

    def __init__(self, url):
        self.ws = WebSocket(url)
        self.next_id = 0
        self.events = []

    def call(self, method, **params):
        self.next_id += 1
        ident = self.next_id
        self.ws.send(json.dumps({"id": ident, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.receive())
            if message.get("id") == ident:
                if "error" in message:
                    raise Failure(f"{method}: {message['error']}")
                return message.get("result", {})
            self.events.append(message)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True)
        if "exceptionDetails" in result:
            raise Failure(f"the page could not evaluate {expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def wait_for(self, expression, what, timeout, by_frame=True):
        """Polls a page expression until it is truthy; the page's own errors end the wait. A page
        that is hidden draws no frames: by_frame=False looks again on the clock instead."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            value = self.evaluate(expression)
            if value:
                return value
            problem = self.evaluate("window.stickfallProblem || null")
            if problem:
                raise Failure(f"while waiting for {what}: {problem}")
            if not by_frame:
                time.sleep(0.01)
                continue
            # One animation frame of the page, not a fixed sleep: the next look sees a new frame.
            self.call("Runtime.evaluate", expression="new Promise(r => requestAnimationFrame(() => r(0)))",
                      awaitPromise=True)
        raise Failure(f"timed out after {timeout} s waiting for {what}; the page says "
                      f"{self.evaluate('JSON.stringify(Module.stickfall || null)')}")


# --- the page server and the browser --------------------------------------------------------

def serve(folder):
    class Handler(http.server.SimpleHTTPRequestHandler):
        extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                          ".wasm": "application/wasm", ".js": "text/javascript"}

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                             functools.partial(Handler, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"http://127.0.0.1:{server.server_address[1]}/"


class Browser:
    def __init__(self, profile):
        self.profile = profile
        chromium = shutil.which("chromium") or shutil.which("chromium-browser")
        if chromium is None:
            raise Failure("no chromium on PATH (scripts/setup installs it)")
        arguments = [chromium, "--headless", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                     "--remote-debugging-port=0", f"--user-data-dir={profile}", "--no-first-run",
                     "--no-default-browser-check", "--disable-gpu-vsync-throttling",
                     "--window-size=450,800", "about:blank"]
        if os.geteuid() == 0:
            arguments.insert(1, "--no-sandbox")  # chromium's sandbox refuses to run as root
        self.process = subprocess.Popen(arguments, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        port_file = os.path.join(profile, "DevToolsActivePort")
        deadline = time.monotonic() + 30
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if self.process.poll() is not None:
                raise Failure("chromium ended at start: " + self.process.stderr.read().decode(errors="replace")[-2000:])
            if time.monotonic() > deadline:
                raise Failure("chromium did not open its DevTools port within 30 s")
            time.sleep(0.05)  # waiting for another process's file: nothing to subscribe to
        self.port = int(open(port_file).read().split()[0])

    def page(self, target=None):
        """The browser's page (the one named `target`, when given)."""
        with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/list", timeout=10) as answer:
            pages = [p for p in json.load(answer) if p.get("type") == "page"
                     and target in (None, p.get("id"))]
        if not pages:
            raise Failure("chromium has no page")
        tools = DevTools(pages[0]["webSocketDebuggerUrl"])
        tools.call("Page.enable")
        tools.call("Runtime.enable")
        tools.call("Emulation.setDeviceMetricsOverride", width=405, height=720, deviceScaleFactor=1,
                   mobile=False)
        return tools

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()


# Errors thrown in the page (a failed start, a JS exception) stop the test with their text.
WATCH_PROBLEMS = """
  window.addEventListener('error', e => { window.stickfallProblem = e.message || 'an error'; });
"""


def open_game(tools, url):
    tools.call("Page.addScriptToEvaluateOnNewDocument", source=WATCH_PROBLEMS)
    tools.call("Page.navigate", url=url)
    return tools.wait_for("window.Module && Module.stickfall && Module.stickfall.menuAt",
                          "the menu", 60)


# --- pixels ---------------------------------------------------------------------------------

def decode_png(data):
    """RGB(A) rows of an 8-bit PNG, as chromium writes them."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure("the screenshot is not a PNG")
    at, chunks, width, height, channels = 8, [], 0, 0, 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise Failure(f"unexpected PNG format (depth {depth}, colour type {colour})")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            chunks.append(body)
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for x in range(stride):
            a = row[x - channels] if x >= channels else 0
            b = previous[x]
            c = previous[x - channels] if x >= channels else 0
            if kind == 1:
                row[x] = (row[x] + a) & 0xFF
            elif kind == 2:
                row[x] = (row[x] + b) & 0xFF
            elif kind == 3:
                row[x] = (row[x] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[x] = (row[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append(row)
        previous = row
    return width, height, channels, rows


def scene_problems(png):
    """What keeps a screenshot from being the game scene: a blank, one-colour or loading picture."""
    width, height, channels, rows = decode_png(png)
    colours, dark, samples = set(), 0, 0
    bands = []  # mean colour of the top, middle and bottom thirds
    for band in range(3):
        total = [0, 0, 0]
        count = 0
        for y in range(band * height // 3, (band + 1) * height // 3, 4):
            row = rows[y]
            for x in range(0, width, 4):
                r, g, b = row[x * channels], row[x * channels + 1], row[x * channels + 2]
                colours.add((r >> 3, g >> 3, b >> 3))
                dark += r + g + b < 60
                samples += 1
                total[0] += r
                total[1] += g
                total[2] += b
                count += 1
        bands.append([t / max(count, 1) for t in total])
    problems = []
    if len(colours) < 40:
        problems.append(f"only {len(colours)} colours (a blank or flat picture)")
    if dark > samples * 0.6:
        problems.append(f"{100 * dark // samples}% of it is black (nothing drawn)")
    if max(abs(a - b) for a, b in zip(bands[0], bands[2])) < 12:
        problems.append("its top and bottom look alike (no sky over ground)")
    return problems


# --- the test -------------------------------------------------------------------------------

def wait_frames(tools, count, what):
    seen = frames(tools)
    tools.wait_for(f"Module.stickfall.frames >= {seen + count}", what, 30)


def tap_start(tools):
    """Taps the start button as a person does: once the button shows and a tap there reaches it
    (the page's readout says what lies over it otherwise, such as the scene's fade), the mouse
    comes to it, presses for a few frames and lifts. SDL takes a button's place from the mouse's
    last move, so a press is always preceded by a move to where it lands, as with a real mouse."""
    start = tools.wait_for("(s => s && s.reachable ? s : null)(Module.stickfall.start)",
                           "the start button shown and uncovered", 30)
    left, top, _, _ = canvas_origin(tools)
    at = (left + start["x"], top + start["y"])
    tools.call("Input.dispatchMouseEvent", type="mouseMoved", x=at[0], y=at[1])
    wait_frames(tools, 2, "a frame with the mouse over start")
    tools.call("Input.dispatchMouseEvent", type="mousePressed", x=at[0], y=at[1], button="left",
               buttons=1, clickCount=1)
    wait_frames(tools, 3, "frames with start held")
    tools.call("Input.dispatchMouseEvent", type="mouseReleased", x=at[0], y=at[1], button="left",
               clickCount=1)


def drag(tools, start, end, steps=12):
    tools.call("Input.dispatchMouseEvent", type="mouseMoved", x=start[0], y=start[1])
    wait_frames(tools, 1, "a frame with the mouse at the drag's start")
    tools.call("Input.dispatchMouseEvent", type="mousePressed", x=start[0], y=start[1],
               button="left", buttons=1, clickCount=1)
    for i in range(1, steps + 1):
        x = start[0] + (end[0] - start[0]) * i / steps
        y = start[1] + (end[1] - start[1]) * i / steps
        tools.call("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y, button="left", buttons=1)
        wait_frames(tools, 1, "a frame while dragging")
    tools.call("Input.dispatchMouseEvent", type="mouseReleased", x=end[0], y=end[1], button="left",
               clickCount=1)


def frames(tools):
    return tools.evaluate("Module.stickfall.frames")


def canvas_origin(tools):
    box = tools.evaluate("(() => { const r = Module.canvas.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()")
    return box


# Leaving the page while coins wait to be written (they reach the file up to half a second after a
# kill): hiding or leaving the page must write them at once, so the sync to IndexedDB starts while
# the page can still run it. What the game did is read inside the event's own dispatch, which no
# frame of the game can interrupt, so a rename into the save folder there can only come from the
# event: a listener in the capture phase on the window runs before the page's own, one on the
# document added after the page started runs after it.
WATCH_HIDES = """(() => {
  if (window.stickfallHides) return;
  window.stickfallHides = [];
  window.addEventListener('visibilitychange', () => {
    if (document.visibilityState !== 'hidden') return;
    stickfallHides.push({ waiting: Module.stickfall.savePending, before: Module.stickfallSync.renames });
  }, true);
  document.addEventListener('visibilitychange', () => {
    const hide = stickfallHides[stickfallHides.length - 1];
    if (document.visibilityState !== 'hidden' || !hide) return;
    Object.assign(hide, { renames: Module.stickfallSync.renames - hide.before,
                          syncing: Module.stickfallSync.pending,
                          waitingAfter: Module.stickfall.savePending });
  });
})()"""

# pagehide cannot be raised for real without leaving the page: one synchronous evaluation, between
# two frames of the game, raises it if a save is waiting then.
PAGEHIDE = """(s => {
  if (s.mode !== 'shoot') return { mode: s.mode };
  if (!s.savePending) return null;
  const before = Module.stickfallSync.renames;
  window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: false }));
  return { mode: s.mode, renames: Module.stickfallSync.renames - before,
           syncing: Module.stickfallSync.pending, waitingAfter: s.savePending };
})(Module.stickfall)"""


def wait_for_save_waiting(tools, what, expression=None):
    """Waits for a frame that leaves a save waiting in the shoot phase; returns what `expression`
    (by default the page's readout) gave at that moment."""
    state = tools.wait_for(
        expression or "(s => s.mode !== 'shoot' || s.savePending ? s : null)(Module.stickfall)",
        f"a save waiting in play, {what}", 60)
    if state["mode"] != "shoot":
        raise Failure(f"the first level's shoot phase ended before a save was seen waiting, {what}")
    return state


def check_written(seen, what):
    if seen["renames"] != 1 or not seen["syncing"] or seen["waitingAfter"]:
        raise Failure(f"{what} with coins waiting made {seen['renames']} writes to the save folder "
                      f"(a sync running: {seen['syncing']}, a save still waiting: "
                      f"{seen['waitingAfter']}); one write starting a sync was due")


def hide_with_save_waiting(tools):
    """Hides the page for real (headless chromium hides a page when a new tab opens in front of
    it, and shows it again when that tab closes) at a moment the game reports a save waiting."""
    tools.evaluate(WATCH_HIDES)
    for _ in range(5):
        wait_for_save_waiting(tools, "to hide the page")
        count = tools.evaluate("stickfallHides.length")
        tab = tools.call("Target.createTarget", url="about:blank")["targetId"]
        try:
            # A hidden page draws no frames: these waits look again on the clock.
            hide = tools.wait_for(f"(h => h && 'renames' in h ? h : null)(stickfallHides[{count}])",
                                  "the page hidden", 10, by_frame=False)
        finally:
            tools.call("Target.closeTarget", targetId=tab)
        tools.wait_for("document.visibilityState === 'visible'", "the page visible again", 10,
                       by_frame=False)
        # The hide can come just after a frame wrote the save itself: then look for another moment.
        if hide["waiting"]:
            check_written(hide, "hiding the page")
            return
    raise Failure("five hides of the page in a row came just after the game wrote its save itself")


def pagehide_with_save_waiting(tools):
    check_written(wait_for_save_waiting(tools, "for pagehide", PAGEHIDE), "pagehide")


# Closing the tab for real while coins wait. The game's frames are stopped at a moment a save waits
# and the last one is stored (no sync running), as a page's frames stop when it goes away; the
# close must write the waiting coins and IndexedDB must keep them for the next page. A listener
# added after the page's own keeps the record it left in localStorage, which outlives the page.
STOP_WITH_SAVE_WAITING = """(s => {
  if (s.mode !== 'shoot') return { mode: s.mode };
  if (!s.savePending || Module.stickfallSync.pending) return null;
  Module.pauseMainLoop();
  const file = () => {
    let text = '';
    for (const byte of FS.readFile('/data/save.data')) text += String.fromCharCode(byte);
    return btoa(text);
  };
  const keep = () => localStorage.setItem('stickfallRecordAtClose', file());
  window.addEventListener('pagehide', keep);
  document.addEventListener('visibilitychange', keep);
  return { mode: s.mode, record: file() };
})(Module.stickfall)"""

READ_RECORD = """(() => {
  let text = '';
  for (const byte of FS.readFile('/data/save.data')) text += String.fromCharCode(byte);
  return { stored: btoa(text), atClose: localStorage.getItem('stickfallRecordAtClose') };
})()"""


def close_with_save_waiting(browser, tools, url):
    """Closes the game's tab while the second level's coins wait; returns the next page's tools,
    its game started on what the browser kept."""
    tools.wait_for("Module.stickfall.mode !== 'shoot'", "the first level's shoot phase over", 60)
    tools.wait_for("Module.stickfall.mode === 'shoot'", "the second level's shoot phase", 60)
    stopped = tools.wait_for(STOP_WITH_SAVE_WAITING, "a save waiting in the second level", 60)
    if stopped["mode"] != "shoot":
        raise Failure("the second level's shoot phase ended before a save was seen waiting")
    game = tools.call("Target.getTargetInfo")["targetInfo"]["targetId"]
    # The next page opens behind the game's (a tab in front would hide it and write the coins
    # before the close) and keeps the browser running once the game's tab is gone.
    after = tools.call("Target.createTarget", url="about:blank", background=True)["targetId"]
    tools.call("Target.closeTarget", targetId=game)
    tools = browser.page(after)
    open_game(tools, url)
    seen = tools.evaluate(READ_RECORD)
    if seen["atClose"] is None:
        raise Failure("closing the tab raised neither pagehide nor visibilitychange")
    if seen["atClose"] == stopped["record"]:
        raise Failure("closing the tab with coins waiting wrote nothing: the coins were lost")
    if seen["stored"] != seen["atClose"]:
        raise Failure("the record written as the tab closed did not reach the browser's storage")
    return tools


def leaving_listeners(tools):
    """The window's listeners for leaving the page that keep it out of a back-forward cache."""
    window = tools.call("Runtime.evaluate", expression="window")["result"]["objectId"]
    listeners = tools.call("DOMDebugger.getEventListeners", objectId=window)["listeners"]
    return sorted({entry["type"] for entry in listeners} & {"beforeunload", "unload"})


def run_test(build, screenshot_path):
    server, url = serve(build)
    profile = tempfile.mkdtemp(prefix="stickfall-browser-")
    browser = Browser(profile)
    try:
        tools = browser.page()
        # The autopilot wins the first level on a new record, as a finger would, and goes on to
        # the second, where the test closes its tab.
        open_game(tools, url + "?autoplay=2")
        blockers = leaving_listeners(tools)
        if blockers:
            raise Failure(f"the game's page listens for {', '.join(blockers)}: the save needs "
                          "neither, and either keeps the page out of a back-forward cache")
        tools.wait_for("Module.stickfall.mode === 'shoot'", "the first level's shoot phase", 60)
        seen = frames(tools)
        tools.wait_for(f"Module.stickfall.frames > {seen + 90}", "the level under way", 30)
        shot = base64.b64decode(tools.call("Page.captureScreenshot", format="png")["data"])
        if screenshot_path:
            with open(screenshot_path, "wb") as out:
                out.write(shot)
        problems = scene_problems(shot)
        if problems:
            raise Failure("the screenshot in play is not the game scene: " + "; ".join(problems))
        hide_with_save_waiting(tools)
        pagehide_with_save_waiting(tools)
        tools.wait_for("Module.stickfall.level >= 1", "the first level won", 120)
        # The record reached the browser's storage: a sync finished after the win was saved.
        tools.wait_for("Module.stickfallSync.done > 0 && !Module.stickfallSync.pending",
                       "the save stored in IndexedDB", 30)
        error = tools.evaluate("Module.stickfallSync.error")
        if error:
            raise Failure("storing the save failed: " + error)
        tools = close_with_save_waiting(browser, tools, url)

        # A reload (no autopilot now) finds the progress kept.
        open_game(tools, url)
        level = tools.evaluate("Module.stickfall.level")
        if level < 1:
            raise Failure(f"after a reload the record has {level} levels won; the win was lost")

        # A person's input: tap start, then hold and drag in the shoot phase.
        tap_start(tools)
        tools.wait_for("Module.stickfall.mode === 'shoot'", "the shoot phase after tapping start", 30)
        left, top, width, height = canvas_origin(tools)
        middle = (left + width / 2, top + height * 0.55)
        drag(tools, middle, (middle[0] + width * 0.2, middle[1] - height * 0.1))
        seen = frames(tools)
        tools.wait_for(f"Module.stickfall.frames > {seen + 10}", "the game running after the drag", 10)
        problem = tools.evaluate("window.stickfallProblem || null")
        if problem:
            raise Failure("the page reported: " + problem)
        print(f"browser test: level 1 won; coins waiting written on hide and pagehide, and kept "
              f"across closing the tab; kept across a reload (level {level}); start tapped, aim "
              "dragged")
    finally:
        browser.close()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)


# --- measurements -----------------------------------------------------------------------------

def run_measure(build, level, seconds):
    server, url = serve(build)
    profile = tempfile.mkdtemp(prefix="stickfall-browser-")
    browser = Browser(profile)
    try:
        tools = browser.page()
        menu_ms = open_game(tools, url + f"?autoplay=1&level={level}")
        tools.wait_for("Module.stickfall.mode === 'shoot'", f"level {level}'s shoot phase", 90)
        # Let the wave come on, then count frames over a stretch of wall time.
        seen = frames(tools)
        tools.wait_for(f"Module.stickfall.frames > {seen + 120}", "the wave under way", 60)
        first, began = frames(tools), time.monotonic()
        tools.wait_for(f"performance.now() > {tools.evaluate('performance.now()') + seconds * 1000}",
                       f"{seconds} s of play", seconds + 30)
        last, ended = frames(tools), time.monotonic()
        mode = tools.evaluate("Module.stickfall.mode")
        main_ms = tools.evaluate("Module.stickfall.mainAt")
        menu_frame = tools.evaluate("Module.stickfall.menuFrame")
        fps = (last - first) / (ended - began)
    finally:
        browser.close()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    sizes = {}
    for name in ("index.html", "index.js", "index.wasm", "index.data"):
        data = open(os.path.join(build, name), "rb").read()
        sizes[name] = (len(data), len(gzip.compress(data, 9)))
    # Software drawing shares the machine's cores, so the figures follow its load: say it.
    print(f"load (1 min) {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores")
    print(f"start to menu: {menu_ms / 1000:.2f} s (main began at {main_ms / 1000:.2f} s, the menu "
          f"showed on frame {menu_frame})")
    print(f"level {level}: {fps:.1f} frames per second over {seconds} s (still in '{mode}' at the end)")
    code = sum(sizes[n][1] for n in ("index.html", "index.js", "index.wasm"))
    print(f"download, gzip: code {code / 1e6:.2f} MB (wasm {sizes['index.wasm'][1] / 1e6:.2f} MB), "
          f"assets and fonts {sizes['index.data'][1] / 1e6:.2f} MB")
    for name, (raw, packed) in sizes.items():
        print(f"  {name}: {raw / 1e6:.2f} MB, {packed / 1e6:.2f} MB compressed")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    test = sub.add_parser("test")
    test.add_argument("build")
    test.add_argument("--screenshot")
    measure = sub.add_parser("measure")
    measure.add_argument("build")
    measure.add_argument("--level", type=int, default=30)
    measure.add_argument("--seconds", type=int, default=10)
    args = parser.parse_args()
    for name in ("index.html", "index.js", "index.wasm", "index.data"):
        if not os.path.exists(os.path.join(args.build, name)):
            print(f"browser: {args.build}/{name} is missing (scripts/web --build-only builds it)",
                  file=sys.stderr)
            return 1
    try:
        if args.command == "test":
            run_test(args.build, args.screenshot)
        else:
            run_measure(args.build, args.level, args.seconds)
    except Failure as failure:
        print(f"browser {args.command}: FAILED: {failure}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
