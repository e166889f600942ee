#!/usr/bin/env python3
"""Connection holders against the stand-in backend: 128 connections from each
of five client addresses (127.0.0.2-6), each reopened the moment it is closed,
while another address (127.0.0.200) asks for /System/GetVersion every 0.5 s
and counts the answers that came within 3 s, and a person (127.0.0.201) logs
into the demo account every 5 s. Prints the share of probes answered (and
those refused with 503), their latency, the logins that worked, and the
stand-in's peak memory (VmHWM) and processor time.

  tools/standin-backend/holders.py --row N [--seconds 60] [--holders 128]
                                   [--addresses 5]
                                   [--binary build/app/tools/standin-backend/standin-backend]

What the holders send, by row:
  1  one byte of a request
  2  16,000 bytes of a head that never ends
  3  2.1 MB of an /Image/Upload body that never ends
  4  four pipelined GETs of a 1.9 MiB head image, reading 2 KiB every 20 s
  5  the head of an /Image/Upload of 2 MiB without a session, and no body
     byte (8 holders an address unless told: 16 MiB announced an address)
  6  as 5, then the body at the minimum rate, 1 KiB a second
Needs python3 and the openssl command (the login's RSA password form).
"""
import argparse
import asyncio
import base64
import json
import multiprocessing
import os
import re
import socket
import tempfile
import threading
import time
import urllib.parse

import load

PROBE_ADDRESS = "127.0.0.200"
LOGIN_ADDRESS = "127.0.0.201"
PROBE_LIMIT = 3.0
UPLOAD_BYTES = 2 * 1024 * 1024

# An 8 x 8 grey JPEG; comment segments make it as large as a head image may be.
SMALL_JPEG = base64.b64decode(
    "/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAgGBgcGBQgHBwcJCQgKDBQNDAsLDBkSEw8UHRofHh0aHBwgJC4nICIsIxwcKDcpLDAxNDQ0Hyc5"
    "PTgyPC4zNDL/wAALCAAIAAgBAREA/8QAHwAAAQUBAQEBAQEAAAAAAAAAAAECAwQFBgcICQoL/8QAtRAAAgEDAwIEAwUFBAQAAAF9AQIDAAQR"
    "BRIhMUEGE1FhByJxFDKBkaEII0KxwRVS0fAkM2JyggkKFhcYGRolJicoKSo0NTY3ODk6Q0RFRkdISUpTVFVWV1hZWmNkZWZnaGlqc3R1dnd4"
    "eXqDhIWGh4iJipKTlJWWl5iZmqKjpKWmp6ipqrKztLW2t7i5usLDxMXGx8jJytLT1NXW19jZ2uHi4+Tl5ufo6erx8vP09fb3+Pn6/9oACAEB"
    "AAA/AG2fwe6f6N/47X//2Q==")


def large_jpeg(size):
    comment = b"\xff\xfe" + (65535).to_bytes(2, "big") + b"x" * 65533
    picture = SMALL_JPEG[:2]
    while len(picture) + len(comment) + len(SMALL_JPEG) - 2 <= size:
        picture += comment
    return picture + SMALL_JPEG[2:]


def status_of(pid, key):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(key):
                return int(line.split()[1]) // 1024
    return 0


def processor_seconds(pid):
    fields = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def upload_head_image(port, public_key):
    """Logs in as the demo account, uploads its head image; the picture's path."""
    c = load.Connection(port)
    _, answer = c.call("GET", "/User/LoginExt", {"phone": load.PHONE, "pwd": load.password_form(public_key)})
    boundary = "holdersBOUNDARY"
    form = b""
    for name, value in (("userid", str(answer["data"]["id"])), ("ut", answer["token"])):
        form += ("--%s\r\nContent-Disposition: form-data; name=\"%s\"\r\n\r\n%s\r\n" % (boundary, name, value)).encode()
    form += ("--%s\r\nContent-Disposition: form-data; name=\"pic\"; filename=\"p.jpg\"\r\n"
             "Content-Type: image/jpeg\r\n\r\n" % boundary).encode()
    form += large_jpeg(1990000) + ("\r\n--%s--\r\n" % boundary).encode()
    c.socket.sendall(("POST /Image/Upload HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                      "Content-Type: multipart/form-data; boundary=%s\r\nContent-Length: %d\r\n\r\n"
                      % (boundary, len(form))).encode() + form)
    while b"\r\n\r\n" not in c.pending:
        c.receive()
    head, _, body = c.pending.partition(b"\r\n\r\n")
    length = int(re.search(rb"(?i)content-length: *(\d+)", head).group(1))
    while len(body) < length:
        body += c.socket.recv(65536)
    answer = json.loads(body[:length])
    if not isinstance(answer.get("data"), str):
        raise SystemExit("the head image was not taken: %s" % answer)
    return urllib.parse.urlparse(answer["data"]).path


def payload_of(row, picture):
    if row == 1:
        return b"G"
    if row == 2:
        return b"GET /System/GetVersion HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Pad: " + b"a" * 15940
    if row == 3:
        return (b"POST /Image/Upload HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: multipart/form-data; boundary=b\r\n"
                b"Content-Length: 2162688\r\n\r\n") + b"x" * 2100000
    if row in (5, 6):
        return (b"POST /Image/Upload HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: multipart/form-data; boundary=b\r\n"
                b"Content-Length: %d\r\n\r\n" % UPLOAD_BYTES)
    return ("GET %s HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" % picture).encode() * 4


async def holder(row, port, source, payload):
    loop = asyncio.get_running_loop()
    while True:
        s = socket.socket()
        s.setblocking(False)
        try:
            s.bind((source, 0))
            await loop.sock_connect(s, ("127.0.0.1", port))
            await loop.sock_sendall(s, payload)
            if row == 4:
                while True:
                    await asyncio.sleep(20)
                    if not await loop.sock_recv(s, 2048):
                        break
            elif row == 6:
                # A KiB at the start of each second, ahead of the rate, until refused.
                answered = loop.create_task(loop.sock_recv(s, 65536))
                sent, started = 0, loop.time()
                while sent < UPLOAD_BYTES and not answered.done():
                    await loop.sock_sendall(s, b"x" * 1024)
                    sent += 1024
                    await asyncio.wait([answered], timeout=max(0.0, started + sent / 1024 - loop.time()))
                if await answered:
                    while await loop.sock_recv(s, 65536):
                        pass
            else:
                while await loop.sock_recv(s, 65536):
                    pass
        except OSError:
            await asyncio.sleep(0.05)
        finally:
            s.close()


def holders_of(row, port, source, payload, count):
    async def all_of_them():
        await asyncio.gather(*[holder(row, port, source, payload) for _ in range(count)])
    asyncio.run(all_of_them())


def probe(port, latencies, refused):
    started = time.monotonic()
    answered = False
    try:
        with socket.socket() as s:
            s.settimeout(PROBE_LIMIT)
            s.bind((PROBE_ADDRESS, 0))
            s.connect(("127.0.0.1", port))
            s.sendall(b"GET /System/GetVersion HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n")
            data = b""
            while time.monotonic() - started < PROBE_LIMIT:
                s.settimeout(max(0.01, PROBE_LIMIT - (time.monotonic() - started)))
                chunk = s.recv(65536)
                if not chunk:
                    break
                data += chunk
                head, found, body = data.partition(b"\r\n\r\n")
                length = re.search(rb"(?i)content-length: *(\d+)", head) if found else None
                if length and len(body) >= int(length.group(1)):
                    answered = head.startswith(b"HTTP/1.1 200") and time.monotonic() - started <= PROBE_LIMIT
                    refused.append(head.startswith(b"HTTP/1.1 503"))
                    break
    except OSError:
        pass
    latencies.append(time.monotonic() - started if answered else None)


def login(port, pwd, logins):
    """A person's login from an address of its own: whether it worked."""
    try:
        c = load.Connection.__new__(load.Connection)
        c.socket, c.pending = socket.socket(), b""
        c.socket.settimeout(10)
        c.socket.bind((LOGIN_ADDRESS, 0))
        c.socket.connect(("127.0.0.1", port))
        status, answer = c.call("GET", "/User/LoginExt", {"phone": load.PHONE, "pwd": pwd})
        logins.append(status == 200 and answer.get("status") == 0)
    except (OSError, ValueError, ConnectionError):
        logins.append(False)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default=os.path.join(load.ROOT, "build/app/tools/standin-backend/standin-backend"))
    parser.add_argument("--public-key", default=os.path.join(load.ROOT, "Resources/rsa_public_key.pem"))
    parser.add_argument("--row", type=int, choices=[1, 2, 3, 4, 5, 6], required=True)
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--holders", type=int, help="connections from each holding address (128; rows 5 and 6: 8)")
    parser.add_argument("--addresses", type=int, default=5, help="holding addresses, from 127.0.0.2 on")
    args = parser.parse_args()
    if args.holders is None:
        args.holders = 8 if args.row in (5, 6) else 128
    holder_addresses = ["127.0.0.%d" % n for n in range(2, 2 + args.addresses)]

    with tempfile.TemporaryDirectory(prefix="holders-") as folder:
        process, port = load.start_standin(args.binary, os.path.join(folder, "standin.sqlite"), demo=True)
        try:
            picture = upload_head_image(port, args.public_key) if args.row == 4 else None
            pwd = load.password_form(args.public_key)
            payload = payload_of(args.row, picture)
            holders = [multiprocessing.Process(target=holders_of, args=(args.row, port, source, payload, args.holders),
                                               daemon=True)
                       for source in holder_addresses]
            for each in holders:
                each.start()
            latencies, refused, logins, probes = [], [], [], []
            started = time.monotonic()
            for n in range(int(args.seconds / 0.5)):
                probes.append(threading.Thread(target=probe, args=(port, latencies, refused)))
                probes[-1].start()
                if n % 10 == 5:
                    probes.append(threading.Thread(target=login, args=(port, pwd, logins)))
                    probes[-1].start()
                time.sleep(max(0.0, started + (n + 1) * 0.5 - time.monotonic()))
            for each in probes:
                each.join()
            peak, seconds = status_of(process.pid, "VmHWM"), processor_seconds(process.pid)
            for each in holders:
                each.kill()
        finally:
            process.kill()
            process.wait()

    answered = sorted(t for t in latencies if t is not None)
    print("row %d: %d of %d probes answered within %.0f s (%.0f %%), %d refused with 503"
          % (args.row, len(answered), len(latencies), PROBE_LIMIT, 100.0 * len(answered) / len(latencies),
             sum(refused)))
    if answered:
        print("  answered in: median %.2f s, slowest %.2f s" % (answered[len(answered) // 2], answered[-1]))
    print("  a person's logins: %d of %d worked" % (sum(logins), len(logins)))
    print("  stand-in: peak memory %d MB, processor %.1f s in %.0f s" % (peak, seconds, args.seconds))


if __name__ == "__main__":
    main()
