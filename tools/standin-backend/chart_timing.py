#!/usr/bin/env python3
"""Timing of the stand-in's chart routes with the demo history and with ten
times as much: a file-backed stand-in with the demo account (weighings of the
past 400 days) answers the index history chart (GetHistoryRecord, year,
quarter, month and week) and the trend chart (threndchartNew, year); then
every weighing of the demo account is copied nine more times, the stand-in is
started again on the same file, and the same calls are timed again.

  tools/standin-backend/chart_timing.py [--runs 15]
                                        [--binary build/app/tools/standin-backend/standin-backend]

Prints, per call, the median time of --runs calls at 1x and 10x the history
and the difference (the goal: under 200 ms more). Needs python3 and the
openssl command (the login's RSA password form).
"""
import argparse
import datetime
import json
import os
import signal
import sqlite3
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from load import PHONE, ROOT, Connection, password_form, start_standin  # noqa: E402


def calls(user):
    today = datetime.date.today()
    history = {"userid": user, "index": 1, "endDate": today.isoformat()}
    listed = [("GetHistoryRecord %s" % name, "/MeasureRecord/GetHistoryRecord", dict(history, dateType=kind))
              for kind, name in ((1, "year"), (2, "quarter"), (3, "month"), (4, "week"))]
    listed.append(("threndchartNew year", "/measurerecord/threndchartNew",
                   {"userid": user, "timegranularity": "year", "queryindex": "weight",
                    "startdate": (today - datetime.timedelta(days=364)).isoformat(), "enddate": today.isoformat()}))
    return listed


def timed(binary, database, demo, pwd, runs):
    """Median seconds per call, and the answers (to compare)."""
    process, port = start_standin(binary, database, demo)
    try:
        connection = Connection(port)
        status, answer = connection.call("GET", "/User/LoginExt", {"phone": PHONE, "pwd": pwd})
        if status != 200 or answer.get("status") != 0:
            raise SystemExit("login refused: %s" % answer)
        token, user = answer["token"], answer["data"]["id"]
        medians, answers = {}, {}
        for name, path, fields in calls(user):
            times = []
            for _ in range(runs):
                started = time.perf_counter()
                status, answer = connection.call("GET", path, dict(fields, ut=token), token)
                times.append(time.perf_counter() - started)
                if status != 200 or answer.get("status") != 0:
                    raise SystemExit("%s refused: %s" % (name, answer))
            medians[name], answers[name] = statistics.median(times), answer
        return user, medians, answers
    finally:
        process.send_signal(signal.SIGTERM)
        process.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default=os.path.join(ROOT, "build/app/tools/standin-backend/standin-backend"))
    parser.add_argument("--public-key", default=os.path.join(ROOT, "Resources/rsa_public_key.pem"))
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--answers", help="write the answers at 1x and 10x to this JSON file (to compare two builds)")
    args = parser.parse_args()

    pwd = password_form(args.public_key)
    with tempfile.TemporaryDirectory(prefix="standin-chart-") as folder:
        database = os.path.join(folder, "standin.sqlite")
        user, once, answers_once = timed(args.binary, database, True, pwd, args.runs)
        with sqlite3.connect(database) as db:
            kept = db.execute("SELECT COUNT(*) FROM records WHERE user_id = ?", (user,)).fetchone()[0]
            last = db.execute("SELECT MAX(id) FROM records").fetchone()[0]
            for _ in range(9):
                db.execute("INSERT INTO records (user_id, created, valid, ismenstruation, body) "
                           "SELECT user_id, created, valid, ismenstruation, body FROM records "
                           "WHERE user_id = ? AND id <= ?", (user, last))
        _, tenfold, answers_tenfold = timed(args.binary, database, False, pwd, args.runs)

    print("records of the demo account: %d, then %d" % (kept, kept * 10))
    print("%-26s %10s %10s %10s" % ("call (median of %d)" % args.runs, "1x ms", "10x ms", "more ms"))
    worst = 0
    for name in once:
        more = tenfold[name] - once[name]
        worst = max(worst, more)
        print("%-26s %10.1f %10.1f %10.1f" % (name, once[name] * 1e3, tenfold[name] * 1e3, more * 1e3))
    if args.answers:
        with open(args.answers, "w") as out:
            json.dump({"1x": answers_once, "10x": answers_tenfold}, out, ensure_ascii=False, indent=1, sort_keys=True)
    print("goal (under 200 ms more): " + ("met" if worst < 0.2 else "NOT met"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
