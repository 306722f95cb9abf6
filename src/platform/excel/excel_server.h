#pragma once

#include <QString>

// The automation server behind "Excel.Application": the part of Excel's object
// model that the spreadsheet layer calls, with Excel's meaning, on the office
// suite's spreadsheets through the UNO provider.
namespace ExcelServer {

// Dispatch ids of the range members, as Excel publishes them.
inline constexpr int dispid_value = 6;
inline constexpr int dispid_value2 = 1388;
inline constexpr int dispid_formula = 261;
inline constexpr int dispid_number_format = 193;
inline constexpr int dispid_formula_local = 263;
inline constexpr int dispid_clear = 111;

inline constexpr int xlNormal = -4143;
inline constexpr int xlMaximized = -4137;
inline constexpr int xlMinimized = -4140;
inline constexpr int xlWBATWorksheet = -4167;
inline constexpr int msoLanguageIDUI = 2;

// Makes "Excel.Application" (and its versioned ProgID) known to
// Automation::CreateOleObject. Safe to call more than once.
void register_class();

// The Windows language id of a locale tag such as "de-CH" (0x807); a language
// alone gets its main country ("de" 0x407); unknown languages English (0x409).
int language_id(const QString &locale_tag);

}  // namespace ExcelServer
