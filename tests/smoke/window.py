"""Drives the real programs in a real window with xdotool: window.py BIN [--measure [ROUNDS] [--launches N]].

It needs a display whose desktop is 1067 pixels high, as xvfb-run -s '-screen 0 1280x1067x24' gives.
With --measure it also measures, in ROUNDS rounds (5 by default) that take turns with a peer puzzle program,
sgt-pattern 15x15, measured alike: the start, written memory, threads, the cost of a still screen, of dragging
over a 15 x 15 board and how soon the window changes after a move of the drag, and of the frames of a page turn,
of the menu opened and closed and of a ranking scrolled; and beside them the written memory of a bare window of
SDL and GL with the game's hints. Then it launches the game and the peer N times in turn (20 by default), for
their start alone. It prints the medians and ranges of each, and their ratios.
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
import sqlite3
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
# The hub's menu and the card of its carousel; the ranking in the menu, its world tab and its list.
MENU, CARD_RIGHT, CARD_LEFT = (52, 58), (470, 480), (70, 480)
RANKING, WORLD, LIST_LOW, LIST_HIGH = (200, 622), (336, 132), (270, 850), (270, 250)
# Binding an account, which the ranking asks for: the simulated sign-in of another app, its success, its gift.
OTHER_APP, SUCCEED, THANKS = (210, 815), (270, 573), (270, 552)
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


class Frames:
    """Counts the frames that a window shows, from the X server's reports of what changed on it. Changes less than
    4 ms apart belong to one frame: the software driver's swap arrives in pieces."""

    class Event(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("pad", ctypes.c_long * 24)]

    def __init__(self):
        self.x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
        self.damage = ctypes.cdll.LoadLibrary(ctypes.util.find_library("Xdamage"))
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        for name in ("XPending", "XNextEvent", "XFlush", "XConnectionNumber"):
            getattr(self.x11, name).argtypes = [ctypes.c_void_p] + ([ctypes.c_void_p] if name == "XNextEvent" else [])
        self.damage.XDamageQueryExtension.argtypes = [ctypes.c_void_p] + [ctypes.POINTER(ctypes.c_int)] * 2
        self.damage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
        self.damage.XDamageCreate.restype = ctypes.c_ulong
        self.display = self.x11.XOpenDisplay(None)
        base, errors = ctypes.c_int(), ctypes.c_int()
        if not self.damage.XDamageQueryExtension(self.display, ctypes.byref(base), ctypes.byref(errors)):
            sys.exit("The X server reports no damage.")
        self.notify = base.value  # XDamageNotify
        self.times, self.lock = [], threading.Lock()
        threading.Thread(target=self.read, daemon=True).start()

    def read(self):
        connection, event = self.x11.XConnectionNumber(self.display), self.Event()
        while True:
            select.select([connection], [], [], 0.05)
            with self.lock:
                while self.x11.XPending(self.display):
                    self.x11.XNextEvent(self.display, ctypes.byref(event))
                    if event.type == self.notify:
                        self.times.append(time.monotonic())

    def watch(self, window):
        with self.lock:
            self.damage.XDamageCreate(self.display, int(window), 0)  # every rectangle, as it comes
            self.x11.XFlush(self.display)

    def between(self, start, end):
        with self.lock:
            times = [t for t in self.times if start <= t <= end]
        return sum(1 for i, t in enumerate(times) if i == 0 or t - times[i - 1] > 0.004)


class ProcessorTime:
    """A reading of a process's processor time over all its threads, subtracted from a later one in seconds."""

    def __init__(self, pid):
        fields = Path(f"/proc/{pid}/stat").read_text().split()
        self.ticks = (int(fields[13]) + int(fields[14])) / os.sysconf("SC_CLK_TCK")
        self.threads = {}
        for task in Path(f"/proc/{pid}/task").iterdir():
            try:
                self.threads[task.name] = int((task / "schedstat").read_text().split()[0]) / 1e9
            except (FileNotFoundError, ProcessLookupError):
                pass

    def __sub__(self, before):
        if not before.threads.keys() <= self.threads.keys():
            return self.ticks - before.ticks
        return sum(seconds - before.threads.get(thread, 0) for thread, seconds in self.threads.items())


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
        """Of all its threads: what the scheduler counts of each in nanoseconds, with the time of those that
        began since, and the process's clock ticks where a thread ended between two readings."""
        return ProcessorTime(self.process.pid)

    def status(self, field, file="status"):
        return int(re.search(rf"{field}:\s*(\d+)", Path(f"/proc/{self.process.pid}/{file}").read_text())[1])

    def rest(self):
        """The share of a core that it takes over 10 s when left alone, the MiB it has written (its private dirty
        pages) and its threads."""
        time.sleep(3)
        before = self.cpu_seconds()
        time.sleep(10)
        written = self.status("Private_Dirty", "smaps_rollup") / 1024
        return (self.cpu_seconds() - before) * 10, written, self.status("Threads")

    def frames_of(self, frames, act, settle=1.5):
        """The processor time of each frame that the window shows while `act` plays and the screen settles, in ms."""
        start, before = time.monotonic(), self.cpu_seconds()
        act()
        time.sleep(settle)
        shown = frames.between(start, time.monotonic())
        return (self.cpu_seconds() - before) * 1000 / max(shown, 1)

    def stroke(self, start, end, moves=12):
        """A press that moves from `start` to `end` a frame or two apart, and lets go there."""
        xdotool("mousemove", "--window", self.window, *start, "mousedown", 1)
        for move in range(1, moves + 1):
            time.sleep(0.02)
            xdotool("mousemove", "--window", self.window, *(round(a + (b - a) * move / moves) for a, b in zip(start, end)))
        xdotool("mouseup", 1)

    def key(self, name):
        xdotool("windowfocus", self.window, "key", name)

    def open_ranking(self, expected):
        """From the hub, through the menu's ranking entry, to the screen `expected` that it opens."""
        self.click_until("MenuNode", MENU)
        time.sleep(1.2)
        self.click_until(expected, RANKING)

    def bind_account(self):
        """From the hub, through the ranking's offer to bind, and back to the hub."""
        self.open_ranking("LoginNode")
        time.sleep(1)
        self.click(OTHER_APP)
        time.sleep(1.5)
        self.click(SUCCEED)
        time.sleep(2)
        self.click(THANKS)
        time.sleep(1)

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


def make_ranking_long(server_folder, rows=100):
    """Makes the players VIP, who see the world ranking, and fills that ranking to so many rows."""
    with contextlib.closing(sqlite3.connect(server_folder / "server.db", timeout=10)) as db, db:
        db.execute("UPDATE players SET vip = 1 WHERE sample = 0")
        known = db.execute("SELECT count(*) FROM players").fetchone()[0]
        db.executemany("INSERT INTO players (id, sample, nick, sex, stars, pictures, play_time) VALUES (?, 1, ?, 0, ?, 0, 0)",
                       [(200000 + i, f"Traveller {i}", i % 50) for i in range(rows - known)])


def spread(values):
    return f"{statistics.median(values):8.3f} {min(values):7.3f}-{max(values):<7.3f}"


def report(title, rows, ours, theirs, bare=None):
    print(f"{title:32}{'Pelmora':>8} {'range':^15}{'peer':>8} {'range':^15}{'ratio':>6}")
    for name in rows:
        mine, peer = ours[name], theirs.get(name)
        line = f"{name:32}{spread(mine)}"
        if peer:
            line += f"{spread(peer)}" + (f"{statistics.median(mine) / statistics.median(peer):6.2f}"
                                         if statistics.median(peer) else "")
        if bare and name in bare:
            line += f"   bare window {spread(bare[name])}, beyond it {statistics.median(mine) - statistics.median(bare[name]):.1f}"
        print(line)


def launches(client, count, pixels):
    """The start alone, of the game and the peer in turn."""
    ours, peer = {}, {}
    for _ in range(count):
        for command, into in ((client, ours), (PEER, peer)):
            launched = time.monotonic()
            with running(*command) as process:
                started = Game(process, launched, pixels)
            into.setdefault("window", []).append(started.window_seconds)
            into.setdefault("first drawn frame", []).append(started.drawn_seconds)
    return ours, peer


def measure(folder, client, rounds, count):
    """Takes turns with the peer, so that both meet the same load of the machine."""
    ours, peer, bare = {}, {}, {}
    pixels, frames = Pixels(), Frames()
    # The pages of a program just linked wait in the page cache to be written to disk, and until then count
    # among its private dirty pages.
    os.sync()
    make_ranking_long(folder / "server")
    for _ in range(rounds):
        launched = time.monotonic()
        with running(*client) as process:
            game = Game(process, launched, pixels)
            frames.watch(game.window)
            game.wait_for("MainNode")
            hub = time.monotonic() - game.launched
            hub_cpu, hub_written, hub_threads = game.rest()
            turn = game.frames_of(frames, lambda: game.stroke(CARD_RIGHT, CARD_LEFT))
            game.stroke(CARD_LEFT, CARD_RIGHT)
            time.sleep(1.5)
            menu = game.frames_of(frames, lambda: (game.click(MENU), time.sleep(1.2), game.key("Escape")))
            game.open_ranking("RankNode")
            time.sleep(1.5)
            game.click(WORLD)
            time.sleep(2)
            scroll = game.frames_of(frames, lambda: game.stroke(LIST_LOW, LIST_HIGH, moves=6), settle=2.5)
            game.key("Escape")
            time.sleep(1.2)
            game.click(SET_OUT, button=5)
            time.sleep(1)
            game.click_until("LevelNode", SET_OUT)
            time.sleep(1)
            game.click(FIRST_LEVEL)
            time.sleep(1)
            game.click_until("GameNormal", START, (START[0], START[1] + 45))
            board_cpu, board_written, board_threads = game.rest()
            drag, latency, late = game.drag(BOARD_TOP, BOARD_BOTTOM)
        for name, value in (("window", game.window_seconds), ("first drawn frame", game.drawn_seconds),
                            ("hub", hub), ("still hub", hub_cpu), ("still board", board_cpu), ("drag", drag),
                            ("drag latency", latency), ("drag latency p90", late),
                            ("page turn, a frame", turn), ("menu, a frame", menu), ("ranking scroll, a frame", scroll),
                            ("written on the hub", hub_written), ("written on the board", board_written),
                            ("threads on the hub", hub_threads), ("threads on the board", board_threads)):
            ours.setdefault(name, []).append(value)

        launched = time.monotonic()
        with subprocess.Popen(PEER, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL) as process:
            try:
                other = Game(process, launched, pixels)
                cpu, written, threads = other.rest()
                size = tuple(map(int, re.search(r"Geometry: (\d+)x(\d+)", " ".join(xdotool(
                    "getwindowgeometry", other.window))).groups()))
                # The grid fills the lower right of the window, below and beside its clues.
                drag, latency, late = other.drag((size[0] * 0.6, size[1] * 0.45), (size[0] * 0.6, size[1] * 0.95))
            finally:
                process.kill()
        for name, value in (("window", other.window_seconds), ("first drawn frame", other.drawn_seconds),
                            ("still hub", cpu), ("still board", cpu), ("drag", drag), ("drag latency", latency),
                            ("drag latency p90", late), ("written on the board", written),
                            ("threads on the board", threads)):
            peer.setdefault(name, []).append(value)

        with running(BIN / "pelmora-bare-window") as process:
            _, written, _ = Game(process).rest()
        for name in ("written on the hub", "written on the board"):
            bare.setdefault(name, []).append(written)

    print(f"Medians and ranges of {rounds} rounds in turn with the peer:")
    report("", [name for name in ours if name not in ("window", "first drawn frame")], ours, peer, bare)
    ours, peer = launches(client, count, pixels)
    print(f"Medians and ranges of {count} launches in turn with the peer:")
    report("", ours, ours, peer)
    print("Seconds from launch; shares in % of a core over 10 s; a move of a drag and a frame in ms of processor time, and a\n"
          "drag's latency in ms from a move to the window's next change under the pointer;\n"
          "written memory in MiB of private dirty pages; the bare window is SDL and GL alone, with the game's hints.")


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
            if measuring:
                game.bind_account()
            game.click_until("LevelNode", SET_OUT)
            game.back_out()

        if measuring:
            after = sys.argv[sys.argv.index("--measure") + 1:]
            rounds = int(after[0]) if after and after[0].isdigit() else 5
            count = int(after[after.index("--launches") + 1]) if "--launches" in after else 20
            measure(folder, client, rounds, count)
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
