#!/bin/sh
# The attestation must reject an image with a known fault, and say which.
# Usage: expect_pe_fault.sh CHECK_DLL_PE OBJDUMP DLL EXPECTED_LINE_PART
set -u
output=$("$1" "$2" "$3")
status=$?
if [ "$status" -ne 0 ] && printf '%s\n' "$output" | grep -F -q -- "$4"; then
  echo "ok   $3 rejected: $4"
  exit 0
fi
echo "FAIL $3: expected a failure naming '$4' (status $status):"
printf '%s\n' "$output"
exit 1
