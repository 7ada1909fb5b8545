#include "app/ItemFieldValidator.h"

#include "common/ui/QtText.h"

namespace norvane {

QValidator::State ItemFieldValidator::validate(QString& input, int& /*pos*/) const {
    for (const QChar c : input) {
        if (c.unicode() < 0x20) {
            return Invalid;
        }
    }
    return IsCp1250Text(input) ? Acceptable : Invalid;
}

} // namespace norvane
