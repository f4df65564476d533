#!/usr/bin/python3
"""Turns the operator CSV into the C++ source of the operator table's rows.

usage: generate_operator_data.py INPUT.csv OUTPUT.cpp [SYMBOL]

INPUT is UTF-8 with RFC 4180 quoting and the header
name,mcc,mnc,apn,username,password; every following record is one table row,
in file order. OUTPUT defines `const char *const SYMBOL[][6]` (UTF-8 literals)
and `const int SYMBOLRows`. SYMBOL defaults to operatorData.

The build must not go on with a table that differs from the file, so anything
the file does not say plainly (a wrong header, a record with another number of
fields, broken quoting or UTF-8) stops it with the file's line number.
"""

import csv
import os
import sys

HEADER = ["name", "mcc", "mnc", "apn", "username", "password"]


class DataError(Exception):
    pass


def c_literal(text):
    """A narrow string literal holding the UTF-8 bytes of text.

    Everything but printable ASCII is written as a three-digit octal escape:
    unlike hex escapes they cannot swallow a digit that follows.
    """
    out = []
    for byte in text.encode("utf-8"):
        char = chr(byte)
        if char in '"\\?':
            out.append("\\" + char)
        elif 0x20 <= byte < 0x7F:
            out.append(char)
        else:
            out.append("\\%03o" % byte)
    return '"' + "".join(out) + '"'


def read_rows(path):
    try:
        # utf-8-sig: a byte order mark from a spreadsheet export is not part of
        # the first column's name.
        with open(path, encoding="utf-8-sig", errors="strict", newline="") as f:
            reader = csv.reader(f, strict=True)
            try:
                header = next(reader, None)
                if header != HEADER:
                    raise DataError("line 1: header must be %s, found %s"
                                    % (",".join(HEADER), header))
                rows = []
                for record in reader:
                    line = reader.line_num
                    if len(record) != len(HEADER):
                        raise DataError("line %d: %d fields, expected %d"
                                        % (line, len(record), len(HEADER)))
                    if any("\0" in field for field in record):
                        raise DataError("line %d: NUL character in a field" % line)
                    rows.append(record)
            except csv.Error as e:
                raise DataError("line %d: %s" % (reader.line_num, e))
    except UnicodeDecodeError as e:
        raise DataError("not valid UTF-8 (byte offset %d): %s" % (e.start, e.reason))
    if not rows:
        raise DataError("no rows after the header")
    return rows


def render(rows, symbol, source_name):
    lines = [
        "// Generated from %s by generate_operator_data.py. Do not edit;" % source_name,
        "// change the CSV instead.",
        "",
        '#include "operators/operator_table_p.h"',
        "",
        "extern const char *const %s[][OperatorFieldCount];" % symbol,
        "extern const int %sRows;" % symbol,
        "",
        "const char *const %s[][OperatorFieldCount] = {" % symbol,
    ]
    for row in rows:
        lines.append("    {" + ", ".join(c_literal(field) for field in row) + "},")
    lines += [
        "};",
        "",
        "const int %sRows = int(sizeof(%s) / sizeof(%s[0]));" % (symbol, symbol, symbol),
        "static_assert(sizeof(%s) / sizeof(%s[0]) <= OperatorTableCapacity," % (symbol, symbol),
        '              "more operator rows than the table holds");',
        "",
    ]
    return "\n".join(lines)


def main(argv):
    if len(argv) not in (3, 4):
        sys.stderr.write(__doc__)
        return 2
    source, target = argv[1], argv[2]
    symbol = argv[3] if len(argv) == 4 else "operatorData"
    try:
        rows = read_rows(source)
    except (DataError, OSError) as e:
        sys.stderr.write("%s: %s\n" % (source, e))
        return 1
    text = render(rows, symbol, os.path.basename(source))
    # Written in one go after every check, so a failed run leaves no half file.
    os.makedirs(os.path.dirname(os.path.abspath(target)), exist_ok=True)
    tmp = target + ".tmp"
    with open(tmp, "w", encoding="ascii", newline="\n") as f:
        f.write(text)
    os.replace(tmp, target)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
