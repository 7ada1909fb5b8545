#pragma once

namespace norvane::test {

// Takes the place of the program's end while it lives, so that a test that reaches it goes on; counts
// the requests.
class ProgramEndRecorder final {
public:
    ProgramEndRecorder();
    ~ProgramEndRecorder();
    ProgramEndRecorder(const ProgramEndRecorder&) = delete;
    ProgramEndRecorder& operator=(const ProgramEndRecorder&) = delete;

    [[nodiscard]] int Requests() const { return m_requests; }

private:
    int m_requests = 0;
};

} // namespace norvane::test
