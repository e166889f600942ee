#!/usr/bin/env python3
"""Load run of the stand-in backend: N concurrent clients log in and upload
measurements against a file-backed stand-in, then the database is checked for
exactly-once storage: every upload the stand-in accepted is there, once, and
nothing else was stored during the run (the demo's own weighings, stored
before it, do not count).

  tools/standin-backend/load.py [--clients 16] [--seconds 10] [--kill-after S]
                                [--binary build/app/tools/standin-backend/standin-backend]

With --kill-after the stand-in gets SIGKILL that many seconds into the load,
is started again on the same file, and the check runs on what it kept.
Needs python3 and the openssl command (the login's RSA password form).
"""
import argparse
import base64
import json
import multiprocessing
import os
import re
import signal
import socket
import sqlite3
import subprocess
import sys
import tempfile
import time
import urllib.parse

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
PHONE = "13800000000"
PASSWORD = "demo123456"
IMPEDANCES = {"R10": 480, "R11": 480, "R12": 480, "R13": 480, "R14": 480,
              "R20": 400, "R21": 400, "R22": 400, "R23": 400, "R24": 400}


def password_form(public_key):
    """The password as the app sends it: Base64 of one RSA PKCS #1 v1.5 block."""
    block = subprocess.run(
        ["openssl", "pkeyutl", "-encrypt", "-pubin", "-inkey", public_key,
         "-pkeyopt", "rsa_padding_mode:pkcs1"],
        input=PASSWORD.encode(), capture_output=True, check=True).stdout
    return base64.b64encode(block).decode()


def start_standin(binary, database, demo):
    command = [binary, "--port", "0", "--database", database]
    if demo:
        command.append("--demo")
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    for line in process.stdout:
        found = re.search(r"Listening on http://127\.0\.0\.1:(\d+)", line)
        if found:
            # Keep draining its console so that it never blocks on a full pipe.
            drain = multiprocessing.Process(target=_drain, args=(process.stdout.fileno(),), daemon=True)
            drain.start()
            return process, int(found.group(1))
    raise SystemExit("the stand-in did not start: " + " ".join(command))


def _drain(fd):
    with os.fdopen(fd, "rb", closefd=False) as stream:
        while stream.read(65536):
            pass


class Connection:
    """One kept-alive HTTP/1.1 connection, lean enough not to be what is measured."""

    def __init__(self, port):
        self.socket = socket.create_connection(("127.0.0.1", port), timeout=30)
        self.socket.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.pending = b""

    def call(self, method, path, fields, token=None):
        encoded = urllib.parse.urlencode(fields).encode()
        head = [b"%s %s HTTP/1.1" % (method.encode(), path.encode() + (b"?" + encoded if method == "GET" else b"")),
                b"Host: 127.0.0.1"]
        if token:
            head.append(b"ut: " + token.encode())
        body = b""
        if method == "POST":
            body = encoded
            head += [b"Content-Type: application/x-www-form-urlencoded", b"Content-Length: %d" % len(body)]
        self.socket.sendall(b"\r\n".join(head) + b"\r\n\r\n" + body)
        while b"\r\n\r\n" not in self.pending:
            self.receive()
        head, _, self.pending = self.pending.partition(b"\r\n\r\n")
        status = int(head.split(b" ", 2)[1])
        length = int(re.search(rb"(?i)\r\ncontent-length: *(\d+)", head).group(1))
        while len(self.pending) < length:
            self.receive()
        answer, self.pending = self.pending[:length], self.pending[length:]
        return status, json.loads(answer)

    def receive(self):
        data = self.socket.recv(65536)
        if not data:
            raise ConnectionError("closed by the stand-in")
        self.pending += data


def client(port, pwd, deadline, results):
    """Logs in, then uploads until the deadline or until the stand-in is gone.
    Reports the login time, each upload's time and the ids it was given."""
    latencies, accepted, login_time, error = [], [], None, None
    try:
        connection = Connection(port)
        started = time.perf_counter()
        status, answer = connection.call("GET", "/User/LoginExt", {"phone": PHONE, "pwd": pwd})
        # Every client here is one address, which gets ten password checks a second.
        while status == 200 and answer.get("error") == 1015:
            time.sleep(0.2)
            status, answer = connection.call("GET", "/User/LoginExt", {"phone": PHONE, "pwd": pwd})
        login_time = time.perf_counter() - started
        if status != 200 or answer.get("status") != 0:
            raise RuntimeError("login refused: %s" % answer)
        token, user = answer["token"], answer["data"]["id"]
        n = 0
        while time.time() < deadline:
            n += 1
            fields = {"userid": user, "Weight": "%f" % (60 + (n % 100) / 10), "ut": token}
            fields.update({k: "%f" % v for k, v in IMPEDANCES.items()})
            started = time.perf_counter()
            status, answer = connection.call("POST", "/User/UserDataUploadNew", fields, token)
            latencies.append(time.perf_counter() - started)
            if status != 200 or answer.get("status") != 0:
                raise RuntimeError("upload refused: %s" % answer)
            accepted.append(answer["data"]["id"])
    except (OSError, ValueError, AttributeError, RuntimeError) as failure:
        error = repr(failure)
    results.put((login_time, latencies, accepted, error))


def last_record_id(database):
    """The highest record id stored so far: the demo's weighings end there."""
    with sqlite3.connect(database) as db:
        return db.execute("SELECT COALESCE(MAX(id), 0) FROM records").fetchone()[0]


def verdict(accepted, stored, allowed_unanswered):
    """Whether the run's uploads were stored exactly once: `accepted` the ids
    the stand-in answered (one per answer), `stored` the ids of the records
    stored during the run; an upload stored twice is one of them without an
    answer. Returns (ok, missing, doubled, unanswered)."""
    stored_set, accepted_set = set(stored), set(accepted)
    missing = len(accepted_set - stored_set)
    doubled = len(accepted) - len(accepted_set)
    unanswered = len(stored_set - accepted_set)
    ok = bool(accepted) and not missing and not doubled and unanswered <= allowed_unanswered
    return ok, missing, doubled, unanswered


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * len(ordered)))] if ordered else float("nan")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default=os.path.join(ROOT, "build/app/tools/standin-backend/standin-backend"))
    parser.add_argument("--public-key", default=os.path.join(ROOT, "Resources/rsa_public_key.pem"))
    parser.add_argument("--clients", type=int, default=16)
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--kill-after", type=float, help="SIGKILL the stand-in this many seconds into the load")
    parser.add_argument("--keep", action="store_true", help="keep the database folder")
    args = parser.parse_args()

    folder = tempfile.mkdtemp(prefix="standin-load-")
    database = os.path.join(folder, "standin.sqlite")
    process, port = start_standin(args.binary, database, demo=True)
    before = last_record_id(database)
    pwd = password_form(args.public_key)

    results = multiprocessing.Queue()
    deadline = time.time() + args.seconds
    clients = [multiprocessing.Process(target=client, args=(port, pwd, deadline, results))
               for _ in range(args.clients)]
    started = time.perf_counter()
    for each in clients:
        each.start()
    if args.kill_after is not None:
        time.sleep(args.kill_after)
        process.send_signal(signal.SIGKILL)
    reports = [results.get() for _ in clients]
    elapsed = time.perf_counter() - started
    for each in clients:
        each.join()
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
    process.wait()

    logins = [r[0] for r in reports if r[0] is not None]
    latencies = [t for r in reports for t in r[1]]
    accepted = [i for r in reports for i in r[2]]
    errors = [r[3] for r in reports if r[3]]
    upload_seconds = min(elapsed, args.kill_after if args.kill_after is not None else elapsed)
    print("clients %d, uploads accepted %d in %.1f s: %.0f req/s, p50 %.2f ms, p99 %.2f ms"
          % (args.clients, len(accepted), upload_seconds, len(accepted) / upload_seconds,
             percentile(latencies, 0.5) * 1e3, percentile(latencies, 0.99) * 1e3))
    if logins:
        print("logins: p50 %.0f ms, slowest %.0f ms" % (percentile(logins, 0.5) * 1e3, max(logins) * 1e3))
    if errors and args.kill_after is None:
        print("client errors:", *sorted(set(errors)), sep="\n  ")

    if args.kill_after is not None:
        # A fresh start on the same file, as after a crash, then a clean stop.
        process, port = start_standin(args.binary, database, demo=False)
        process.send_signal(signal.SIGTERM)
        process.wait()

    with sqlite3.connect(database) as db:
        stored = [row[0] for row in db.execute("SELECT id FROM records WHERE id > ?", (before,))]
        mode = db.execute("PRAGMA journal_mode").fetchone()[0]
    # After a kill, an upload stored just before it may not have had its answer
    # yet: at most one per client.
    allowed = args.clients if args.kill_after is not None else 0
    ok, missing, doubled, unanswered = verdict(accepted, stored, allowed)
    print("database (%s journal): %d records of this run (after the %d before it); accepted but missing %d;"
          " accepted twice %d; stored without an answer %d"
          % (mode, len(stored), before, missing, doubled, unanswered))
    print("exactly once: " + ("yes" if ok else "NO"))
    if not args.keep:
        for name in os.listdir(folder):
            os.remove(os.path.join(folder, name))
        os.rmdir(folder)
    else:
        print("database kept in", folder)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
