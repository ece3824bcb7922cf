#pragma once
// The file layer words its refusals in the program's language; a reply's message is English, so the reason
// is read again from the file as it stands.
#include "control/protocol.h"

namespace control {

// The file_failed reply for a script that did not open.
Failure scriptFileFailure(const QString& path);

} // namespace control
