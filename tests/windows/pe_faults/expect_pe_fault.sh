#!/bin/sh
# The attestation must reject an image with a known fault, and say which.
# Usage: expect_pe_fault.sh CHECK OBJDUMP DLL EXPECTED_LINE_PART [MORE CHECK ARGUMENTS]
set -u
check=$1 objdump=$2 dll=$3 expected=$4
shift 4
output=$("$check" "$objdump" "$dll" "$@")
status=$?
if [ "$status" -ne 0 ] && printf '%s\n' "$output" | grep -F -q -- "$expected"; then
  echo "ok   $dll rejected: $expected"
  exit 0
fi
echo "FAIL $dll: expected a failure naming '$expected' (status $status):"
printf '%s\n' "$output"
exit 1
