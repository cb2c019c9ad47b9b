#pragma once

class TMainWindow;
class TOptionsDialog;

// The main window's options command: opens the options dialog on the
// window's paths, era display and dialog width, applies the era display and
// the paths when it closes with OK (the window reloads the named dates and
// the rules), and keeps the width the dialog had when it closed, OK or not.
void RunOptionsStep(TMainWindow& form, TOptionsDialog& dialog);
