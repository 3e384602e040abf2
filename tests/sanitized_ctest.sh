#!/usr/bin/env bash
# sanitized_ctest.sh <build dir> [ctest arguments...]
# Runs the tests once. A failed test is run once more only when its output shows the leak
# checker's own tracer crashing at exit (it can, while Mesa's threads wind down) and nothing
# else failed in it; any other failure, a leak or an assertion among them, fails at once.
set -uo pipefail
dir=$1
shift
report=$(mktemp -t tarnwick-junit.XXXXXX)
trap 'rm -f "$report"' EXIT

if ctest --test-dir "$dir" --no-tests=error --output-on-failure --output-junit "$report" "$@"; then
    exit 0
fi

# One line per failed test: "retry <name>" for a crashed tracer alone, else "fail <name>".
verdicts=$(python3 - "$report" <<'PY'
import re, sys, html
text = open(sys.argv[1], "rb").read().decode("latin-1")
# The report spells the Latin-1 bytes of a name out; the name is matched byte for byte.
text = re.sub(r"\[NON-UTF-8-BYTE-0x([0-9A-Fa-f]{2})\]", lambda b: chr(int(b.group(1), 16)), text)
for m in re.finditer(r'<testcase name="([^"]*)"[^>]*status="fail"[^>]*>(.*?)</testcase>', text, re.S):
    name, body = html.unescape(m.group(1)), html.unescape(m.group(2))
    tracer = ("Tracer caught signal" in body
              or "LeakSanitizer has encountered a fatal error" in body)
    other = ("[  FAILED  ]" in body or "detected memory leaks" in body
             or "runtime error:" in body or "ERROR: AddressSanitizer" in body)
    verdict = ("retry " if tracer and not other else "fail ") + name + "\n"
    sys.stdout.buffer.write(verdict.encode("latin-1"))
PY
)
if [ -z "$verdicts" ]; then
    echo "sanitized_ctest: the run failed without a failed test in its report" >&2
    exit 1
fi
if grep -q '^fail ' <<<"$verdicts"; then
    grep '^fail ' <<<"$verdicts" | sed 's/^fail /failed: /' >&2
    exit 1
fi

# Every failure was the tracer's: run just those once more, each name matched exactly.
names=$(sed 's/^retry //' <<<"$verdicts")
echo "== the leak checker's tracer crashed; once more:" >&2
echo "$names" >&2
regex=$(LC_ALL=C sed 's/[^A-Za-z0-9_]/\\&/g' <<<"$names" | paste -sd '|')
ctest --test-dir "$dir" --no-tests=error --output-on-failure "$@" -R "^(${regex})\$"
