#pragma once

#include "support/LocalHttpServer.h"
#include "support/ScriptedUpdateUi.h"
#include "support/TempDir.h"
#include "update/CheckForUpdates.h"
#include "update/UpdateServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace norvane::test {

// The update service against a real server: a running program of version 1.00 (build 31) in a
// folder of its own ("program/norvane-run.exe"), an update server on 127.0.0.1 serving the folder
// "site", the service's collaborators pointed at that server with the test signer's certificate
// pinned, online unless a test says otherwise, and a scripted user.
class UpdateServerTest : public testing::Test {
protected:
    UpdateServerTest();
    ~UpdateServerTest() override;

    [[nodiscard]] const std::filesystem::path& Program() const { return m_program; }
    [[nodiscard]] const std::filesystem::path& Exe() const { return m_exe; }
    [[nodiscard]] std::filesystem::path Updater() const { return m_program / "Data" / "VelnorUPD.exe"; }
    // Moves the program before a check runs.
    void MoveProgram(const std::filesystem::path& folder, const std::filesystem::path& exeName);

    [[nodiscard]] LocalHttpServer& Server() { return *m_server; }
    // A fresh server for the same site, so that the routes of one case cannot answer the next.
    void NewServer();

    void Publish(const std::string& path, std::string_view content) const;
    void PublishCatalogue(std::string_view content) const { Publish("/download/norvane/index.inst", content); }
    void PublishVersion(const std::string& key, std::string_view content) const {
        Publish("/download/norvane/" + key + ".inst", content);
    }
    void PublishUpdaterCatalogue(std::string_view content) const { Publish("/download/velnorupd/index.inst", content); }
    // The running version, then newer versions ver01 ... verN (1.01 ... 1.0N), each with its version file.
    void PublishNewer(int count) const;

    // The program as the main window describes it to the check.
    [[nodiscard]] RunningProgram Running() const { return {m_exe, "Norvane.exe", "norvane", "Norvane", {}}; }
    void Run(bool interactive) { CheckForUpdates(interactive, Running(), m_services, m_ui); }

    // Files the check may have left in the program folder, apart from the executable and "Data".
    [[nodiscard]] std::set<std::string> FilesLeft() const;

    TempDir m_root;
    UpdateServices m_services;
    ScriptedUpdateUi m_ui;
    int m_connectivityChecks = 0;
    int m_offlineAt = 0; // the connection check that finds no connection; 0: none does

private:
#if !defined(_WIN32)
    mode_t m_umask = 0;
#endif
    std::filesystem::path m_program;
    std::filesystem::path m_exe;
    std::unique_ptr<LocalHttpServer> m_server;
};

// Every path under `root`, except in the top-level folders named in `skip`.
[[nodiscard]] std::set<std::string> Tree(const std::filesystem::path& root, const std::set<std::string>& skip);

} // namespace norvane::test
