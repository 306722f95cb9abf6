#pragma once

#include "platform/automation/variant.h"

#include <com/sun/star/uno/Any.hxx>

namespace Uno {

// An object of this program, written in C++ UNO (a transferable, a listener),
// as a late-bound argument of calls into the office. The office calls it back
// on a bridge thread while the call that handed it over may still wait.
Automation::Variant local_object(const css::uno::Any &object);

}  // namespace Uno
