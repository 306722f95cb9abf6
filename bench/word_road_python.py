"""The work of the Word road for 7048 rows (format switches inside every row,
a page break with a page style of its own every 63 text rows) done directly
from python3-uno on the office that QUARVEL_UNO_PIPE names; prints the time."""
import os
import sys
import time

import office_desktop
import uno  # noqa: F401  (lets the com.sun.star import below work)
from com.sun.star.text.ControlCharacter import PARAGRAPH_BREAK

ROWS = 7048


def main():
    desktop = office_desktop.desktop()
    start = time.perf_counter()
    doc = desktop.loadComponentFromURL("private:factory/swriter", "_blank", 0, ())
    doc.lockControllers()
    styles = doc.StyleFamilies.getByName("PageStyles")
    text = doc.Text
    cursor = text.createTextCursor()

    def new_page_style(n):
        style = doc.createInstance("com.sun.star.style.PageStyle")
        styles.insertByName("Abschnitt%d" % n, style)
        style.IsLandscape = False
        style.Width = 21000  # A4, as Word's new documents
        style.Height = 29700
        style.TopMargin = 2200
        style.LeftMargin = 2200
        style.RightMargin = 600
        style.BottomMargin = 1000
        return "Abschnitt%d" % n

    cursor.PageDescName = new_page_style(0)
    cursor.CharFontName = "Courier New"
    cursor.CharHeight = 10
    cursor.ParaTopMargin = 0
    cursor.ParaBottomMargin = 0
    sections = 0
    for i in range(1, ROWS + 1):
        if i % 64 == 0:
            sections += 1
            text.insertControlCharacter(cursor, PARAGRAPH_BREAK, False)
            cursor.PageDescName = new_page_style(sections)
            continue
        text.insertString(cursor, "Zeile %d: " % i, False)
        cursor.CharWeight = 150
        text.insertString(cursor, "fett", False)
        cursor.CharWeight = 100
        text.insertString(cursor, " normal ", False)
        cursor.CharUnderline = 1
        text.insertString(cursor, "unterstrichen", False)
        cursor.CharUnderline = 0
        text.insertString(cursor, " ", False)
        cursor.CharHeight = 6
        text.insertString(cursor, "klein", False)
        cursor.CharHeight = 10
        text.insertString(cursor, " Ende", False)
        text.insertControlCharacter(cursor, PARAGRAPH_BREAK, False)
    doc.unlockControllers()
    elapsed = time.perf_counter() - start
    print("python3-uno, the same 7048 rows: %.0f ms" % (elapsed * 1000))
    if os.environ.get("QUARVEL_BENCH_KEEP_DOCUMENT"):
        return  # compared with ours by word_documents_equal.py, which closes it
    doc.close(True)


if __name__ == "__main__":
    office_desktop.leave(main())
