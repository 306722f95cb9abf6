#pragma once

namespace R_vorspa {

extern int code;

void init();

}  // namespace R_vorspa
