#include "pension/r_vorspa.h"

namespace R_vorspa {

int code = 0;

void init() { code = 0; }

}  // namespace R_vorspa
