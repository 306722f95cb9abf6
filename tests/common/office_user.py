#!/usr/bin/python3
# A user beside the program: acts in an office through a connection of its
# own, as the office's user interface does, and reads cells back.
#
#   office_user.py PIPE            one request a line on stdin (JSON), one
#                                  answer a line on stdout: {"ok": result} or
#                                  {"error": text}
#   office_user.py PIPE --end      closes every document and ends the office
#   office_user.py PIPE --wait S   waits up to S seconds for the office to answer
import json
import os
import sys
import time

import uno
from com.sun.star.beans import PropertyValue  # noqa: F401 (loads the types)

pipe = sys.argv[1]
ctx = uno.getComponentContext()
resolver = ctx.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", ctx)
url = "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe
if len(sys.argv) > 2 and sys.argv[2] == "--wait":
    # An office just started: answering within the given seconds.
    end = time.time() + float(sys.argv[3])
    while True:
        try:
            resolver.resolve(url)
            sys.exit(0)
        except Exception:
            if time.time() > end:
                sys.exit("office on pipe %s does not answer" % pipe)
            time.sleep(0.2)
office = resolver.resolve(url)
desktop = office.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", office)


def spreadsheets():
    found = []
    e = desktop.getComponents().createEnumeration()
    while e.hasMoreElements():
        c = e.nextElement()
        if c.supportsService("com.sun.star.sheet.SpreadsheetDocument"):
            found.append(c)
    return found


if len(sys.argv) > 2 and sys.argv[2] == "--end":
    e = desktop.getComponents().createEnumeration()
    docs = []
    while e.hasMoreElements():
        docs.append(e.nextElement())
    for d in docs:
        d.close(True)
    print("closed %d" % len(docs), flush=True)
    try:
        desktop.terminate()
    except uno.getClass("com.sun.star.lang.DisposedException"):
        pass  # the office ended while it answered
    # The interpreter's own end may fault on the bridge the office dropped.
    os._exit(0)

doc = None


def sheet(name):
    return doc.getSheets().getByName(name)


# Rows or columns inserted or deleted, as the sheet's context menu does;
# "end" as the count: deleted through the sheet's end.
def lines(r, rows):
    s = sheet(r["sheet"])
    end = s.getRangeAddress()
    lines = s.getRows() if rows else s.getColumns()
    size = (end.EndRow if rows else end.EndColumn) + 1
    if r["insert"]:
        lines.insertByIndex(r["at"], r["count"])
    else:
        lines.removeByIndex(r["at"], size - r["at"] if r["count"] == "end" else r["count"])


def op_rows(r):
    lines(r, True)


def op_columns(r):
    lines(r, False)


def op_insert_sheet(r):
    doc.getSheets().insertNewByName(r["name"], r["pos"])


def op_move_sheet(r):
    doc.getSheets().moveByName(r["name"], r["pos"])


def op_copy_sheet(r):
    doc.getSheets().copyByName(r["name"], r["new"], r["pos"])


def op_rename_sheet(r):
    sheet(r["name"]).setName(r["new"])


def op_remove_sheet(r):
    doc.getSheets().removeByName(r["name"])


# Excel's default: every cell locked but those unlocked before protecting.
def op_protect(r):
    s = sheet(r["sheet"])
    area = s.getCellRangeByName(r.get("area", "A1:AD200"))
    p = area.CellProtection
    p.IsLocked = True
    area.CellProtection = p
    for a in r.get("unlocked", []):
        cells = s.getCellRangeByName(a)
        p = cells.CellProtection
        p.IsLocked = False
        cells.CellProtection = p
    s.protect("")


def op_unprotect(r):
    sheet(r["sheet"]).unprotect("")


def op_undo(r):
    um = doc.getUndoManager()
    if not um.isUndoPossible():
        return None
    title = um.getCurrentUndoActionTitle()
    um.undo()
    return title


def op_undo_titles(r):
    return list(doc.getUndoManager().getAllUndoActionTitles())


# Leaving a context is refused where none is open; an open one is closed.
def op_in_undo_context(r):
    try:
        doc.getUndoManager().leaveUndoContext()
        return True
    except uno.getClass("com.sun.star.util.InvalidStateException"):
        return False


def op_type(r):
    cell = sheet(r["sheet"]).getCellRangeByName(r["cell"])
    cell.setFormula(r["text"])


def op_close(r):
    global doc
    doc.close(True)
    doc = None


def op_sheets(r):
    return list(doc.getSheets().getElementNames())


# Every cell of the sheet's area that holds something: {address: [value, formula]}.
def op_cells(r):
    s = sheet(r["sheet"])
    area = s.getCellRangeByName(r.get("area", "A1:AD200"))
    data = area.getDataArray()
    formulas = area.getFormulaArray()
    found = {}
    for y, row in enumerate(formulas):
        for x, f in enumerate(row):
            if f != "":
                found["%d,%d" % (y, x)] = [data[y][x], f]
    return found


def op_format(r):
    cell = sheet(r["sheet"]).getCellRangeByName(r["cell"])
    return doc.getNumberFormats().getByKey(cell.NumberFormat).FormatString


for line in sys.stdin:
    request = json.loads(line)
    try:
        answer = {"ok": globals()["op_" + request["op"]](request)}
    except Exception as e:  # the test reads the office's refusal
        answer = {"error": "%s: %s" % (type(e).__name__, getattr(e, "Message", str(e)))}
    print(json.dumps(answer), flush=True)
