/*
 * Sorts the lines of a file into three section stores while the file is being read.
 * ReadTextFileLines drives a collector that keeps two states: the section now open and the store
 * that took the last line. Line updates both, and RepeatedLine uses the second to count a repeat
 * without cleaning the text again.
 */
#include "SpecialdaySections.h"

#include "TextFile.h"

namespace {

class TSectionCollector : public TTextLineSink {
public:
    explicit TSectionCollector(TSpecialdaySections& sections)
        : m_sections(sections)
    {
    }

    void Line(const QString& text) override
    {
        QStringView rule;
        QStringView name;
        // Cleared before the early returns, so a repeat of a dropped line or of a header is
        // dropped too.
        m_last = None;
        if (!CleanRuleLine(text, rule, name))
            return;
        if (rule.startsWith(u'[')) {
            // An unknown header closes the open section, so its lines don't fall into the section
            // before it.
            m_section = rule == u"[Holiday of Week]"    ? Weekly
                        : rule == u"[Special Holiday]" ? Special
                        : rule == u"[Working Holiday]" ? Working
                                                       : None;
            return;
        }
        switch (m_section) {
        case Weekly:
            m_sections.WeeklyRest.Append(text, rule);
            break;
        case Special:
            m_sections.SpecialHoliday.Append(text, rule, name);
            break;
        case Working:
            // The name is left out here, so a comment on a working-day line is not kept.
            m_sections.WorkingHoliday.Append(text, rule, QStringView());
            break;
        case None:
            return;
        }
        // Set only after an append, so RepeatLast acts on the entry this line made.
        m_last = m_section;
    }

    // The same bytes as the line before: kept where that one was kept.
    void RepeatedLine() override
    {
        switch (m_last) {
        case Weekly:
            m_sections.WeeklyRest.RepeatLast();
            break;
        case Special:
            m_sections.SpecialHoliday.RepeatLast();
            break;
        case Working:
            m_sections.WorkingHoliday.RepeatLast();
            break;
        case None:
            break;
        }
    }

private:
    enum TSection { None, Weekly, Special, Working };
    TSpecialdaySections& m_sections;
    TSection m_section = None; // the section of the lines read now
    TSection m_last = None;    // where the last line went, None when dropped
};

} // namespace

TSpecialdaySections ReadSpecialdaySections(const QString& path)
{
    TSpecialdaySections sections;
    TSectionCollector collector(sections);
    ReadTextFileLines(path, collector);
    return sections;
}
