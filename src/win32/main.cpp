/*
 * Starts the program and runs its message loop. The form comes before the dialogs because they
 * take its window as owner, and they are destroyed before it, in reverse order.
 */
#include "platform/RunningExecutable.h"
#include "update/UpdateServices.h"
#include "win32/Application.h"
#include "win32/MessageLoop.h"
#include "win32/TAbout.h"
#include "win32/TForm1.h"
#include "win32/TSettings.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show) {
    norvane::InitializeWindowsApplication();
    norvane::TForm1 form(norvane::RunningExecutablePath(), norvane::SystemUpdateServices());
    norvane::TAbout about(form.Handle());
    norvane::TSettings settings(form.Handle());
    form.SetDialogs(&about, &settings);
    form.Show(show);
    return norvane::RunMessageLoop();
}
