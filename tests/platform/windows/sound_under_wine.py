#!/usr/bin/env python3
"""PlaySound through Wine into a private PulseAudio null sink, recorded from outside.

  sound_under_wine.py --wine WINE64 --probe SOUND_PROBE.exe --recorder SINK_RECORDER.py

Plays a 0.5 s tone once (it must be heard whole, once) and then looped for 2.5 s before the
stop call: the loop must be heard past two lengths of the tone without a break, and nothing
after a small margin behind the stop. The stop's time comes from the probe itself (it prints
a line once the stop call has returned), so a Wine that starts the sound late on a busy
machine shortens the loop heard but fails nothing. Needs WINEPREFIX (scripts/test-windows sets
up a throwaway one); exits 77 (skipped) without it or without PulseAudio.
"""

import argparse
import json
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import wave

SKIP = 77
TONE_SECONDS = 0.5
LOOP_MS = 2500
# What may still come out of the sink after the stop call: Wine's and PulseAudio's buffers
# and the monitor's latency.
AFTER_STOP_SECONDS = 0.3


def write_tone(path):
    rate = 22050
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(
            struct.pack("<h", int(12000 * math.sin(2 * math.pi * 440 * i / rate)))
            for i in range(int(rate * TONE_SECONDS))))


def windows_path(path):
    # Wine maps the Unix root to drive Z:.
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def start_pulseaudio(work):
    home = os.path.join(work, "home")
    os.makedirs(home)
    socket = os.path.join(work, "native")
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_RUNTIME_DIR=work)
    log = open(os.path.join(work, "pulseaudio.log"), "w")
    proc = subprocess.Popen(
        ["pulseaudio", "--daemonize=no", "--system=false", "--exit-idle-time=-1",
         "--disallow-exit=yes", "--use-pid-file=no", "--disable-shm=yes", "-n",
         "--load=module-null-sink sink_name=null rate=48000",
         f"--load=module-native-protocol-unix socket={socket} auth-anonymous=1"],
        stdin=subprocess.DEVNULL, stdout=log, stderr=log, env=env)
    server = "unix:" + socket
    for _ in range(500):
        if proc.poll() is not None:
            break
        if subprocess.run(["pactl", "info"], env=dict(os.environ, PULSE_SERVER=server),
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0:
            return proc, server
        time.sleep(0.01)
    proc.kill()
    raise RuntimeError("PulseAudio did not come up; see " + log.name)


def stop(proc):
    if proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--recorder", required=True)
    args = parser.parse_args()
    if not os.environ.get("WINEPREFIX"):
        print("skipped: no WINEPREFIX (run through scripts/test-windows)")
        return SKIP
    if not shutil.which("pulseaudio") or not shutil.which("parec"):
        print("skipped: PulseAudio or its utilities are not installed")
        return SKIP

    with tempfile.TemporaryDirectory(prefix="kelvane-wine-sound.") as work:
        pulse, server = start_pulseaudio(work)
        recorder = None
        try:
            env = dict(os.environ, PULSE_SERVER=server)
            tone = os.path.join(work, "alert.wav")
            write_tone(tone)
            raw = os.path.join(work, "heard.raw")
            recorder = subprocess.Popen([sys.executable, args.recorder, "record", raw],
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                        env=env, text=True)
            if recorder.stdout.readline().strip() != "recording":
                raise RuntimeError("the recorder did not start")
            loop_started = None
            stopped_at = None
            # The single play's wait leaves room for a start that a busy machine delays.
            for mode, wait in (("once", 3000), ("loop", LOOP_MS)):
                if mode == "loop":
                    loop_started = time.monotonic()
                probe = subprocess.Popen(
                    [args.wine, args.probe, mode, windows_path(tone), str(wait)], env=env,
                    stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                    text=True)
                other = []
                for line in probe.stdout:
                    if line.strip() == "stopped" and stopped_at is None:
                        stopped_at = time.monotonic()
                    elif line.strip():
                        other.append(line.strip())
                if probe.wait(timeout=60) != 0:
                    raise RuntimeError(f"sound_probe {mode} exited {probe.returncode}")
                if other:
                    print(f"sound_probe {mode}:", " / ".join(other))
            if stopped_at is None:
                raise RuntimeError("sound_probe loop never reported its stop")
            time.sleep(0.3)
            stop(recorder)
            analysis = json.loads(subprocess.run(
                [sys.executable, args.recorder, "analyse", raw], check=True,
                stdout=subprocess.PIPE, text=True).stdout)
        finally:
            if recorder is not None:
                stop(recorder)
            stop(pulse)

    heard = analysis["segments_monotonic"]
    print("heard:", ", ".join(f"{end - start:.3f} s" for start, end in heard) or "nothing")
    once = [(start, end) for start, end in heard if start < loop_started]
    looped = [(start, end) for start, end in heard if start >= loop_started]
    failures = []
    if len(once) != 1:
        failures.append(f"the single play was heard {len(once)} times, not once")
    elif abs(once[0][1] - once[0][0] - TONE_SECONDS) > 0.08:
        failures.append(f"the single play lasted {once[0][1] - once[0][0]:.3f} s, "
                        f"not {TONE_SECONDS} s")
    if len(looped) != 1:
        failures.append(f"the looped sound was heard in {len(looped)} pieces, not one")
    elif looped[0][1] - looped[0][0] < 2 * TONE_SECONDS:
        failures.append(f"the looped sound lasted {looped[0][1] - looped[0][0]:.3f} s, "
                        f"not past two lengths of the tone")
    if heard and heard[-1][1] > stopped_at + AFTER_STOP_SECONDS:
        failures.append(f"sound was heard {heard[-1][1] - stopped_at:.3f} s after the stop call")
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
