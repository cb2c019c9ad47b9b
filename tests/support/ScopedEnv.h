#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

// Sets (or, with nullopt, removes) an environment variable for one scope and
// puts the old value back at its end.
class TScopedEnv {
public:
    TScopedEnv(const char* name, std::optional<QByteArray> value)
        : m_Name(name)
        , m_Old(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt)
    {
        Set(value);
    }
    ~TScopedEnv() { Set(m_Old); }
    TScopedEnv(const TScopedEnv&) = delete;
    TScopedEnv& operator=(const TScopedEnv&) = delete;

private:
    void Set(const std::optional<QByteArray>& value)
    {
        if (value)
            qputenv(m_Name, *value);
        else
            qunsetenv(m_Name);
    }
    const char* m_Name;
    std::optional<QByteArray> m_Old;
};
