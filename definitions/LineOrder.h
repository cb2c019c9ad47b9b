#pragma once

#include <QCollator>
#include <QStringList>
#include <QStringView>

// The order of definition lines by a collator. Lines of ASCII letters and
// digits alone ("Sun", "2Sat") are compared without the collator where its
// order for them is known (the Japanese and English collations without regard
// to case: digits before letters, letters alphabetical, case ignored), so
// that a process that sorts only such lines never opens the collation data;
// every other pair goes to the collator. Either way the sign is the
// collator's own.
class TLineOrder {
public:
    explicit TLineOrder(const QCollator& collator);
    // < 0, 0 or > 0 as a sorts before, with or after b.
    int Compare(QStringView a, QStringView b) const;

private:
    const QCollator& m_collator;
    bool m_isAsciiKnown;
};

// The collation for sorting definition lines: the user locale, without regard
// to letter case.
QCollator DefinitionCollator();

// Sorts lines ascending as comparing them with the collator orders them (lines
// that collate as equal in no particular order). Lines are compared directly,
// without a sort key each, and moved in place.
void SortLines(QStringList& lines, const QCollator& collator);
