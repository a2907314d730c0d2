#!/usr/bin/env python3
"""A fake speech-dispatcher speaking SSIP on a unix socket, for the speech adapter's tests.

  fake_speechd.py SOCKET LOG [--mode MODE] [--speak-ms N]

Prints "ready" once it listens. Logs one JSON object a line to LOG: {"conn": n, "event":
"open"|"closed"}, {"conn": n, "command": "..."} and {"conn": n, "text": "..."}. Connections
are numbered from 1 as their first bytes arrive; one that closes without a word (a client
finding out whether anybody listens) is neither numbered nor logged.

Modes: normal (the end of a sentence comes after --speak-ms), hang-connect (answers
nothing), refuse-language, never-ends (no end event), hang-in-speak (no answer to the end
of the text), dies-speaking (closes the connection while speaking), closes-before-text
(closes as the text is about to come), cancelled (a cancel event instead of the end).
"""

import argparse
import json
import os
import socket
import sys
import threading
import time

lock = threading.Lock()


def log(path, record):
    with lock, open(path, "a") as f:
        f.write(json.dumps(record) + "\n")


count = 0


def serve(conn, args):
    global count
    try:
        data = conn.recv(4096)
    except OSError:
        data = b""
    if not data:
        conn.close()
        return
    with lock:
        count += 1
        number = count
    log(args.log, {"conn": number, "event": "open"})
    client_id = 100 + number
    message_id = 1000 + number
    notify = set()
    buffer = b""
    receiving = False

    def send(text):
        conn.sendall(text.replace("\n", "\r\n").encode())

    try:
        while True:
            if data is None:
                data = conn.recv(4096)
            if not data:
                break
            if args.mode == "hang-connect":
                data = None
                continue
            buffer += data
            data = None
            while True:
                if receiving:
                    end = buffer.find(b"\r\n.\r\n")
                    if end < 0:
                        break
                    text, buffer = buffer[:end].decode(), buffer[end + 5:]
                    receiving = False
                    log(args.log, {"conn": number, "text": text})
                    if args.mode == "hang-in-speak":
                        continue
                    send(f"225-{message_id}\n225 OK MESSAGE QUEUED\n")
                    if args.mode == "dies-speaking":
                        time.sleep(0.1)
                        return
                    if args.mode == "never-ends":
                        continue
                    time.sleep(args.speak_ms / 1000)
                    if args.mode == "cancelled":
                        if "cancel" in notify:
                            send(f"703-{message_id}\n703-{client_id}\n703 CANCELED\n")
                    elif "end" in notify:
                        send(f"702-{message_id}\n702-{client_id}\n702 END\n")
                    continue
                end = buffer.find(b"\r\n")
                if end < 0:
                    break
                line, buffer = buffer[:end].decode(), buffer[end + 2:]
                log(args.log, {"conn": number, "command": line})
                words = line.split()
                upper = line.upper()
                if upper.startswith("SET SELF NOTIFICATION") and len(words) >= 5:
                    if words[4].lower() == "on":
                        notify.add(words[3].lower())
                    send("218 OK NOTIFICATION SET\n")
                elif upper.startswith("SET SELF LANGUAGE"):
                    if args.mode == "refuse-language":
                        send("410 ERR INVALID LANGUAGE\n")
                    else:
                        send("201 OK LANGUAGE SET\n")
                elif upper.startswith("HISTORY GET CLIENT_ID"):
                    send(f"245-{client_id}\n245 OK CLIENT ID SENT\n")
                elif upper == "SPEAK":
                    send("230 OK RECEIVING DATA\n")
                    if args.mode == "closes-before-text":
                        return
                    receiving = True
                elif upper.startswith("CANCEL"):
                    send("210 OK CANCELED\n")
                elif upper == "QUIT":
                    send("231 HAPPY HACKING\n")
                    return
                else:
                    send("200 OK\n")
    except OSError:
        pass
    finally:
        conn.close()
        log(args.log, {"conn": number, "event": "closed"})


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("socket")
    parser.add_argument("log")
    parser.add_argument("--mode", default="normal")
    parser.add_argument("--speak-ms", type=int, default=200)
    args = parser.parse_args()
    if os.path.exists(args.socket):
        os.unlink(args.socket)
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(args.socket)
    server.listen(8)
    print("ready", flush=True)
    while True:
        conn, _ = server.accept()
        threading.Thread(target=serve, args=(conn, args), daemon=True).start()


if __name__ == "__main__":
    sys.exit(main())
