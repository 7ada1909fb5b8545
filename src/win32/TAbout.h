#pragma once

#include "forms/AboutForm.h"
#include "forms/AboutView.h"
#include "win32/ModalDialog.h"

#include <string>

namespace norvane {

// The About dialog: the program's name and version, the maker's copyright and links, the data
// folder and the version history.
class TAbout final : public ModalDialog, public AboutView {
public:
    explicit TAbout(HWND owner);
    ~TAbout() override;
    TAbout(const TAbout&) = delete;
    TAbout& operator=(const TAbout&) = delete;

    [[nodiscard]] AboutForm& Form() { return m_form; }

    void SetCaption(std::string_view caption) override { ModalDialog::SetCaption(caption); }
    void PlaceBy(std::function<WindowPoint(WindowSize outer)> place) override { ModalDialog::PlaceBy(place); }
    void ShowModal() override { ModalDialog::ShowModal(); }
    void Close() override { ModalDialog::Close(); }
    void Fill(const AboutContents& contents) override;
    void OpenAddress(std::string_view address) override;

    void Label3MouseEnter(HWND label); // bold and underlined
    void Label3MouseLeave(HWND label); // bold alone

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static LRESULT CALLBACK LinkHover(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                      DWORD_PTR self);

    AboutForm m_form;
    HICON m_icon = nullptr;
};

} // namespace norvane
