"""The same 1000 writes as bench_sheet (range by name, then setValue) from
python3-uno on the office that QUARVEL_UNO_PIPE names; prints ms per write."""
import sys
import time

import office_desktop

WRITES = 1000
ROUNDS = 5


def main():
    desktop = office_desktop.desktop()
    doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, ())
    sheet = doc.Sheets.getByIndex(0)
    for row in range(1, 11):  # warm-up, as in bench_sheet
        sheet.getCellRangeByName("Z%d:Z%d" % (row, row)).setValue(row)
    times = []
    for r in range(ROUNDS):
        column = chr(ord("A") + r % 26)
        start = time.perf_counter()
        for row in range(1, WRITES + 1):
            name = "%s%d" % (column, row)
            sheet.getCellRangeByName(name + ":" + name).setValue(row * 1.5)
        times.append(time.perf_counter() - start)
    doc.close(True)
    per_write = sum(times) / (ROUNDS * WRITES) * 1000
    print("python3-uno set_cell_number: %.3f ms per write (%d x %d writes)" % (per_write, ROUNDS, WRITES))


if __name__ == "__main__":
    sys.exit(main())
