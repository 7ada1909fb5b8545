#include "platform/FontConfiguration.h"

#include <system_error>

#if defined(NORVANE_HAVE_FONTCONFIG)
#include <fontconfig/fontconfig.h>
#endif

namespace norvane {

FontConfigurationLoad::FontConfigurationLoad() {
#if defined(NORVANE_HAVE_FONTCONFIG)
    try {
        // fontconfig loads its configuration once per process, whoever asks first; a thread that
        // cannot start leaves the loading to the GUI library, as without this.
        m_thread = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
    }
#endif
}

FontConfigurationLoad::~FontConfigurationLoad() {
    Wait();
}

void FontConfigurationLoad::Wait() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

} // namespace norvane
