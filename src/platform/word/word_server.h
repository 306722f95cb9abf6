#pragma once

#include <QString>

// The automation server behind "Word.Application": the part of Word's object
// model that the document output calls, with Word's meaning, on the office
// suite's text documents through the UNO provider.
//
// Objects and members (late-bound, names case-insensitive):
//   Application  Version, Build, Documents, ActiveDocument, ActiveWindow,
//                Selection, Visible, Activate, WindowState, Left, Top, Width,
//                Height, ScreenUpdating, CentimetersToPoints(cm), Quit
//   Documents    Count, Add([Template, NewTemplate, DocumentType, Visible])
//   Document     PageSetup, Range(start, end), Content, Paragraphs, Sections,
//                InlineShapes, Shapes, Activate, SaveAs(name[, format]),
//                Close([SaveChanges, OriginalFormat, RouteDocument]), Name
//   Window       WindowState, View (ShowFieldCodes), ActivePane.View.Zoom.PageFit
//   Selection    Start, End, Range, HomeKey(unit[, extend]),
//                MoveRight([unit, count, extend]), Delete([unit, count]),
//                TypeText(text), InsertBreak([type]), Collapse([direction]),
//                Fields (Add(range, type[, text, preserve]), Update, Count),
//                Font, ParagraphFormat, Paste, PasteSpecial(...),
//                Sections, ShapeRange
//   Range        Start, End, Text, PageSetup, Select, Collapse, Font,
//                ParagraphFormat
//   Paragraphs, Sections  Count, First, Last, Item(n)  (each with Range)
//   PageSetup    Orientation, TopMargin, BottomMargin, LeftMargin, RightMargin,
//                PageWidth, PageHeight (points)
//   Font         Name, Size, Bold, Italic, Underline
//   ParagraphFormat  SpaceBefore, SpaceAfter, SpaceBeforeAuto, SpaceAfterAuto,
//                LineSpacingRule
//   InlineShapes Count, Item(n), AddPicture(name[, link, save, range]);
//                InlineShape: Width, Height, ConvertToShape
//   Shapes       Count, Item(n), AddTextbox(orientation, left, top, width,
//                height[, anchor]); Shape and ShapeRange: Select, Left, Top,
//                Width, Height, RelativeHorizontalPosition,
//                RelativeVerticalPosition, LockAnchor, WrapFormat (Type, Side),
//                ZOrder(cmd), Line (Visible), TextFrame.TextRange,
//                ConvertToInlineShape
// Positions count as Word's: every character, paragraph end, section break
// and inline picture is one.
namespace WordServer {

// Word's enumerated values as the document output passes them.
inline constexpr int wdOrientPortrait = 0;
inline constexpr int wdOrientLandscape = 1;
inline constexpr int wdCharacter = 1;
inline constexpr int wdLine = 5;
inline constexpr int wdStory = 6;
inline constexpr int wdMove = 0;
inline constexpr int wdExtend = 1;
inline constexpr int wdSectionBreakNextPage = 2;
inline constexpr int wdPageBreak = 7;
inline constexpr int wdFieldEmpty = -1;
inline constexpr int wdCollapseStart = 1;
inline constexpr int wdCollapseEnd = 0;
inline constexpr int wdLineSpaceSingle = 0;
inline constexpr int wdPageFitNone = 0;
inline constexpr int wdPageFitFullPage = 1;
inline constexpr int wdPageFitBestFit = 2;
inline constexpr int wdPageFitTextFit = 3;
inline constexpr int wdWindowStateNormal = 0;
inline constexpr int wdWindowStateMaximize = 1;
inline constexpr int wdWindowStateMinimize = 2;
inline constexpr int wdRelativeHorizontalPositionMargin = 0;
inline constexpr int wdRelativeHorizontalPositionPage = 1;
inline constexpr int wdRelativeVerticalPositionMargin = 0;
inline constexpr int wdRelativeVerticalPositionPage = 1;
inline constexpr int wdWrapSquare = 0;
inline constexpr int wdWrapNone = 3;  // in front of the text, or behind it with ZOrder
inline constexpr int wdWrapTopBottom = 4;
inline constexpr int wdWrapBoth = 0;
inline constexpr int msoSendBehindText = 5;
inline constexpr int msoTextOrientationHorizontal = 1;
inline constexpr int wdInLine = 0;
inline constexpr int wdPasteEnhancedMetafile = 9;
inline constexpr int wdFormatDocument = 0;  // Word 97-2003
inline constexpr int wdUndefined = 9999999;  // a value that differs across the selection

// What a failed Connect reports as its code: the server could not be started.
inline constexpr int CO_E_SERVER_EXEC_FAILURE = static_cast<int>(0x80080005u);

// Makes "Word.Application" (and its versioned ProgID) known to
// Automation::CreateOleObject. Safe to call more than once.
void register_class();

}  // namespace WordServer
