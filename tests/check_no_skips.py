#!/usr/bin/env python3
"""Fails when a ctest run left a test unrun: a skipped case would hide a fault. The one skip
allowed is the high-score server's tests where no private network namespace can be made."""
import sys
import xml.etree.ElementTree as ET

ALLOWED = "no private network namespace"


def main(path):
    unrun = []
    for case in ET.parse(path).getroot().iter("testcase"):
        if case.get("status") not in ("notrun", "disabled"):
            continue
        out = case.findtext("system-out") or ""
        if ALLOWED not in out:
            unrun.append("%s (%s)" % (case.get("name"), case.get("status")))
    if unrun:
        print("tests that did not run:\n  " + "\n  ".join(unrun), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
