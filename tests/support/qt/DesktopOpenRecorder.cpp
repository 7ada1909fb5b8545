/*
 * Routes the URLs of one scheme into a list from construction to destruction.
 */
#include "support/qt/DesktopOpenRecorder.h"

#include <QDesktopServices>

namespace norvane::test {

DesktopOpenRecorder::DesktopOpenRecorder(QString scheme) : m_scheme(std::move(scheme)) {
    // Qt looks the method up by this name, so Open must stay invokable.
    QDesktopServices::setUrlHandler(m_scheme, this, "Open");
}

DesktopOpenRecorder::~DesktopOpenRecorder() {
    QDesktopServices::unsetUrlHandler(m_scheme);
}

void DesktopOpenRecorder::Open(const QUrl& url) {
    m_opened.push_back(url);
}

} // namespace norvane::test
