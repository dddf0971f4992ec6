"""Drives the real programs in a real window with xdotool: window.py BIN [--measure].

It needs a display whose desktop is 1067 pixels high, as xvfb-run -s '-screen 0 1280x1067x24' gives.
With --measure it also prints start-up times, resident memory and the cost of a still screen.
"""

import contextlib
import hashlib
import json
import os
import queue
import re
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

    def __init__(self, process):
        self.process, self.launched = process, time.monotonic()
        self.lines = queue.Queue()
        threading.Thread(target=lambda: [self.lines.put(line) for line in process.stdout], daemon=True).start()
        self.window = self.repeat(lambda: xdotool("search", "--onlyvisible", "--name", "^Pelmora$"), "a window")[0]
        self.window_seconds = time.monotonic() - self.launched

    def repeat(self, attempt, what):
        deadline = time.monotonic() + PATIENCE
        while not (result := attempt()):
            if time.monotonic() > deadline or self.process.poll() is not None:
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

    def report_rest(self, screen):
        def cpu_seconds():
            fields = Path(f"/proc/{self.process.pid}/stat").read_text().split()
            return (int(fields[13]) + int(fields[14])) / os.sysconf("SC_CLK_TCK")

        time.sleep(5)
        before = cpu_seconds()
        time.sleep(10)
        resident = int(re.search(r"VmRSS:\s*(\d+)", Path(f"/proc/{self.process.pid}/status").read_text())[1])
        print(f"{screen}: {resident / 1024:.0f} MiB resident, {(cpu_seconds() - before) * 10:.1f} % of a core")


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


def main(folder):
    measuring = "--measure" in sys.argv
    (folder / "settings.json").write_text('{"isDebugLog": true}')
    if measuring:
        offer_large_board(folder / "server")
    with running(BIN / "pelmora-server", "--data-dir", folder / "server", "--port", "0") as server:
        url = re.search(r"http://[\d.:]+", server.stdout.readline())[0]
        client = (BIN / "pelmora", "--data-dir", folder / "game", "--server", url, "--settings", folder / "settings.json")

        with running(*client) as process:
            game = Game(process)
            game.wait_for("AgreementNode")
            game.click_until("GuideNode", AGREE)
            game.click_until("MainNode", GUIDE_ON)
            game.click_until("LevelNode", SET_OUT)
            game.back_out()

        with running(*client) as process:
            game = Game(process)
            game.wait_for("MainNode")
            if measuring:
                print(f"window after {game.window_seconds:.3f} s, hub after {time.monotonic() - game.launched:.3f} s")
                game.report_rest("hub")
                game.click(SET_OUT, button=5)
                time.sleep(1)
                game.click_until("LevelNode", SET_OUT)
                time.sleep(1)
                game.click(FIRST_LEVEL)
                time.sleep(1)
                game.click_until("GameNormal", START, (START[0], START[1] + 45))
                game.report_rest("15 x 15 board")
            else:
                game.keeps_in_touch_unless_hidden()
                game.back_out()


# The game must not find the user's keyring, nor their sound card.
os.environ.update(DBUS_SESSION_BUS_ADDRESS="disabled:", ALSOFT_DRIVERS="null")
with tempfile.TemporaryDirectory() as temporary:
    main(Path(temporary))
