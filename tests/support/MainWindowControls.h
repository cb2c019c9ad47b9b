/*
 * Finds a window's controls by object name and returns them as one struct of pointers, so that
 * tests can drive and read the widgets directly.
 */
#pragma once

#include "DatePicker.h"
#include "RadioGroup.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

// The main window's controls as a test finds them: by their object names.
struct TMainWindowControls {
    // The window's object tree owns the controls: these pointers dangle once that window is
    // destroyed, so look them up again for a new one.
    QFrame* PanelMessage = nullptr;
    QLabel* LabelMessage = nullptr;
    QLabel* LabelWorkday = nullptr;
    QLabel* LabelHoliday = nullptr;
    TDatePicker* FromDatePicker = nullptr;
    TDatePicker* ToDatePicker = nullptr;
    TRadioGroup* FromGroup = nullptr;
    TRadioGroup* ToGroup = nullptr;
    QFrame* PanelCheckBox = nullptr;
    QCheckBox* CountStartDayBox = nullptr;
    QCheckBox* IgnoreNationalBox = nullptr;
};

inline TMainWindowControls FindControls(const QWidget& window)
{
    TMainWindowControls c;
    // The field's own type decides the class searched for, so a control with the right name but
    // another class counts as missing.
    const auto find = [&window](auto*& control, const char* name) {
        using TControl = std::remove_reference_t<decltype(*control)>;
        control = window.findChild<TControl*>(QString::fromLatin1(name));
        // A miss fails the test without stopping it; the field stays null.
        EXPECT_NE(control, nullptr) << "no control named " << name;
    };
    find(c.PanelMessage, "PanelMessage");
    find(c.LabelMessage, "LabelMessage");
    find(c.LabelWorkday, "LabelWorkday");
    find(c.LabelHoliday, "LabelHoliday");
    find(c.FromDatePicker, "FromDatePicker");
    find(c.ToDatePicker, "ToDatePicker");
    find(c.FromGroup, "FromGroup");
    find(c.ToGroup, "ToGroup");
    find(c.PanelCheckBox, "PanelCheckBox");
    find(c.CountStartDayBox, "CountStartDayBox");
    find(c.IgnoreNationalBox, "IgnoreNationalBox");
    return c;
}
