#pragma once

#include "PageModuleEntry.h"

#include <QString>

// The drawing module (PageModuleEntry.h) as quorvane-count loads it: from
// its own folder (the build tree) or the library folder of the installed tree,
// found relative to the program's folder.
class TPageModule {
public:
    // Loads the module and finds its entry points; false with the reason in
    // Problem(). programFolder: the folder of the running program.
    bool Load(const QString& programFolder);
    bool IsLoaded() const { return m_write != nullptr; }
    // Why it could not be loaded: the paths tried and the loader's reason.
    const QString& Problem() const { return m_problem; }

    // The module's application object; call before any other is made.
    QCoreApplication* MakeApplication(int& argc, char** argv) const { return m_application(argc, argv); }
    bool Write(const TYearPageContent& content, const TPageSetup& setup, TPageFormat format, const QString& path,
               QString& problem) const
    {
        return m_write(content, setup, format, path, problem);
    }

private:
    TPageApplicationEntry m_application = nullptr;
    TPageWriteEntry m_write = nullptr;
    QString m_problem;
};
