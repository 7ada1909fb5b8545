/*
 * Halves the size difference, negative for a larger dialog: widths 800 and 430 give main.left +
 * 185.
 */
#include "forms/DialogPlacement.h"

namespace norvane {

WindowPoint CentredOver(const WindowRect& main, WindowSize dialog) {
    return {(main.width - dialog.width) / 2 + main.left, (main.height - dialog.height) / 2 + main.top};
}

} // namespace norvane
