#pragma once

#include "PageFormat.h"
#include "YearPageContent.h"

#include <QString>

class QCoreApplication;

// The drawing module (quorvane-page.so) that quorvane-count loads for the
// calendar command alone, so that every other command starts on Qt Core
// without Qt Gui. Program and module come from one build; the number in the
// entry names changes whenever these signatures or TYearPageContent do, so
// that a module of another build is refused rather than misread.

inline constexpr char kPageModuleFileName[] = "quorvane-page.so";

// Makes the application object the drawing needs (a QGuiApplication on the
// offscreen platform given in argv); argc and argv must outlive it.
using TPageApplicationEntry = QCoreApplication* (*)(int& argc, char** argv);
inline constexpr char kPageApplicationEntryName[] = "QuorvanePageApplication2";

// WriteYearPageFile: writes the page to path; false with the reason in problem.
using TPageWriteEntry = bool (*)(const TYearPageContent& content, const TPageSetup& setup, TPageFormat format,
                                 const QString& path, QString& problem);
inline constexpr char kPageWriteEntryName[] = "QuorvanePageWrite2";
