#pragma once

#include "update/UpdateUi.h"

namespace norvane {

// The mb:: flags of an update service's message box: the kind's icon with an OK button, or with
// Yes and No for a question.
[[nodiscard]] unsigned UpdateMessageFlags(MessageKind kind, bool question);

} // namespace norvane
