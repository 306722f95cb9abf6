#pragma once

#include "platform/automation/variant.h"

#include <memory>

#include <com/sun/star/uno/Any.hxx>

// The late-bound objects that stand for the office's objects and structs.
// What is learnt about an interface type (its members, which interface of an
// object holds a name) is kept for every later object of that type.
namespace Uno {

struct Session;

// An office object of the connection s; the service manager also offers
// Bridge_GetStruct(name).
Automation::Variant office_object(const css::uno::Any &ref, std::shared_ptr<Session> s,
                                  bool serviceManager = false);

// A new UNO struct by type name ("com.sun.star.awt.Size"), fields by name.
Automation::Variant struct_object(const QString &typeName);

// Lets go of every object of a connection that is closed or dead.
void release_objects_of(const Session *s);

// At the end of the program: every object of every connection, then what was
// learnt about types.
void release_all_objects();
void forget_types();

}  // namespace Uno
