#!/usr/bin/env python3
"""Records the PulseAudio null sink's monitor and tells what was heard.

  sink_recorder.py record RAW [--sink null] [--max-seconds 120]
      Records raw s16le 48 kHz stereo into RAW until SIGTERM or SIGINT, with the
      CLOCK_MONOTONIC time of every chunk in RAW.times. Prints "recording" once the
      monitor delivers data. A silent stream plays into the sink throughout: without it
      the monitor delivers nothing at first and the recording's clock has gaps.
  sink_recorder.py analyse RAW [--threshold 200] [--gap 0.05] [--since SECONDS]
      Prints JSON: the recording's length, the sound segments (start and end in seconds,
      gaps shorter than --gap joined), the first and last sound, the non-silent span, its
      RMS and peak (0..1 of full scale) and, with RAW.times, the monotonic times of the first
      and last sound, of each segment, and the first one's delay after --since (a
      CLOCK_MONOTONIC time, as std::chrono::steady_clock gives on Linux).

Uses only the standard library and the pulseaudio-utils programs pacat and parec; the server
comes from PULSE_SERVER as for any client.
"""

import argparse
import array
import ctypes
import json
import math
import os
import signal
import subprocess
import sys
import time

RATE = 48000
CHANNELS = 2
FRAME = 2 * CHANNELS  # bytes
WINDOW = RATE // 200  # frames: 5 ms


def die_with_parent():
    # A recorder left behind by a crashed test would record forever.
    try:
        libc = ctypes.CDLL("libc.so.6", use_errno=True)
        libc.prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG
    except OSError:
        pass


def record(args):
    die_with_parent()
    stop = False

    def on_signal(_signum, _frame):
        nonlocal stop
        stop = True

    signal.signal(signal.SIGTERM, on_signal)
    signal.signal(signal.SIGINT, on_signal)

    fmt = ["--format=s16le", f"--rate={RATE}", f"--channels={CHANNELS}"]
    devnull = subprocess.DEVNULL
    zero = open("/dev/zero", "rb")
    silence = subprocess.Popen(
        ["pacat", "--playback", "--raw", "-d", args.sink, "--latency-msec=20", *fmt],
        stdin=zero, stdout=devnull, stderr=devnull)
    time.sleep(1.0)
    parec = subprocess.Popen(
        ["parec", "--raw", "--latency-msec=20", "-d", args.sink + ".monitor", *fmt],
        stdin=devnull, stdout=subprocess.PIPE, stderr=devnull, bufsize=0)
    started = time.monotonic()
    announced = False
    total = 0
    try:
        with open(args.raw, "wb") as raw, open(args.raw + ".times", "w") as times:
            while not stop and time.monotonic() - started < args.max_seconds:
                try:
                    chunk = parec.stdout.read(4096)
                except InterruptedError:
                    continue
                now = time.monotonic()
                if not chunk:
                    break
                raw.write(chunk)
                total += len(chunk)
                times.write(f"{now:.6f} {total}\n")
                if not announced:
                    print("recording", flush=True)
                    announced = True
    finally:
        for proc in (parec, silence):
            proc.terminate()
        for proc in (parec, silence):
            try:
                proc.wait(timeout=2)
            except subprocess.TimeoutExpired:
                proc.kill()
        zero.close()
    return 0 if announced else 1


def peaks(raw_bytes):
    """Peak absolute sample of each WINDOW, over all channels."""
    samples = array.array("h")
    usable = len(raw_bytes) - len(raw_bytes) % FRAME
    samples.frombytes(raw_bytes[:usable])
    if sys.byteorder != "little":
        samples.byteswap()
    step = WINDOW * CHANNELS
    result = []
    for i in range(0, len(samples), step):
        part = samples[i:i + step]
        result.append(max(max(part), -min(part)) if part else 0)
    return samples, result


def first_loud_frame(samples, start_frame, threshold):
    for frame in range(start_frame, start_frame + WINDOW):
        for c in range(CHANNELS):
            index = frame * CHANNELS + c
            if index < len(samples) and abs(samples[index]) > threshold:
                return frame
    return start_frame


def monotonic_of_byte(times_path, byte_offset):
    """Monotonic time at which the byte at byte_offset was heard, from the chunk stamps.

    A chunk stamped t ending at byte e was read at t, so its byte b left the sink about
    (e - b) / rate before t (plus the monitor's 20 ms latency, not subtracted)."""
    try:
        with open(times_path) as f:
            for line in f:
                stamp, end = line.split()
                if int(end) > byte_offset:
                    return float(stamp) - (int(end) - byte_offset) / (RATE * FRAME)
    except (OSError, ValueError):
        pass
    return None


def analyse(args):
    with open(args.raw, "rb") as f:
        data = f.read()
    samples, window_peaks = peaks(data)
    seconds_per_window = WINDOW / RATE
    segments = []
    gap_windows = max(1, round(args.gap / seconds_per_window))
    for i, peak in enumerate(window_peaks):
        if peak <= args.threshold:
            continue
        if segments and i - segments[-1][1] <= gap_windows:
            segments[-1][1] = i + 1
        else:
            segments.append([i, i + 1])
    result = {
        "seconds": len(samples) / CHANNELS / RATE,
        "segments": [],
        "first": None,
        "last": None,
        "span": 0.0,
        "rms": 0.0,
        "peak": 0.0,
        "first_monotonic": None,
        "last_monotonic": None,
        "segments_monotonic": [],
        "delay": None,
    }
    if segments:
        first_frame = first_loud_frame(samples, segments[0][0] * WINDOW, args.threshold)
        last_window = segments[-1][1] - 1
        last_frame = last_window * WINDOW
        for frame in range(last_window * WINDOW, (last_window + 1) * WINDOW):
            index = frame * CHANNELS
            if index < len(samples) and max(abs(x) for x in
                                             samples[index:index + CHANNELS]) > args.threshold:
                last_frame = frame + 1
        span = samples[first_frame * CHANNELS:last_frame * CHANNELS]
        power = sum(x * x for x in span) / max(1, len(span))
        result.update({
            "segments": [[s * seconds_per_window, e * seconds_per_window] for s, e in segments],
            "first": first_frame / RATE,
            "last": last_frame / RATE,
            "span": (last_frame - first_frame) / RATE,
            "rms": math.sqrt(power) / 32768.0,
            "peak": max(window_peaks) / 32768.0,
        })
        times = args.raw + ".times"
        for start, end in segments:
            onset = first_loud_frame(samples, start * WINDOW, args.threshold)
            begin = monotonic_of_byte(times, onset * FRAME)
            if begin is not None:
                result["segments_monotonic"].append(
                    [begin, begin + (end * WINDOW - onset) / RATE])
        heard = monotonic_of_byte(times, first_frame * FRAME)
        if heard is not None:
            result["first_monotonic"] = heard
            result["last_monotonic"] = heard + result["span"]
            if args.since is not None:
                result["delay"] = heard - args.since
    print(json.dumps(result))
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    rec = sub.add_parser("record")
    rec.add_argument("raw")
    rec.add_argument("--sink", default="null")
    rec.add_argument("--max-seconds", type=float, default=120.0)
    ana = sub.add_parser("analyse")
    ana.add_argument("raw")
    ana.add_argument("--threshold", type=int, default=200)
    ana.add_argument("--gap", type=float, default=0.05)
    ana.add_argument("--since", type=float)
    args = parser.parse_args()
    if args.command == "record":
        if not os.environ.get("PULSE_SERVER"):
            print("PULSE_SERVER is not set: start scripts/headless-desktop", file=sys.stderr)
            return 2
        return record(args)
    return analyse(args)


if __name__ == "__main__":
    sys.exit(main())
