#pragma once

#include "CalendarModel.h"
#include "FakeAssociations.h"
#include "FixedClock.h"
#include "MainWindow.h"
#include "StartedProgram.h"
#include "MainWindowControls.h"
#include "RecordedMessageBoxes.h"
#include "TestMainWindowServices.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// A main window under test: its data folder in a temporary folder, today
// 2026-12-16, message boxes recorded, no real file associations.
class TMainWindowTest : public testing::Test {
protected:
    QTemporaryDir m_root;
    TFixedClock m_clock{QDate(2026, 12, 16)};
    TRecordedMessageBoxes m_messages;
    TFakeAssociations m_associations;
    std::unique_ptr<TCalendarModel> m_model = std::make_unique<TCalendarModel>();
    TStartedProgram m_form;

    QString DataFolder() const { return m_root.filePath(QStringLiteral("data/")); }

    // Starts the window (a running one ends first) and waits until it is active.
    void Start()
    {
        m_form.reset();
        m_form = TStartedProgram(*m_model, TestMainWindowServices(m_messages, m_clock, m_associations, DataFolder()));
        m_form->show();
        QApplication::setActiveWindow(m_form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    }

    TMainWindowControls Ui() const { return FindControls(*m_form); }
};
