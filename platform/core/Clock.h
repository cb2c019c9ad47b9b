#pragma once

#include <QDate>

// Where the program's "today" comes from; tests set a fixed day.
class TClock {
public:
    virtual ~TClock() = default;
    virtual QDate Today() const = 0; // the local date
};

class TSystemClock : public TClock {
public:
    QDate Today() const override { return QDate::currentDate(); }
};
