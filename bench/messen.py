#!/usr/bin/python3
"""Runs a command once and prints its wall time and the peak resident memory
of the command and its children."""
import os
import subprocess
import sys
import time

start = time.monotonic()
kind = subprocess.Popen(sys.argv[2:])
_, status, nutzung = os.wait4(kind.pid, 0)
dauer = time.monotonic() - start
print(f"{sys.argv[1]}: {dauer:.3f} s wall, peak {nutzung.ru_maxrss / 1024:.1f} MB, exit {os.waitstatus_to_exitcode(status)}")
