#pragma once

#include "MainWindow.h"
#include "Program.h"

#include <memory>

class TCalendarModel;

// A program started for a test, held where a test holds its main window:
// -> and * reach the window, Program() the rest (the session, the settings).
class TStartedProgram {
public:
    TStartedProgram() = default;
    TStartedProgram(TCalendarModel& model, TProgramServices services)
        : m_program(std::make_unique<TProgram>(std::move(services), &model))
    {
    }

    TMainWindow* operator->() const { return &m_program->Window(); }
    TMainWindow& operator*() const { return m_program->Window(); }
    TMainWindow* get() const { return m_program ? &m_program->Window() : nullptr; }
    explicit operator bool() const { return m_program != nullptr; }
    void reset() { m_program.reset(); }

    TProgram& Program() const { return *m_program; }
    TSession& Session() const { return m_program->Session(); }

private:
    std::unique_ptr<TProgram> m_program;
};
