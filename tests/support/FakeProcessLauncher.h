#pragma once

#include "ProcessLauncher.h"

#include <QList>
#include <QStringList>

// Records every start and lets the test end the "programs" when it likes.
// With FailWith set, every start fails with that reason.
class TFakeProcessLauncher : public TProcessLauncher {
public:
    qint64 Start(const QStringList& argv, QString* error) override
    {
        Calls.append(argv);
        if (!FailWith.isEmpty()) {
            if (error)
                *error = FailWith;
            return 0;
        }
        Running.append(++m_lastId);
        return m_lastId;
    }

    // Ends the program started with id, as its end would be reported.
    void Finish(qint64 id)
    {
        Running.removeAll(id);
        emit Finished(id);
    }

    QList<QStringList> Calls;
    QList<qint64> Running;
    QString FailWith;

private:
    qint64 m_lastId = 0;
};
