#pragma once

#include "platform/automation/uno_options.h"
#include "platform/automation/variant.h"

#include <QString>

#include <functional>

// The office suite behind "com.sun.star.ServiceManager": finds soffice,
// attaches to an office listening on the pipe or starts one, and maps
// late-bound calls onto UNO. What is learnt about an interface type (its
// members, which interface of an object holds a name) is kept for every later
// object of that type, so a call costs the remote round trips only.
namespace Uno {

// From the environment: QUARVEL_SOFFICE (else soffice on the PATH, else the
// office's program folder), QUARVEL_UNO_PIPE (else quarvel-<uid>),
// QUARVEL_UNO_PROFILE, QUARVEL_UNO_START_TIMEOUT_MS, QUARVEL_UNO_CALL_TIMEOUT_MS.
Options options_from_environment();
Options options();
// Takes effect at the next connection.
void set_options(const Options &o);
// The limit of one call, from the next call on, also on the live connection:
// an office is started and reached under a generous limit, and a shorter one
// set afterwards bounds only the calls that follow.
void set_call_timeout(int ms);

// The office's service manager, connecting first when there is no live
// connection; raises Automation::Error when no office answers in time.
// Besides the remote methods it offers Bridge_GetStruct(name).
Automation::Variant service_manager();

// A new UNO struct by type name ("com.sun.star.awt.Size"), fields by name.
Automation::Variant create_struct(const QString &typeName);

// Whether a and b hold the same office object (the same XInterface), however
// often it was asked for; raises Automation::Error when the office cannot tell.
bool same_object(const Automation::Variant &a, const Automation::Variant &b);

// Process id of the office this program started while it runs; 0 when it
// attached to one or the office has ended.
qint64 office_pid();
// Sends sig to the process group of the office this program started, while
// that office runs (a number that has been freed may be another's by now).
bool signal_office(int sig);
bool connected();
// Asked, on the thread whose call went unanswered, before an office this
// program started is ended for not answering while it holds documents opened
// here; false keeps it running (its connection is dropped all the same).
// Without a question such an office is ended.
void set_end_office_question(std::function<bool()> ask);
// Drops the connection; the office and its documents stay.
void disconnect();

}  // namespace Uno
