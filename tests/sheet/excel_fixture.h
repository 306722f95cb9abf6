#pragma once

#include "sheet/excel_2000_com.h"
#include "sheet/excel_2007_com.h"

namespace sheet_test {

// The Excel 2000 unit keeps its wrappers, and with them the office's objects;
// they must go before a test connects afresh to the same office, which would
// otherwise hand out the same, now stale, objects.
inline void release_excel_wrappers() {
    for (auto *ws : {&excel_2000_com::ws_2000, &excel_2000_com::ws2_2000, &excel_2000_com::ws3_2000,
                     &excel_2007_com::ws_2007, &excel_2007_com::ws2_2007, &excel_2007_com::ws3_2007})
        ws->reset();
    for (auto *wb : {&excel_2000_com::wkbk_2000, &excel_2000_com::wkbk2_2000, &excel_2007_com::wkbk_2007,
                     &excel_2007_com::wkbk2_2007})
        wb->reset();
    excel_2000_com::ExcelApp_2000.reset();
    excel_2007_com::ExcelApp_2007.reset();
}

}  // namespace sheet_test
