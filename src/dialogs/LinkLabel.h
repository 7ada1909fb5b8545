#pragma once

#include <QLabel>

#include <string>

namespace norvane {

// A label that stands for a link: it keeps its target apart from the text it shows and reports
// the mouse entering, leaving and clicking it.
class LinkLabel final : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // Windows-1250, handed to the shell as it is.
    void SetLink(std::string link) { m_link = std::move(link); }
    [[nodiscard]] const std::string& Link() const { return m_link; }

signals:
    void Clicked();
    void MouseEntered();
    void MouseLeft();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::string m_link;
};

} // namespace norvane
