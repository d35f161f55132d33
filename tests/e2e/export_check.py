#!/usr/bin/env python3
"""Reads the CSV and JSON reports of one run back with Python's own csv and
json modules and checks them against each other and against the text report
of the same run made with kb=1, shownull=1 and alias=0 (so that the text
report prints every record, by name, in bytes).

    export_check.py TEXT_REPORT REPORT_CSV REPORT_SITES_CSV REPORT_JSON

Exit status 0 when everything matches; otherwise every mismatch is printed
and the status is 1. Used by tests/e2e/export_e2e_test.cc.
"""
import csv
import io
import json
import re
import sys
from decimal import Decimal, ROUND_HALF_UP

AMOUNTS = ["http_received", "http_sent", "pop3_remote_bytes", "pop3_remote_messages",
           "pop3_local_bytes", "pop3_local_messages", "smtp_remote_bytes",
           "smtp_remote_messages", "smtp_local_bytes", "smtp_local_messages"]
HEADER = ["kind", "name", "alias", "group"] + AMOUNTS + ["dial_seconds", "dials", "value"]
RECORD_KINDS = {"computer-group", "computer", "user-group", "user"}

problems = []


def check(condition, what):
    if not condition:
        problems.append(what)


def number(text):
    """An exported number: digits as the program writes them."""
    check(re.fullmatch(r"-?\d+(\.\d+)?", text) is not None, "not a number: %r" % text)
    return Decimal(text)


def undo_formula_guard(text):
    """The text a CSV field stands for: the apostrophe before =, +, -, @, tab, CR or ' dropped."""
    if len(text) >= 2 and text[0] == "'" and text[1] in "=+-@\t\r'":
        return text[1:]
    check(not text or text[0] not in "=+-@\t\r'", "a formula-like field without apostrophe: %r" % text)
    return text


def read_csv(path, header):
    raw = open(path, "rb").read()
    check(raw.endswith(b"\r\n"), path + ": the last row does not end in CR LF")
    check(b"\n" not in raw.replace(b"\r\n", b""), path + ": a row end that is not CR LF")
    rows = list(csv.reader(io.StringIO(raw.decode("utf-8", "surrogateescape"), newline="")))
    check(rows and rows[0] == header, path + ": header %r" % (rows[0] if rows else None))
    for row in rows[1:]:
        check(len(row) == len(header), path + ": row of %d fields: %r" % (len(row), row))
    return rows[1:]


def rounded(value):
    return int(value.quantize(Decimal(1), rounding=ROUND_HALF_UP))


def grouped(text):
    return int(text.replace(" ", ""))


# One figure as the text report writes it: groups of three digits.
NUM = r"-?\d{1,3}(?: \d{3})*"
HTTP_ROW = re.compile(r"^ *(?P<name>.*?) +(?P<total>%s) kb +(?P<received>%s) kb \( *-?[\d.]+%% \) +"
                      r"(?P<sent>%s) kb \( *-?[\d.]+%% \)$" % (NUM, NUM, NUM))
MAIL_ROW = re.compile(r"^(?P<name>.*?) +(?P<remote>%s) kb \( *-?[\d.]+%% \) \[ *(?P<rmsg>-?\d+)\]  +"
                      r"(?P<local>%s) kb \( *-?[\d.]+%% \) \[ *(?P<lmsg>-?\d+)\]$" % (NUM, NUM))
TOTAL_ROW = re.compile(r"^(?P<name>Total|Send relay SMTP server) +(?P<bytes>%s) kb \( *-?[\d.]+%% \) "
                       r"\[ *(?P<msg>-?\d+)\]  +(?P<local>%s) kb +\[ *(?P<lmsg>-?\d+)\]$" % (NUM, NUM))
RECEIVED_ROW = re.compile(r"^SMTP received +(?P<bytes>%s) kb \( *-?[\d.]+%% \) \[ *(?P<msg>-?\d+)\] $"
                          % NUM)
DIAL_ROW = re.compile(r"^ *(?P<name>\S.*?)    (?P<h>\d+):(?P<m>\d\d):(?P<s>\d\d) *(?P<dials>\d+)$")


def text_figures(path):
    """The rows of the text report: {(block, name): figures} and the run's lines."""
    rows = {}
    run = {}
    block = None
    for line in open(path, encoding="utf-8", errors="surrogateescape").read().split("\n"):
        if "total received" in line:
            block = "http"
        elif line == "Mail POP3 Statistic":
            block = "pop3"
        elif line == "Mail SMTP Statistic":
            block = "smtp"
        m = HTTP_ROW.match(line) if block == "http" else None
        if m:
            rows.setdefault(("http", m["name"]), set()).add((grouped(m["received"]), grouped(m["sent"])))
            continue
        m = TOTAL_ROW.match(line)
        if m:
            run[m["name"]] = (grouped(m["bytes"]), int(m["msg"]), grouped(m["local"]), int(m["lmsg"]))
            continue
        m = RECEIVED_ROW.match(line)
        if m:
            run["SMTP received"] = (grouped(m["bytes"]), int(m["msg"]))
            continue
        m = MAIL_ROW.match(line) if block in ("pop3", "smtp") else None
        if m:
            figures = (grouped(m["remote"]), int(m["rmsg"]), grouped(m["local"]), int(m["lmsg"]))
            rows.setdefault((block, m["name"]), set()).add(figures)
            continue
        m = DIAL_ROW.match(line)
        if m and block == "dial":
            run.setdefault("dial", {})[m["name"]] = (
                int(m["h"]) * 3600 + int(m["m"]) * 60 + int(m["s"]), int(m["dials"]))
            continue
        if line == "Dial statistic:":
            block = "dial"
        m = re.match(r"^Summary dial time (\d+):(\d\d):(\d\d)$", line)
        if m:
            run["dial time"] = int(m[1]) * 3600 + int(m[2]) * 60 + int(m[3])
        m = re.match(r"^Summary proxy traffic: received +(%s)\.(\d{3}) Mb +send +(%s)\.(\d{3}) Mb$"
                     % (NUM, NUM), line)
        if m:
            run["proxy"] = (Decimal("%d.%s" % (grouped(m[1]), m[2])),
                            Decimal("%d.%s" % (grouped(m[3]), m[4])))
        m = re.match(r"^errors detected (\d+)$", line)
        if m:
            run["errors"] = int(m[1])
    return rows, run


def main(text_path, csv_path, sites_path, json_path):
    rows = read_csv(csv_path, HEADER)
    sites = read_csv(sites_path, ["kind", "name", "group", "site", "bytes"])
    report = json.loads(open(json_path, "rb").read().decode("utf-8"),
                        parse_float=Decimal, parse_int=Decimal)
    check(report["version"] == 1, "version %r" % report["version"])

    # The CSV rows and the JSON object hold the same records, dial list, logs and figures.
    records = [r for r in rows if r[0] in RECORD_KINDS]
    check(len(records) == len(report["records"]), "%d CSV records, %d JSON records"
          % (len(records), len(report["records"])))
    for row, rec in zip(records, report["records"]):
        kind, name, alias, group = row[0], undo_formula_guard(row[1]), undo_formula_guard(row[2]), \
            undo_formula_guard(row[3])
        check((kind, name, alias, group) == (rec["kind"], rec["name"], rec["alias"], rec["group"] or ""),
              "CSV %r, JSON %r" % (row[:4], [rec["kind"], rec["name"], rec["alias"], rec["group"]]))
        for i, field in enumerate(AMOUNTS):
            check(number(row[4 + i]) == rec[field], "%s %s: CSV %s, JSON %s" % (name, field, row[4 + i],
                                                                             rec[field]))
    json_sites = [(r["kind"], r["name"], r["group"] or "", s["site"], s["bytes"])
                  for r in report["records"] for s in r["sites"]]
    csv_sites = [(s[0], undo_formula_guard(s[1]), undo_formula_guard(s[2]), undo_formula_guard(s[3]),
                  number(s[4])) for s in sites]
    check(json_sites == csv_sites, "the sites differ between report-sites.csv and report.json")
    check(len(csv_sites) > 0, "no visited sites")
    dials = [(undo_formula_guard(r[1]), number(r[14]), number(r[15])) for r in rows if r[0] == "dial"]
    check(dials == [(d["name"], d["seconds"], d["dials"]) for d in report["dial"]],
          "the dial connections differ")
    logs = [(r[0], r[1], r[16]) for r in rows if r[0].endswith("-log")]
    check(len(logs) == len(report["logs"]), "the logs differ")
    figures = {r[1]: r[16] for r in rows if r[0] == "run"}
    for key, value in report["totals"].items():
        check(number(figures[key]) == value, "%s: CSV %s, JSON %s" % (key, figures[key], value))
    check(figures["period_begin"] == report["period"]["begin"], "period_begin")

    # Every record's figures are the text report's, rounded to whole bytes.
    text_rows, run = text_figures(text_path)
    check(len(text_rows) > 0, "no rows read from the text report")
    blocks = {"http": ["http_received", "http_sent"],
              "pop3": ["pop3_remote_bytes", "pop3_remote_messages", "pop3_local_bytes",
                       "pop3_local_messages"],
              "smtp": ["smtp_remote_bytes", "smtp_remote_messages", "smtp_local_bytes",
                       "smtp_local_messages"]}
    exported = {}
    for rec in report["records"]:
        for block, fields in blocks.items():
            exported.setdefault((block, rec["name"]), set()).add(tuple(rounded(rec[f]) for f in fields))
    for key, figures in text_rows.items():
        check(key in exported and figures <= exported[key],
              "text %s %r: %r, exported %r" % (key[0], key[1], figures, exported.get(key)))
    for block in blocks:
        # With shownull the text report lists every record in each of its blocks.
        in_text = {k for k in text_rows if k[0] == block}
        in_export = {k for k in exported if k[0] == block}
        check(not in_text or in_text == in_export,
              "%s: names only in the text report %r, only in the export %r"
              % (block, sorted(in_text - in_export), sorted(in_export - in_text)))
    t = report["totals"]
    if "Total" in run:
        check(run["Total"] == (rounded(t["pop3_received_bytes"]), t["pop3_received_messages"],
                               rounded(t["local_delivered_bytes"]), t["local_delivered_messages"]),
              "POP3 totals: text %r" % (run["Total"],))
        check(run["Send relay SMTP server"][:2] == (rounded(t["smtp_relay_bytes"]),
                                                   t["smtp_relay_messages"]), "relay totals")
        check(run["SMTP received"] == (rounded(t["smtp_received_bytes"]), t["smtp_received_messages"]),
              "SMTP received totals")
    millis = Decimal("0.001")
    check(run.get("proxy") == ((t["total_received"] + t["pop3_received_bytes"]).quantize(millis),
                               (t["total_sent"] + t["smtp_relay_bytes"]).quantize(millis)),
          "proxy summary: text %r" % (run.get("proxy"),))
    check(run.get("errors", 0) == t["errors"], "errors: text %r, export %s" % (run.get("errors"),
                                                                          t["errors"]))
    if report["dial"]:
        check(run.get("dial time") == t["dial_seconds"], "dial time")
        check(run.get("dial") == {d["name"]: (d["seconds"], d["dials"]) for d in report["dial"]},
              "dial rows: text %r" % (run.get("dial"),))

    for problem in problems:
        print(problem)
    print("export_check: %d records, %d sites, %d text rows; %d problems"
          % (len(records), len(csv_sites), len(text_rows), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
