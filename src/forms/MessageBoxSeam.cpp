#include "forms/MessageBoxSeam.h"

#include <utility>

namespace norvane {
namespace {

MessageBoxHandler& Handler() {
    static MessageBoxHandler handler;
    return handler;
}

} // namespace

void SetMessageBoxHandler(MessageBoxHandler handler) {
    Handler() = std::move(handler);
}

const MessageBoxHandler& MessageBoxAnswerer() {
    return Handler();
}

} // namespace norvane
