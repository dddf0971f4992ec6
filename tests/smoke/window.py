"""Drives the real programs in a real window with xdotool: window.py BIN [--measure [ROUNDS]].

It needs a display whose desktop is 1067 pixels high, as xvfb-run -s '-screen 0 1280x1067x24' gives.
With --measure it also measures start-up, resident memory, threads, the cost of a still screen and of
dragging over a 15 x 15 board, and how soon the window changes after a move of the drag, in ROUNDS rounds
(5 by default) that take turns with a peer puzzle program, sgt-pattern 15x15, measured alike; it prints the
medians of both, their ratios and the range of each.
"""

import contextlib
import ctypes
import ctypes.util
import hashlib
import json
import os
import queue
import select
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import zipfile
from pathlib import Path

BIN = Path(sys.argv[1]).resolve()
BUNDLES = BIN.parent / "assets/AssetBundle/Android"
PATIENCE = 90

# Pixels of a 540 x 960 window.
AGREE, GUIDE_ON, SET_OUT, FIRST_LEVEL, START = (378, 767), (270, 825), (270, 803), (97, 225), (270, 625)
# The middle of the top row and of the bottom row of a 15 x 15 board.
BOARD_TOP, BOARD_BOTTOM = (332, 366), (332, 703)
# Debian puts its games outside the usual path.
PEER = (shutil.which("sgt-pattern", path=os.environ.get("PATH", "") + ":/usr/games") or "sgt-pattern", "15x15")


class Pixels:
    """Reads a window's pixels, to tell when it first shows more than one colour."""

    class Image(ctypes.Structure):
        _fields_ = [(name, ctypes.c_int) for name in ("width", "height", "xoffset", "format")] + [
            ("data", ctypes.c_void_p)] + [(name, ctypes.c_int) for name in (
                "byte_order", "bitmap_unit", "bitmap_bit_order", "bitmap_pad", "depth", "bytes_per_line")]

    def __init__(self):
        self.x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XGetImage.restype = ctypes.c_void_p
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + [ctypes.c_uint] * 2 + [
            ctypes.c_ulong, ctypes.c_int]
        self.x11.XFree.argtypes = [ctypes.c_void_p]
        self.display = self.x11.XOpenDisplay(None)

    def read(self, window, size):
        """What the X server holds of the window, or nothing."""
        pointer = self.x11.XGetImage(self.display, window, 0, 0, *size, 0xFFFFFFFF, 2)  # ZPixmap
        if not pointer:
            return b""
        image = ctypes.cast(pointer, ctypes.POINTER(self.Image)).contents
        data = ctypes.string_at(image.data, image.bytes_per_line * image.height)
        self.x11.XFree(image.data)
        self.x11.XFree(pointer)
        return data

    def drawn(self, window, size):
        data = self.read(window, size)
        return bool(data) and data.count(data[:4]) * 4 != len(data)


class Pointer:
    """Moves and presses the pointer through the X server's test extension, and times each move to the next change
    of a window's pixels under the pointer, which its damage extension reports. One connection does both, so
    that nothing but the X server and the program stands between a move and its answer."""

    class Event(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("drawable", ctypes.c_ulong), ("damage", ctypes.c_ulong),
                    ("level", ctypes.c_int), ("more", ctypes.c_int), ("timestamp", ctypes.c_ulong)] + [
                        (name, ctypes.c_short) for name in ("x", "y")] + [
                        (name, ctypes.c_ushort) for name in ("width", "height")] + [("rest", ctypes.c_byte * 128)]

    RAW_RECTANGLES, FAKE_ROOT = 0, 0xFFFFFFFF

    def __init__(self, window):
        self.x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
        self.damage = ctypes.cdll.LoadLibrary(ctypes.util.find_library("Xdamage"))
        self.test = ctypes.cdll.LoadLibrary(ctypes.util.find_library("Xtst"))
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        for library, name in ((self.x11, "XFlush"), (self.x11, "XPending"), (self.x11, "XConnectionNumber"),
                              (self.x11, "XCloseDisplay")):
            getattr(library, name).argtypes = [ctypes.c_void_p]
        self.x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                                   ctypes.c_int] + [ctypes.c_void_p] * 3
        self.damage.XDamageQueryExtension.argtypes = [ctypes.c_void_p] + [ctypes.c_void_p] * 2
        self.damage.XDamageCreate.restype = ctypes.c_ulong
        self.damage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
        self.test.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.test.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(None)
        base, error = ctypes.c_int(), ctypes.c_int()
        if not self.damage.XDamageQueryExtension(self.display, ctypes.byref(base), ctypes.byref(error)):
            sys.exit("The X server has no damage extension.")
        self.notify = base.value  # XDamageNotify is the first of its events
        self.damage.XDamageCreate(self.display, int(window), self.RAW_RECTANGLES)
        x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        self.x11.XTranslateCoordinates(self.display, int(window), self.x11.XDefaultRootWindow(self.display), 0, 0,
                                       ctypes.byref(x), ctypes.byref(y), ctypes.byref(child))
        self.corner = (x.value, y.value)
        self.at = (0, 0)

    def close(self):
        self.x11.XCloseDisplay(self.display)

    def press(self, down):
        self.test.XTestFakeButtonEvent(self.display, 1, int(down), 0)
        self.x11.XFlush(self.display)

    def move(self, point, patience):
        """Moves to a point of the window: the seconds until the window's pixels under it next change, or None if
        they do not within `patience` seconds."""
        self.changes()
        self.at = tuple(map(round, point))
        self.test.XTestFakeMotionEvent(self.display, -1, self.corner[0] + self.at[0], self.corner[1] + self.at[1], 0)
        self.x11.XFlush(self.display)
        moved = time.monotonic()
        while (left := moved + patience - time.monotonic()) > 0:
            select.select([self.x11.XConnectionNumber(self.display)], [], [], left)
            if self.changes():
                return time.monotonic() - moved
        return None

    def changes(self):
        """Whether any change that came meanwhile covers the pointer."""
        event, covered = self.Event(), False
        while self.x11.XPending(self.display):
            self.x11.XNextEvent(self.display, ctypes.byref(event))
            covered |= event.type == self.notify and (
                event.x <= self.at[0] < event.x + event.width and event.y <= self.at[1] < event.y + event.height)
        return covered


def xdotool(*words):
    return subprocess.run(["xdotool", *map(str, words)], capture_output=True, text=True).stdout.split()


@contextlib.contextmanager
def running(*command):
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, errors="replace")
    try:
        yield process
    finally:
        process.kill()
        process.wait()


class Game:
    """A running client. Its debug log tells which screens open."""

    def __init__(self, process, launched=None, pixels=None):
        self.process, self.launched = process, launched or time.monotonic()
        self.lines = queue.Queue()
        if process.stdout:
            threading.Thread(target=lambda: [self.lines.put(line) for line in process.stdout], daemon=True).start()
        self.window = self.repeat(lambda: xdotool("search", "--onlyvisible", "--pid", process.pid), "a window")[0]
        self.window_seconds = time.monotonic() - self.launched
        if pixels:
            size = tuple(map(int, re.search(r"Geometry: (\d+)x(\d+)", " ".join(xdotool("getwindowgeometry", self.window)))
                             .groups()))
            self.repeat(lambda: pixels.drawn(int(self.window), size), "a drawn frame")
            self.drawn_seconds = time.monotonic() - self.launched

    def repeat(self, attempt, what):
        deadline = time.monotonic() + PATIENCE
        while not (result := attempt()):
            if self.process.poll() is not None:
                time.sleep(0.2)  # what it wrote last is still on its way through the reader
                said = "".join(list(self.lines.queue)[-20:])
                sys.exit(f"There was never {what}: the game ended with status {self.process.returncode}.\n{said}")
            if time.monotonic() > deadline:
                sys.exit(f"There was never {what}.")
        return result

    def opened(self, screen):
        with contextlib.suppress(queue.Empty):
            while f"{screen}：Open" not in self.lines.get(timeout=0.5):
                pass
            return True
        return False

    def wait_for(self, screen):
        self.repeat(lambda: self.opened(screen), screen)

    def click(self, point, button=1):
        xdotool("mousemove", "--window", self.window, *point, "click", button)

    def click_until(self, screen, *points):
        """A click that comes while a screen is still moving may miss, so it is made again."""
        self.repeat(lambda: any(self.click(point) or self.opened(screen) for point in points), screen)

    def back_out(self):
        def ended():
            xdotool("windowfocus", self.window, "key", "Escape")
            with contextlib.suppress(subprocess.TimeoutExpired):
                self.process.wait(0.5)
            return self.process.poll() is not None

        self.repeat(ended, "an end to the game")
        if self.process.returncode != 0:
            sys.exit(f"The game ended with status {self.process.returncode}.")

    def saw(self, text, seconds):
        """Whether a line holding the text comes within so many seconds."""
        deadline = time.monotonic() + seconds
        with contextlib.suppress(queue.Empty):
            while text not in self.lines.get(timeout=max(0.01, deadline - time.monotonic())):
                if time.monotonic() > deadline:
                    return False
            return True
        return False

    def keeps_in_touch_unless_hidden(self):
        """Another window in front takes nothing from the game; a hidden game talks to its server no more."""
        beat = "发送消息成功：SYSTEM_HEART_C2S"
        with running("xev", "-name", "Other") as other:
            other_window = self.repeat(lambda: xdotool("search", "--onlyvisible", "--name", "^Other$"), "another window")[0]
            xdotool("windowfocus", "--sync", other_window)
            if not self.saw(beat, 12):
                sys.exit("The game stopped talking to its server behind another window.")
        xdotool("windowunmap", "--sync", self.window)
        time.sleep(1)
        with contextlib.suppress(queue.Empty):
            while True:
                self.lines.get_nowait()
        if self.saw(beat, 12):
            sys.exit("A hidden game went on talking to its server.")
        xdotool("windowmap", "--sync", self.window)
        if not self.saw(beat, 5):
            sys.exit("The game did not talk to its server again once it was shown.")

    def shows_what_it_draws(self, pixels):
        """A change to a small part of the window is shown as a frame drawn whole would show it: a button held
        down looks the same before and after another window has covered a corner of the game and gone, which
        makes the game show all of the frame again."""
        size = tuple(map(int, re.search(r"Geometry: (\d+)x(\d+)", " ".join(xdotool("getwindowgeometry", self.window)))
                         .groups()))
        xdotool("mousemove", "--window", self.window, *SET_OUT, "mousedown", 1)
        time.sleep(1)
        held = pixels.read(int(self.window), size)
        corner = re.search(r"Position: (\d+),(\d+)", " ".join(xdotool("getwindowgeometry", self.window))).groups()
        with running("xev", "-name", "Cover", "-geometry", f"100x100+{corner[0]}+{corner[1]}"):
            self.repeat(lambda: xdotool("search", "--onlyvisible", "--name", "^Cover$"), "a window over the game")
        time.sleep(1)
        shown_again = pixels.read(int(self.window), size)
        xdotool("mouseup", 1)
        if not held or held != shown_again:
            sys.exit("The window showed a held button otherwise than a whole frame of it.")

    def cpu_seconds(self):
        """Of all its threads."""
        fields = Path(f"/proc/{self.process.pid}/stat").read_text().split()
        return (int(fields[13]) + int(fields[14])) / os.sysconf("SC_CLK_TCK")

    def status(self, field):
        return int(re.search(rf"{field}:\s*(\d+)", Path(f"/proc/{self.process.pid}/status").read_text())[1])

    def rest(self):
        """The share of a core that it takes over 10 s when left alone, its resident MiB and its threads."""
        time.sleep(3)
        before = self.cpu_seconds()
        time.sleep(10)
        return (self.cpu_seconds() - before) * 10, self.status("VmRSS") / 1024, self.status("Threads")

    def drag(self, start, end, steps=60):
        """Presses at `start` and moves to `end` and back in `steps` moves two frames apart: the processor time of
        a move in ms, and how soon the window changed after each move that changed it, in ms."""
        pointer = Pointer(self.window)
        try:
            pointer.move(start, 0.3)
            time.sleep(0.3)
            before = self.cpu_seconds()
            pointer.press(True)
            time.sleep(0.03)
            latencies = []
            for step in range(steps):
                along = 1 - abs(1 - 2 * step / (steps - 1))
                began = time.monotonic()
                latency = pointer.move([a + (b - a) * along for a, b in zip(start, end)], 0.03)
                if latency is not None:
                    latencies.append(latency * 1000)
                time.sleep(max(0.0, began + 0.033 - time.monotonic()))
            pointer.press(False)
            time.sleep(0.3)
            cpu = (self.cpu_seconds() - before) / steps * 1000
        finally:
            pointer.close()
        if len(latencies) < steps // 10:
            sys.exit(f"Only {len(latencies)} of {steps} moves of a drag changed the window.")
        latencies.sort()
        return cpu, statistics.median(latencies), latencies[len(latencies) * 9 // 10]


def offer_large_board(server_folder):
    """Makes Egypt's first level 15 x 15, so that a new player can open such a board."""
    name = "commonresources/config/level/2001"
    bundle = server_folder / "content/bundles" / name
    bundle.parent.mkdir(parents=True)
    with zipfile.ZipFile(BUNDLES / "commonresources/config/level/4032") as large, zipfile.ZipFile(bundle, "w") as out:
        out.writestr("2001.json", large.read("4032.json"))
    manifest = json.loads((BUNDLES / "Bundle.txt").read_text())
    row = next(row for row in manifest["files"] if row["file"] == name)
    row.update(md5=hashlib.md5(bundle.read_bytes()).hexdigest(), fileLength=bundle.stat().st_size)
    (server_folder / "content/bundles/Bundle.txt").write_text(json.dumps(manifest))


def measure(folder, client, rounds):
    """Takes turns with the peer, so that both meet the same load of the machine."""
    ours, peer = {}, {}
    pixels = Pixels()
    for _ in range(rounds):
        launched = time.monotonic()
        with running(*client) as process:
            game = Game(process, launched, pixels)
            game.wait_for("MainNode")
            hub = time.monotonic() - game.launched
            hub_cpu, hub_resident, hub_threads = game.rest()
            game.click(SET_OUT, button=5)
            time.sleep(1)
            game.click_until("LevelNode", SET_OUT)
            time.sleep(1)
            game.click(FIRST_LEVEL)
            time.sleep(1)
            game.click_until("GameNormal", START, (START[0], START[1] + 45))
            board_cpu, board_resident, board_threads = game.rest()
            drag, latency, late = game.drag(BOARD_TOP, BOARD_BOTTOM)
        for name, value in (("window", game.window_seconds), ("first drawn frame", game.drawn_seconds),
                            ("hub", hub), ("still hub", hub_cpu), ("still board", board_cpu), ("drag", drag),
                            ("drag latency", latency), ("drag latency p90", late),
                            ("resident on the hub", hub_resident), ("resident", board_resident),
                            ("threads on the hub", hub_threads), ("threads", board_threads)):
            ours.setdefault(name, []).append(value)

        launched = time.monotonic()
        with subprocess.Popen(PEER, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL) as process:
            try:
                other = Game(process, launched, pixels)
                cpu, resident, threads = other.rest()
                size = tuple(map(int, re.search(r"Geometry: (\d+)x(\d+)", " ".join(xdotool(
                    "getwindowgeometry", other.window))).groups()))
                # The grid fills the lower right of the window, below and beside its clues.
                drag, latency, late = other.drag((size[0] * 0.6, size[1] * 0.45), (size[0] * 0.6, size[1] * 0.95))
            finally:
                process.kill()
        for name, value in (("window", other.window_seconds), ("first drawn frame", other.drawn_seconds),
                            ("still hub", cpu), ("still board", cpu), ("drag", drag), ("drag latency", latency),
                            ("drag latency p90", late), ("resident", resident),
                            ("threads", threads)):
            peer.setdefault(name, []).append(value)

    print(f"{'':24}{'Pelmora':>10}{'peer':>10}{'ratio':>8}   {'Pelmora':>19}{'peer':>19}   (medians of {rounds} rounds,"
          " and their ranges)")
    for name, values in ours.items():
        mine, theirs = statistics.median(values), statistics.median(peer.get(name, [0]))
        spans = [f"{min(of):9.3f} to {max(of):<6.3f}" for of in (values, peer.get(name))  if of]
        print(f"{name:24}{mine:10.3f}" + (f"{theirs:10.3f}" if name in peer else " " * 10) +
              (f"{mine / theirs:8.2f}" if theirs else " " * 8) + "   " + "".join(spans))
    print("Seconds from launch; shares in % of a core over 10 s; a drag in ms of processor time a move, and in ms from a"
          " move to the window's next change under the pointer; MiB.")


def ends_without_a_display(folder, url):
    """Without a display to open its window on, the game says so and ends, whether it finds that out at once or
    only once it tries to connect, beside its start."""
    client = (BIN / "pelmora", "--data-dir", folder / "elsewhere", "--server", url)
    for display in (None, ":4093"):
        environment = {name: value for name, value in os.environ.items() if name not in ("DISPLAY", "WAYLAND_DISPLAY")}
        if display:
            environment["DISPLAY"] = display
        ended = subprocess.run(client, env=environment, capture_output=True, text=True, errors="replace",
                               timeout=PATIENCE)
        if ended.returncode != 1 or "no display" not in ended.stderr:
            sys.exit(f"Without a display ({display}), the game ended with status {ended.returncode}: {ended.stderr}")


def main(folder):
    measuring = "--measure" in sys.argv
    (folder / "settings.json").write_text('{"isDebugLog": true}')
    if measuring:
        offer_large_board(folder / "server")
    with running(BIN / "pelmora-server", "--data-dir", folder / "server", "--port", "0") as server:
        url = re.search(r"http://[\d.:]+", server.stdout.readline())[0]
        client = (BIN / "pelmora", "--data-dir", folder / "game", "--server", url, "--settings", folder / "settings.json")
        if not measuring:
            ends_without_a_display(folder, url)

        with running(*client) as process:
            game = Game(process)
            game.wait_for("AgreementNode")
            game.click_until("GuideNode", AGREE)
            game.click_until("MainNode", GUIDE_ON)
            game.click_until("LevelNode", SET_OUT)
            game.back_out()

        if measuring:
            after = sys.argv[sys.argv.index("--measure") + 1:]
            measure(folder, client, int(after[0]) if after else 5)
        else:
            with running(*client) as process:
                game = Game(process)
                game.wait_for("MainNode")
                game.keeps_in_touch_unless_hidden()
                game.shows_what_it_draws(HELD)
                game.back_out()


# The game must not find the user's keyring, nor their sound card.
os.environ.update(DBUS_SESSION_BUS_ADDRESS="disabled:", ALSOFT_DRIVERS="null")
# An X server that has just lost its last client resets, and drops whoever was still connecting then: each
# xdotool call is such a client, and the game would at times be told there is no display. One connection
# held for the whole run keeps the server from resetting.
HELD = Pixels()
if not HELD.display:
    sys.exit("There is no display to drive the game on.")
with tempfile.TemporaryDirectory() as temporary:
    main(Path(temporary))
