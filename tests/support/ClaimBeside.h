#pragma once

#include "SingleInstance.h"

#include <QCoreApplication>

#include <chrono>
#include <future>

// later.Claim() made on another thread while this thread's event loop runs,
// as a later start claims while the running copy (another process) listens:
// a copy in this thread answers only while its events are handled.
inline TSingleInstance::TClaim ClaimBeside(TSingleInstance& later, const QString& activationToken = QString())
{
    auto claim = std::async(std::launch::async, [&later, &activationToken] { return later.Claim(activationToken); });
    while (claim.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return claim.get();
}
