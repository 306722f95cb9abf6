#pragma once

#include "platform/canvas/canvas.h"

#include <QImage>
#include <QPoint>
#include <QString>

// The printer road's page routines on the global printer object.
namespace R_print {

// The letterhead picture, loaded by the embedding application: as bitmap
// (a ".BMP" letterhead) or as JPEG image.
extern QImage briefkopf_bmp;
extern QImage briefkopf_jpg;

// The page values of the printer road that the page routines read: margins,
// cell width and line height in pixels of the printable area, the safety
// margins of the reduced pages and the plain-page printer's resolution (0
// when it was not measured).
struct Seitenwerte {
    int links = 0;
    int oben = 0;
    int breite = 0;
    int hoehe = 0;
    int sicherheit_x_verkleinert = 0;
    int sicherheit_y_verkleinert = 0;
    int printer_xres = 0;
};

// Field f (1..4, row by row) of a sheet with four reduced pages: origin and
// corner of its frame.
struct Blattfeld {
    int x1, y1, x2, y2;
};
Blattfeld feld_auf_blatt(const Seitenwerte &w, int feld);

// Measures the selected printer: resolution, physical offsets, printable
// height, and the margins (cm from the sheet's edge) in pixels of the
// printable area with their safety margins.
void get_caps(int &xres, int &yres, int &phys_links_inpix, int &phys_oben_inpix, int &phys_height_inpix,
              int &rand_links_inpix, int &rand_oben_inpix, int &safety_x, int &safety_y,
              long double vorgabe_links_rand, long double vorgabe_oben_rand);

// The character cell "X" of a font on the printer canvas; the larger of the
// plain and, when fett, the bold one. The font keeps the last style.
void get_abmess(const QString &schrift, bool fett, int groesse, int &b, int &h);

// Text on the printer canvas with one advance a character (the font's own
// when abstaende is null).
void blocktextout(int X, int Y, const QString &Text, const int *abstaende);

// The euro sign drawn with lines into the cell. A cell too small for a
// radius, or without height, draws nothing.
void eurozeichen(const Seitenwerte &w, platform::Canvas &c, int xlinks, int yoben, int xrechts, int yunten);

// The frame with its shadow of one field of a reduced sheet.
void zeichne_blatt(const Seitenwerte &w, int feld_auf_seite);
void zeichne_blatt(const Seitenwerte &w, int feld_auf_seite, platform::Canvas &c);

// The drawing area of a (landscape) chart page on the selected printer.
void bestimme_nutzrect(platform::TRect &nutzrect);

// Canvas and chart style values of zeichne::gdaten for the selected printer.
void init_druck_vorgaben();

// Millimetres in pixels of the letterhead printer.
QPoint mm_in_pix_s1(int xmm, int ymm);

// The picture stretched into (X, Y, w, h) of the printer canvas.
void PrintBitmap(const QImage &Bmp, int X, int Y, int w, int h);
void PrintJPEG(const QImage &jpg, int X, int Y, int w, int h);

}  // namespace R_print
