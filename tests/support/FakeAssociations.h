#pragma once

#include "FileAssociations.h"

// Answers every association lookup with the same program and records the
// file asked about.
class TFakeAssociations : public TFileAssociations {
public:
    explicit TFakeAssociations(QString program = QString())
        : Program(std::move(program))
    {
    }
    QString DefaultApplicationFor(const QString& path) const override
    {
        Asked = path;
        return Program;
    }
    QString TerminalProgramWithoutTerminal(const QString&) const override { return TerminalProgram; }
    QString Program;
    QString TerminalProgram; // a terminal program without a terminal, when set
    mutable QString Asked;
};
