#include "forms/UpdateMessageFlags.h"

#include "common/MessageBoxFlags.h"

namespace norvane {
namespace {

unsigned IconOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Information: return mb::IconInformation;
    case MessageKind::Question: return mb::IconQuestion;
    case MessageKind::Warning: return mb::IconWarning;
    case MessageKind::Error: return mb::IconError;
    }
    return mb::IconInformation;
}

} // namespace

unsigned UpdateMessageFlags(MessageKind kind, bool question) {
    return IconOf(kind) | (question ? mb::YesNo : mb::Ok);
}

} // namespace norvane
