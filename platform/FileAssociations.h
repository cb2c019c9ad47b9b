#pragma once

#include <QString>

// The desktop's file-type associations.
class TFileAssociations {
public:
    virtual ~TFileAssociations() = default;
    // The program the desktop opens the file with by default; empty when there is none.
    virtual QString DefaultApplicationFor(const QString& filePath) const = 0;
};

// Asks GIO (the desktop's MIME database and default applications).
class TGioFileAssociations : public TFileAssociations {
public:
    QString DefaultApplicationFor(const QString& filePath) const override;
};
